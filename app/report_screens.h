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

// The caller's prompt to go on ("Press (Enter) to continue:" in his language) and the wait
// for Enter; every other key is ignored.
void WaitForEnter(yoxi::Door& door);

}  // namespace zeb
