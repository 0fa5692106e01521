#include "app/callers_list.h"

#include <iterator>
#include <string>
#include <string_view>

#include "app/history_streams.h"
#include "app/page_prompt.h"
#include "app/record_stream.h"
#include "app/report_state.h"
#include "app/report_text.h"
#include "app/zeb_version.h"
#include "door/door.h"
#include "door/session/bbs_records.h"
#include "door/term/text.h"

namespace zeb {

namespace {

constexpr int kRulerRow = 6;
const std::string kRuler = "`a9:" + yoxi::CharRun('\xC4', 80);
constexpr int kPageLimit = 21;
constexpr int kMinutesPerDay = 1440;
// A mailer call whose remote side has no name is ordered after every named call (as if it
// ended at 25:00), and among such calls by the time it really ended. Its row shows that
// stored time: the 25 is only a place in the order.
constexpr int kUnnamedOrder = 25 * 60;

// Speeds with a counter of their own on the statistics screen (4800 has none).
constexpr unsigned kCountedSpeeds[] = {300, 1200, 2400, 9600, 12000, 14400, 16800};

std::string TwoDigits(int value) {
  std::string text = std::to_string(value);
  if (value >= 0 && value < 10) text.insert(text.begin(), '0');
  return text;
}

int EndMinutes(const yoxi::HistoryRecord& r) {
  return r.Get(yoxi::history::Hour) * 60 + r.Get(yoxi::history::Minute);
}

// Where a stream's current call stands in the order of listing.
int OrderKey(const HistoryStream& s) {
  const int end = EndMinutes(s.current);
  return Unnamed(s.current) ? kUnnamedOrder + end : end;
}

// Whether a stream's call ended by the caller's log-off (hour, minute as the stored text
// gives them): the hours are compared first, then the minutes, so that a text that is no
// clock time ("10:75") is placed by its hour. A call without a name counts as ending at
// hour 25.
bool EndedBy(const HistoryStream& s, int hour, int minute) {
  const int h = Unnamed(s.current) ? 25 : s.current.Get(yoxi::history::Hour);
  const int m = s.current.Get(yoxi::history::Minute);
  return h < hour || (h == hour && m <= minute);
}

// The pending stream whose call ended earliest; equal times go to the earlier stream.
HistoryStream* EarliestPending(HistoryStreams& streams) {
  HistoryStream* best = nullptr;
  for (HistoryStream& s : streams) {
    if (s.Pending && (best == nullptr || OrderKey(s) < OrderKey(*best))) best = &s;
  }
  return best;
}

// The caller's row, after what row holds already (the line end before it).
void WriteCallerRow(RowText& row, const ReportState& state, const yoxi::LastCallRecord& r) {
  using namespace yoxi::lastcall;
  const int32_t calls = r.Get(Calls);
  const unsigned line = r.Get(Line);
  const unsigned speed = r.Get(Speed);
  if (calls == 1) {
    row.At(71, "`a10:", "!NEW!");
  } else {
    row.At(71, "`a15:", std::string(" ").append(std::to_string(calls)));
  }
  row.At(4, "`a14:", r.Get(Name));
  // A three-digit line starts a column early so that it does not reach column 80.
  row.At(line >= 100 ? 77 : 78, "`a11:", std::to_string(line));
  row.At(52, "`a10:", speed == 0 ? std::string("Local") : std::to_string(speed));
  row.At(58, "`a13:", r.Get(LogOn));
  row.At(64, "`a13:", r.Get(LogOff));
  row.At(1, "`a2:", std::to_string(state.RowCount + 1));
  row.At(26, "`a12:", r.Get(City));
  row.Send();
}

void CountCaller(ReportState& state, const yoxi::LastCallRecord& r) {
  using namespace yoxi::lastcall;
  if (r.Get(Calls) == 1) ++state.NewUsers;
  CountLineAndSpeed(state, r.Get(Line), r.Get(Speed));
  state.MinutesOnline += MinutesOnLine(r.Get(LogOn), r.Get(LogOff));
  ++state.RowCount;
  ++state.ListLines;
}

}  // namespace

int TimeHour(std::string_view text) { return yoxi::TextToInt(text.substr(0, 2)); }

int TimeMinute(std::string_view text) {
  return text.size() > 3 ? yoxi::TextToInt(text.substr(3, 2)) : 0;
}

int MinutesOnLine(std::string_view logon, std::string_view logoff) {
  std::string off(logoff);
  const bool off_after_midnight = !off.empty() && off[0] == '0';
  const bool on_after_midnight = !logon.empty() && logon[0] == '0';
  if (off_after_midnight && !on_after_midnight && off.size() > 1 && off[1] >= '0' &&
      off[1] <= '9') {
    off.replace(0, 2, std::to_string(24 + (off[1] - '0')));
  }
  return (TimeHour(off) * 60 + TimeMinute(off)) - (TimeHour(logon) * 60 + TimeMinute(logon));
}

void CountLineAndSpeed(ReportState& state, unsigned line, unsigned speed) {
  if (line >= 1 && line <= 8) ++state.LineCalls[line - 1];
  if (speed == 0) ++state.LocalCalls;
  for (size_t i = 0; i < std::size(kCountedSpeeds); ++i) {
    if (speed == kCountedSpeeds[i]) ++state.SpeedCalls[i];
  }
}

void DrawListHeader(yoxi::Door& door, ReportState& state) {
  door.ClearScreen();
  const char* opening = state.InboundHistory && state.OutboundHistory
                            ? "`c:`a14:`b1: Today Activities of "
                            : "`c:`a14:`b1: Today's Callers to ";
  door.output.WriteLine(opening + LiteralText(state.BbsName) + " Using " + yoxi::kDoorTitle + " ");
  RowText rows(door);
  rows.MoveTo(1, 5);
  rows.Text(
      "`a2:#  `a14:Name                  `a12:City                      `a10:Baud  `a13:LogOn "
      "LogOff");
  rows.Text(" `a15:Times `a11:Line");
  rows.LineEnd();
  rows.MoveTo(1, kRulerRow);
  rows.Text(kRuler);
  rows.LineEnd();
  rows.MoveTo(1, kRulerRow);
  rows.Send();
}

void ShowTodaysCallers(yoxi::Door& door, ReportState& state, RecordStream& lastcall) {
  state.ListLines = 6;
  state.PagedOnce = false;
  yoxi::LastCallRecord record;
  while (lastcall.Next(record.span())) {
    PageCheck(door, state, kPageLimit);
    // Bit 0 of the attribute byte hides the call (BBSes set other bits beside it).
    if (record.Get(yoxi::lastcall::Hidden) & 1) continue;
    RowText row(door);
    row.LineEnd();

    const std::string logoff = record.Get(yoxi::lastcall::LogOff);
    const int logoff_hour = TimeHour(logoff);
    const int logoff_minute = TimeMinute(logoff);
    for (HistoryStream& s : state.Streams) {
      while (s.Pending && EndedBy(s, logoff_hour, logoff_minute)) {
        row.Send();
        ShowMailerCall(door, state);
      }
    }

    WriteCallerRow(row, state, record);
    CountCaller(state, record);
  }
  door.output.WriteLine();
  while (AnyPending(state.Streams)) ShowMailerCall(door, state);
}

void ShowMailerCall(yoxi::Door& door, ReportState& state) {
  PageCheck(door, state, kPageLimit);
  HistoryStream* chosen = EarliestPending(state.Streams);
  if (chosen == nullptr) return;
  const yoxi::HistoryRecord& r = chosen->current;

  if (door.control.WhereY() == kRulerRow) door.output.WriteLine();

  const int hour = r.Get(yoxi::history::Hour);
  const int minute = r.Get(yoxi::history::Minute);
  int start = (EndMinutes(r) - r.Get(yoxi::history::Seconds) / 60) % kMinutesPerDay;
  if (start < 0) start += kMinutesPerDay;

  RowText row(door);
  const std::string name = r.Get(yoxi::history::Name);
  const std::string location = r.Get(yoxi::history::Location);
  row.At(4, "`a14:", std::string_view(name).substr(0, 23));
  row.At(26, "`a12:", std::string_view(location).substr(0, 25));
  row.At(64, "`a13:", TwoDigits(hour) + ":" + TwoDigits(minute));
  row.At(58, "", TwoDigits(start / 60) + ":");
  row.Text("`a13:" + TwoDigits(start % 60));
  row.At(1, "`a2:", std::to_string(state.RowCount + 1));
  row.At(52, "`a10:", "N.A");
  row.At(78, "`a11:", std::string(1, chosen->Letter()) + std::to_string(chosen->number));
  row.At(72, "`a15:", "N.A.");
  row.Send();

  ++state.ListLines;
  ++state.RowCount;
  const Direction direction = chosen->direction;
  const size_t mailer = static_cast<size_t>(chosen->number - 1);
  AdvanceStream(*chosen);
  if (direction == Direction::kInbound) {
    ++state.MailIn[mailer];
  } else {
    ++state.MailOut[mailer];
  }

  PageCheck(door, state, kPageLimit);
  door.output.WriteLine();
}

}  // namespace zeb
