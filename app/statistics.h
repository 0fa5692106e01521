// The last report screen: today's activity summed up from the counters the lists
// gathered, in a double box of line characters between columns 3 and 78 with its middle
// edge at column 41: calls by speed and per line on top, the summary and the mailer
// calls below.
#pragma once

#include <cstdint>

namespace yoxi {
class Door;
}

namespace zeb {

struct ReportState;

void ShowStatistics(yoxi::Door& door, ReportState& state);

// A whole percentage, cut towards zero, formed in 32 bits (16 bits go wrong from 328
// calls of one kind on). divisor is never 0 here.
int32_t Percentage(int32_t count, int32_t divisor);
// The calls that came in over a modem: the rows less the mailer calls and local logins;
// 0 is taken as 1 (a divisor).
int32_t RemoteCalls(const ReportState& state);

}  // namespace zeb
