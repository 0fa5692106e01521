#include "app/users_online.h"

#include "app/callers_list.h"
#include "app/history_streams.h"
#include "app/page_prompt.h"
#include "app/record_stream.h"
#include "app/report_state.h"
#include "app/report_text.h"
#include "door/door.h"
#include "door/session/bbs_records.h"

namespace zeb {

namespace {

// Attribute bits of a USERON.BBS record. RA-compatible BBSes set other bits beside these
// (bit 1 wants chat, bit 6 ready for every user on line), so each is tested on its own.
constexpr uint8_t kHiddenBit = 1 << 0;
constexpr uint8_t kDoNotDisturbBit = 1 << 3;
constexpr size_t kActivityShown = 50;

void WriteUserRow(yoxi::Door& door, const ReportState& state, const yoxi::UserOnRecord& r) {
  using namespace yoxi::useron;
  const unsigned line = r.Get(Line);
  const unsigned speed = r.Get(Speed);
  RowText row(door);
  row.At(4, "`a14:", r.Get(Name));
  row.At(line >= 100 ? 77 : 78, "`a11:", std::to_string(line));
  row.At(52, "`a10:", speed == 0 ? std::string("Local") : std::to_string(speed));
  row.At(58, "`a13:", "User is now online");
  row.At(1, "`a2:", std::to_string(state.RowCount + 1));
  row.At(26, "`a12:", r.Get(City));
  row.Send();
}

}  // namespace

std::string ActivityRow(uint8_t status, const std::string& activity,
                        const std::string& user_defined) {
  // The BBS's own text for what the user does, shown as a door's activity text is.
  if (status == yoxi::useron::kUserDefinedStatus && !user_defined.empty())
    return " - " + user_defined;
  switch (status) {
    case 0:
      return " - Browsing (in menu).";
    case 1:
      return " - Uploading/Downloading.";
    case 2:
      return " - Reading/Writing mail.";
    case 3:
      return activity.empty() ? " - External Door wich doesn't support USERDOES info."
                              : " - " + activity;
    case 4:
      return " - Chatting with sysop.";
    case 5:
      return " - In questionnaire.";
    default:
      return "  - Browsin (in menu).";
  }
}

void ShowUsersOnline(yoxi::Door& door, ReportState& state, RecordStream& useron) {
  using namespace yoxi::useron;
  yoxi::UserOnRecord record;
  while (useron.Next(record.span())) {
    const uint8_t line = record.Get(Line);
    const uint8_t attribute = record.Get(Attribute);
    if (line == 0 || record.Get(Name).empty() || (attribute & kHiddenBit)) continue;
    // Users at every speed are listed (every modem from 19200 up, every telnet line);
    // a speed without a counter of its own counts in none, as 4800 does.
    while (AnyPending(state.Streams)) ShowMailerCall(door, state);
    if (PageCheck(door, state, 20) && state.ListLines < 22) door.output.WriteLine();

    ++state.OnlineCount;
    WriteUserRow(door, state, record);
    CountLineAndSpeed(state, line, record.Get(Speed));

    ++state.ListLines;
    PageCheck(door, state, 21);
    ++state.ListLines;
    ++state.RowCount;

    door.control.MoveCursor(1, door.control.WhereY());
    const std::string activity = door.log.ReadActivity(line).substr(0, kActivityShown);
    RowText row(door);
    row.LineEnd();
    row.Column(1);
    row.Text("`F10:");
    row.Text(LiteralText(ActivityRow(record.Get(Status), activity, record.Get(UserDefinedText))));
    if (attribute & kDoNotDisturbBit) row.At(70, "", "Quiet");
    row.LineEnd();
    row.Send();
  }
  while (AnyPending(state.Streams)) ShowMailerCall(door, state);
}

}  // namespace zeb
