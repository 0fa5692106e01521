// The users on line now, from the BBS's USERON.BBS, each with a second row telling what
// he is doing (the activity text another line's door publishes). The rows go on below
// today's callers and count in the same counters.
#pragma once

#include <cstdint>
#include <string>

namespace yoxi {
class Door;
}

namespace zeb {

class RecordStream;
struct ReportState;

// Lists USERON.BBS (214-byte records, from its start); the mailer calls not yet listed
// come before the first user and after the last.
void ShowUsersOnline(yoxi::Door& door, ReportState& state, RecordStream& useron);

// The activity row of a user: what his status byte says, the line's activity text (a
// door's, status 3), or the text the BBS gives with status 255.
std::string ActivityRow(uint8_t status, const std::string& activity,
                        const std::string& user_defined);

}  // namespace zeb
