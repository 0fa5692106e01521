// The page prompt of the callers list and the users-online list: when a screen is full the
// caller chooses to go on a page (Yes, Enter), to stop the door (No), to have the screen
// drawn again (Refresh), or to see the rest without stopping (Non-Stop, "=").
#pragma once

namespace yoxi {
class Door;
}

namespace zeb {

struct ReportState;

// The full-page test the lists make before and after rows: true when it called
// PagePrompt (which returns at once once the caller chose Non-Stop).
bool PageCheck(yoxi::Door& door, ReportState& state, int limit);
// Asks the question and acts on the answer; No ends the door.
void PagePrompt(yoxi::Door& door, ReportState& state);

}  // namespace zeb
