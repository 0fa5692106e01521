// The first report screen: the header, then one row per call of the day from the BBS's
// LASTCALL.BBS, with the mail front-end's calls of today merged in by the time they ended.
#pragma once

#include <cstdint>
#include <string_view>

namespace yoxi {
class Door;
}

namespace zeb {

class RecordStream;
struct ReportState;

// Clears the screen, draws the title, the column headings and the ruler, and leaves the
// cursor on the ruler (row 6): every list row starts by moving one row down.
void DrawListHeader(yoxi::Door& door, ReportState& state);
// Lists LASTCALL.BBS (118-byte records, from its start) with the mailer calls merged in,
// then the mailer calls that ended after the last caller.
void ShowTodaysCallers(yoxi::Door& door, ReportState& state, RecordStream& lastcall);
// Lists the earliest pending mailer call and moves its stream on. At least one stream
// must be pending.
void ShowMailerCall(yoxi::Door& door, ReportState& state);

// The minutes a caller was on line, from the stored log-on and log-off texts (HH:MM); a
// log-off after midnight counts on from 24:00. Odd texts may give a negative number.
int MinutesOnLine(std::string_view logon, std::string_view logoff);
// Hour and minute of an HH:MM text; what is not a number counts as 0.
int TimeHour(std::string_view text);
int TimeMinute(std::string_view text);

// Counts a caller or a user on line by line number and connect speed.
void CountLineAndSpeed(ReportState& state, unsigned line, unsigned speed);

}  // namespace zeb
