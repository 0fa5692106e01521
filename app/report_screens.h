// The report's three screens between the switches and the end: the list header, today's
// callers with the mailer calls merged in, who is on line with the message offer, and
// today's statistics.
#pragma once

namespace yoxi {
class Door;
}

namespace zeb {

struct ReportState;

void ShowReportScreens(yoxi::Door& door, ReportState& state);

}  // namespace zeb
