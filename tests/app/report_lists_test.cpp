// The callers list, the mailer calls merged into it, the users-online list and the page
// prompt, run on a started door over real BBS files; judged by the counters and by the
// sysop's screen, which mirrors the caller's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/callers_list.h"
#include "app/history_streams.h"
#include "app/page_prompt.h"
#include "app/record_stream.h"
#include "app/users_online.h"
#include "tests/app/report_door.h"
#include "tests/support/occurrences.h"

namespace zeb {
namespace {

using testing::ReportDoor;
using yoxi::fixture::HistoryValues;
using yoxi::fixture::LastCallValues;
using yoxi::fixture::UserOnValues;

// Writes small BBS files into a started door's temporary directory, runs the list code over them,
// then compares the counters in ReportState and the cells and colours of the sysop's screen. The
// door has to be started before a list is drawn, and the header drawn before a list that should
// begin on this row; the users-online tests that skip the header begin on row 1 instead. Mailer
// calls join a list once their history flag is set, their files are written and OpenHistoryFiles
// has run, in that order. Counters and screen carry on within one door, so table cases that need a
// clean start build a new one.
constexpr int kFirstRow = 7;  // under the ruler

// The size has to be the record size of the format being read, since the stream cuts the file by
// it alone. Callers dereference the returned pointer inside the call's argument list; the
// temporary lives until that full expression ends, so the stream outlasts the list that reads it.
std::unique_ptr<RecordStream> Open(ReportDoor& r, const std::string& name, size_t size) {
  return std::make_unique<RecordStream>(
      r.door->files().Open(r.dir.Path(name), yoxi::OpenMode::kRead, yoxi::Share::kDenyNone), size);
}

// Needs a started door. History streams already opened in r.state take part in the listing, so the
// merge tests prepare them before calling this.
void ListCallers(ReportDoor& r, const std::vector<LastCallValues>& calls) {
  yoxi::fixture::WriteLastCall(r.dir.path(), calls);
  DrawListHeader(*r.door, r.state);
  ShowTodaysCallers(*r.door, r.state, *Open(r, "LASTCALL.BBS", yoxi::kLastCallRecordSize));
}

// The date is the fixed day of the door's clock, so the call counts as one of today's. Hour and
// minute are when the call ended; the list works the start out from the length: an end of 10:00
// with 60 seconds shows 09:59, while 59 seconds is no full minute and shows 10:00.
HistoryValues Mail(const std::string& name, uint16_t hour, uint16_t minute, uint16_t seconds) {
  return HistoryValues{ReportDoor::kMonth, ReportDoor::kDay, hour, minute, name,
                       "Node 2:280/1",     seconds};
}

TEST(CallersList, EachRowShowsWhatIsStoredAndCounts) {
  // No loop index equals -1, so a case with kNone expects zero in all the speed or line counters.
  constexpr int kNone = -1;
  struct {
    const char* what;
    LastCallValues call;
    bool listed;
    // Column 77 belongs to this range and to the line number's, because a three-digit line number
    // starts there.
    const char* times;  // columns 71-77
    const char* baud;   // columns 52-56
    const char* line;   // columns 77-79
    int new_users, local, speed_index, line_index;
    // Log-off less log-on in minutes, with a day's 1440 added for a call past midnight: 23:50 to
    // 00:15 is 15 - 1430 + 1440 = 25. A log-on of "xx:yy" counts as 0, so with a log-off of 00:30
    // the result is 30 + 1440 = 1470.
    double minutes;
  } cases[] = {
      // clang-format off
      {"a caller", {1, "Ann Able", "Oslo", 2400, 5, "10:00", "10:15", 0}, true, " 5     ", "2400 ", " 1 ", 0, 0, 2, 0, 15},
      {"a new user", {2, "Ned New", "Rome", 9600, 1, "10:00", "10:01", 0}, true, "!NEW!  ", "9600 ", " 2 ", 1, 0, 3, 1, 1},
      {"hidden", {1, "Hid Den", "X", 2400, 5, "10:00", "10:15", 1}, false, "", "", "", 0, 0, kNone, kNone, 0},
      {"hidden with other bits", {1, "Hid Den", "X", 2400, 5, "10:00", "10:15", 65}, false, "", "", "", 0, 0, kNone, kNone, 0},
      {"attribute without the hidden bit", {1, "Vis Ible", "X", 2400, 5, "10:00", "10:15", 2}, true, " 5     ", "2400 ", " 1 ", 0, 0, 2, 0, 15},
      {"local", {1, "Sam Sysop", "Here", 0, 99, "10:00", "10:30", 0}, true, " 99    ", "Local", " 1 ", 0, 1, kNone, 0, 30},
      {"4800 counts in no speed", {1, "Fay", "X", 4800, 3, "10:00", "10:10", 0}, true, " 3     ", "4800 ", " 1 ", 0, 0, kNone, 0, 10},
      {"speed 65535", {1, "Max", "X", 65535, 3, "10:00", "10:10", 0}, true, " 3     ", "65535", " 1 ", 0, 0, kNone, 0, 10},
      {"line 9 counts in no line", {9, "Nine", "X", 1200, 3, "10:00", "10:10", 0}, true, " 3     ", "1200 ", " 9 ", 0, 0, 1, kNone, 10},
      {"line 0", {0, "Zero", "X", 300, 3, "10:00", "10:10", 0}, true, " 3     ", "300  ", " 0 ", 0, 0, 0, kNone, 10},
      {"line 255 stays off column 80", {255, "Top", "X", 2400, 3, "10:00", "10:10", 0}, true, " 3     ", "2400 ", "255", 0, 0, 2, kNone, 10},
      {"past midnight", {1, "Owl", "X", 2400, 3, "23:50", "00:15", 0}, true, " 3     ", "2400 ", " 1 ", 0, 0, 2, 0, 25},
      {"times that are not HH:MM", {1, "Odd", "X", 2400, 3, "xx:yy", "00:30", 0}, true, " 3     ", "2400 ", " 1 ", 0, 0, 2, 0, 1470},
      {"a negative call count", {1, "Neg", "X", 2400, -5, "12:00", "11:00", 0}, true, " -5    ", "2400 ", " 1 ", 0, 0, 2, 0, -60},
      {"an early log-off counts as past midnight", {1, "Early", "X", 2400, 3, "10:00", "09:00", 0}, true, " 3     ", "2400 ", " 1 ", 0, 0, 2, 0, 1380},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new door for each case gives zeroed counters and an empty screen, so the exact counts
    // below come from this one call.
    ReportDoor r;
    r.Start();
    ListCallers(r, {c.call});
    EXPECT_EQ(r.state.RowCount, c.listed ? 1 : 0);
    EXPECT_EQ(r.state.NewUsers, c.new_users);
    EXPECT_EQ(r.state.LocalCalls, c.local);
    // All seven counters are compared, not just the expected one, so a call counted under a second
    // speed fails as well.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(r.state.SpeedCalls[i], i == c.speed_index ? 1 : 0) << i;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r.state.LineCalls[i], i == c.line_index ? 1 : 0) << i;
    EXPECT_DOUBLE_EQ(r.state.MinutesOnline, c.minutes);
    if (!c.listed) {
      // A hidden call, one with bit 0 of its attribute set (1 or 65 = 64 + 1, but not 2), must
      // leave neither a row nor a trace in the counters.
      EXPECT_EQ(r.Row(kFirstRow), std::string(80, ' '));
      continue;
    }
    EXPECT_EQ(r.Cells(kFirstRow, 1, 3), "1  ");
    // The name starts in column 4, so its last column is 3 plus its length: the 8 letters of "Ann
    // Able" fill columns 4 to 11.
    EXPECT_EQ(r.Cells(kFirstRow, 4, 3 + c.call.name.size()), c.call.name);
    EXPECT_EQ(r.Cells(kFirstRow, 26, 25 + c.call.city.size()), c.call.city);
    EXPECT_EQ(r.Cells(kFirstRow, 52, 56), c.baud);
    EXPECT_EQ(r.Cells(kFirstRow, 58, 62), c.call.logon);
    EXPECT_EQ(r.Cells(kFirstRow, 64, 68), c.call.logoff);
    if (c.call.line < 100) {
      EXPECT_EQ(r.Cells(kFirstRow, 71, 77), c.times);
    }
    EXPECT_EQ(r.Cells(kFirstRow, 77, 79), c.line);
    EXPECT_EQ(r.Row(kFirstRow + 1), std::string(80, ' ')) << "the row stayed on its line";
    EXPECT_EQ(r.Attr(kFirstRow, 4), 14);
    EXPECT_EQ(r.Attr(kFirstRow, 26), 12);
    EXPECT_EQ(r.Attr(kFirstRow, 52), 10);
    EXPECT_EQ(r.Attr(kFirstRow, 58), 13);
  }
}

TEST(CallersList, StoredMarkUpAndControlBytesAreShownNotCarriedOut) {
  ReportDoor r;
  r.Start();
  // A colour code, a hang-up display code (Ctrl-K X), a pause (Ctrl-A) and an ANSI escape.
  ListCallers(r, {{1, "`a12:Evil\x0bX\x01\x1b[2J", "``City", 2400, 3, "10:00", "10:10", 0}});
  // Control bytes become "?" one for one, while the back-quote code stays as plain text. The range
  // holds 15 cells, so the final "J" of the escape sequence falls just outside it.
  EXPECT_EQ(r.Cells(kFirstRow, 4, 18), "`a12:Evil?X??[2");
  EXPECT_EQ(r.Cells(kFirstRow, 26, 31), "``City");
  // Carrying out the stored code would have asked for colour 12; the name column's own colour is
  // 14.
  EXPECT_EQ(r.Attr(kFirstRow, 4), 14) << "the name's colour is ours";
  // The link still being up shows that the hang-up code did not act, and the next check shows that
  // its byte did not reach the caller either.
  EXPECT_TRUE(r.link()->Carrier());
  EXPECT_EQ(r.link()->sent().find('\x0b'), std::string::npos);
}

TEST(CallersList, PartialRecordAtTheEndIsNotShown) {
  ReportDoor r;
  r.Start();
  yoxi::fixture::WriteLastCall(r.dir.path(), {{1, "Whole", "X", 2400, 3, "10:00", "10:10", 0},
                                              {1, "Partial", "X", 2400, 3, "10:00", "10:10", 0}});
  const std::string bytes = r.dir.Read("LASTCALL.BBS");
  // The 40 bytes come off the second record only, leaving the first one whole and a torn one
  // behind it, as when the BBS is still writing.
  r.dir.Write("LASTCALL.BBS", bytes.substr(0, bytes.size() - 40));
  DrawListHeader(*r.door, r.state);
  ShowTodaysCallers(*r.door, r.state, *Open(r, "LASTCALL.BBS", yoxi::kLastCallRecordSize));
  EXPECT_EQ(r.state.RowCount, 1);
  EXPECT_EQ(r.Cells(kFirstRow + 1, 4, 10), "       ");
}

// Five mailer calls from three files are merged with two callers. On equal end times the mailer
// call goes first: Ten and Out Ten, both ended at 10:00, stand above Caller A who logged off at
// 10:00, and the inbound one stands above the outbound one.
TEST(CallersList, MailerCallsMergeByTheTimeTheyEnded) {
  ReportDoor r;
  r.Start();
  r.state.InboundHistory = r.state.OutboundHistory = true;
  yoxi::fixture::WriteHistory(
      r.dir.path(), "INB1.HIS",
      {Mail("Ten", 10, 0, 60), Mail("Eleven", 11, 0, 60), Mail("", 11, 30, 60)});
  yoxi::fixture::WriteHistory(r.dir.path(), "INB2.HIS", {Mail("Early", 0, 5, 600)});
  yoxi::fixture::WriteHistory(r.dir.path(), "OUTB1.HIS", {Mail("Out Ten", 10, 0, 59)});
  OpenHistoryFiles(r.door->platform, r.state.Streams);
  // Out Ten must still appear exactly once after this extra call, which the other mailer tests do
  // without.
  FindTodaysFirst(r.door->platform, r.state.Streams[kFirstOutbound]);
  ListCallers(r, {{2, "Caller A", "X", 2400, 3, "09:30", "10:00", 0},
                  {3, "Caller B", "X", 2400, 3, "11:40", "12:00", 0}});

  struct {
    const char* name;
    const char* start_end;  // columns 58-68
    const char* line;       // columns 78-79
  } rows[] = {
      // clang-format off
      {"Early", "23:55 00:05", "I2"},  {"Ten", "09:59 10:00", "I1"},
      {"Out Ten", "10:00 10:00", "O1"}, {"Caller A", "09:30 10:00", "2 "},
      {"Eleven", "10:59 11:00", "I1"}, {"Caller B", "11:40 12:00", "3 "},
      {"", "11:29 11:30", "I1"},
  };
  // clang-format on
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    const int row = kFirstRow + static_cast<int>(i);
    // One running number covers callers and mailer calls alike.
    EXPECT_EQ(r.Cells(row, 1, 2), std::to_string(i + 1) + " ");
    EXPECT_EQ(r.Cells(row, 4, 3 + std::string(rows[i].name).size()), rows[i].name);
    EXPECT_EQ(r.Cells(row, 58, 68), rows[i].start_end);
    EXPECT_EQ(r.Cells(row, 78, 79), rows[i].line);
  }
  // The first row is the mailer call Early; a history record has no speed or call count to show,
  // so both columns say so.
  EXPECT_EQ(r.Cells(kFirstRow, 52, 54), "N.A");
  EXPECT_EQ(r.Cells(kFirstRow, 72, 75), "N.A.");
  EXPECT_EQ(r.state.RowCount, 7);
  // INB1.HIS supplied Ten, Eleven and the call without a name. That last one is expected at the
  // bottom of the list and is counted like the others.
  EXPECT_EQ(r.state.MailIn[0], 3);
  EXPECT_EQ(r.state.MailIn[1], 1);
  EXPECT_EQ(r.state.MailOut[0], 1);
  // Calls left over after the last caller have to be written out too, so no stream may still hold
  // one.
  EXPECT_FALSE(AnyPending(r.state.Streams));
}

TEST(CallersList, TheMergeComparesTheHourFirstThenTheMinute) {
  // A log-off text that is no clock time: "10:75" comes before a call that ended at 11:05
  // (hour 10 before hour 11), though 10 x 60 + 75 minutes are more than 11 x 60 + 5.
  struct {
    const char* logoff;
    uint16_t hour, minute;  // the mailer call's end
    bool mail_first;
  } cases[] = {
      // clang-format off
      {"10:75", 11, 5, false},
      {"10:75", 10, 70, true},
      {"11:00", 11, 0, true},
      {"11:00", 10, 59, true},
      {"11:00", 11, 1, false},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.logoff << " against " << c.hour << ":" << c.minute);
    ReportDoor r;
    r.Start();
    r.state.InboundHistory = true;
    yoxi::fixture::WriteHistory(r.dir.path(), "INB1.HIS", {Mail("Mail", c.hour, c.minute, 60)});
    OpenHistoryFiles(r.door->platform, r.state.Streams);
    ListCallers(r, {{1, "Caller", "X", 2400, 3, "10:00", c.logoff, 0}});
    // Four cells are enough to tell the rows apart: "Caller" is cut to "Call", as wide as "Mail".
    // Checking both rows also proves that the later call was not lost.
    EXPECT_EQ(r.Cells(kFirstRow, 4, 7), c.mail_first ? "Mail" : "Call");
    EXPECT_EQ(r.Cells(kFirstRow + 1, 4, 7), c.mail_first ? "Call" : "Mail");
  }
}

TEST(UsersOnline, ListsUsersAtAnySpeedWithTheirActivity) {
  ReportDoor r;
  r.Start();
  yoxi::fixture::WriteUserDoes(r.dir.path(), 4, "Playing `a12:Tetris");
  yoxi::fixture::WriteUserDoes(r.dir.path(), 6, std::string(60, 'x'));
  // clang-format off
  yoxi::fixture::WriteUserOn(r.dir.path(), {
      {"John Caller", 1, 2400, "Springfield", 0, 64},  // the caller himself, ready bit set
      {"", 2, 2400, "", 0, 0},                         // an empty slot
      {"Hidden Harry", 3, 2400, "X", 0, 65},           // hidden (bit 0) beside the ready bit
      {"Door Dan", 4, 19200, "Bergen", 3, 0},          // a door with an activity text
      {"Quiet Quinn", 5, 16800, "Lyon", 4, 72},        // do not disturb (bit 3) and ready
      {"Long Lou", 6, 0, "Local", 3, 0},               // a 60-character activity text
      {"Door Dora", 7, 4800, "Pisa", 3, 0},            // a door without an activity text
      {"Odd Otto", 8, 1200, "Ulm", 7, 2},              // an unknown status
      {"Nobody", 0, 2400, "X", 0, 0},                  // slot not in use
  });
  // clang-format on
  ShowUsersOnline(*r.door, r.state, *Open(r, "USERON.BBS", yoxi::kUserOnRecordSize));

  struct {
    const char* name;
    const char* baud;
    std::string activity;
    bool quiet;
  } users[] = {
      // clang-format off
      {"John Caller", "2400 ", " - Browsing (in menu).", false},
      {"Door Dan", "19200", " - Playing `a12:Tetris", false},
      {"Quiet Quinn", "16800", " - Chatting with sysop.", true},
      {"Long Lou", "Local", " - " + std::string(50, 'x') + " ", false},
      {"Door Dora", "4800 ", " - External Door wich doesn't support USERDOES info.", false},
      {"Odd Otto", "1200 ", "  - Browsin (in menu).", false},
  };
  // clang-format on
  int row = 1;
  // A user takes two rows, the entry and the activity below it. No header is drawn in this test,
  // so the first user is on row 1.
  for (const auto& u : users) {
    SCOPED_TRACE(u.name);
    EXPECT_EQ(r.Cells(row, 4, 3 + std::string(u.name).size()), u.name);
    EXPECT_EQ(r.Cells(row, 52, 56), u.baud);
    EXPECT_EQ(r.Cells(row, 58, 75), "User is now online");
    // The 60-character text is cut to 50 and followed by a blank. The back-quote code in Door
    // Dan's text is shown as it is stored.
    EXPECT_EQ(r.Cells(row + 1, 1, u.activity.size()), u.activity);
    EXPECT_EQ(r.Attr(row + 1, 2), 10);
    // The mark comes from bit 3 of the attribute: 72 is 64 + 8, so Quiet Quinn has it, while 64
    // alone gives none.
    EXPECT_EQ(r.Cells(row + 1, 70, 74), u.quiet ? "Quiet" : "     ");
    row += 2;
  }
  EXPECT_EQ(r.state.OnlineCount, 6);
  EXPECT_EQ(r.state.RowCount, 6);
  EXPECT_EQ(r.state.LocalCalls, 1);
  EXPECT_EQ(r.state.SpeedCalls[1], 1);  // 1200
  EXPECT_EQ(r.state.SpeedCalls[2], 1);  // 2400
  EXPECT_EQ(r.state.SpeedCalls[6], 1);  // 16800; 19200 and 4800 count in none
  EXPECT_EQ(
      r.state.SpeedCalls[0] + r.state.SpeedCalls[3] + r.state.SpeedCalls[4] + r.state.SpeedCalls[5],
      0);
  EXPECT_EQ(r.state.LineCalls[2], 0) << "the hidden user on line 3";
  EXPECT_EQ(r.state.LineCalls[7], 1);
}

TEST(UsersOnline, Status255ShowsTheBbssOwnText) {
  ReportDoor r;
  r.Start();
  yoxi::fixture::WriteUserDoes(r.dir.path(), 4, "Playing Tetris");
  struct {
    yoxi::fixture::UserOnValues user;
    std::string activity;
  } users[] = {
      // clang-format off
      {{"Vera Voter", 1, 2400, "X", 255, 0, "Voting now"}, " - Voting now"},
      {{"Una Unknown", 2, 2400, "X", 255, 0, ""}, "  - Browsin (in menu)."},
      {{"Tim Ticks", 3, 2400, "X", 255, 0, "`a12:Poll"}, " - `a12:Poll"},  // shown, not carried out
      {{"Door Dan", 4, 2400, "X", 3, 0, "Not this"}, " - Playing Tetris"},  // the text counts with 255 only
      {{"Odd Otto", 5, 2400, "X", 7, 0, "Not this"}, "  - Browsin (in menu)."},
      // clang-format on
  };
  std::vector<yoxi::fixture::UserOnValues> records;
  for (const auto& u : users) records.push_back(u.user);
  yoxi::fixture::WriteUserOn(r.dir.path(), records);
  ShowUsersOnline(*r.door, r.state, *Open(r, "USERON.BBS", yoxi::kUserOnRecordSize));
  int row = 1;
  for (const auto& u : users) {
    SCOPED_TRACE(u.user.name);
    // Padding to 30 columns makes leftover characters after the text fail the test. An expected
    // text must stay within 30 characters, since the subtraction is unsigned and would wrap to a
    // huge length.
    EXPECT_EQ(r.Cells(row + 1, 1, 30), u.activity + std::string(30 - u.activity.size(), ' '));
    row += 2;
  }
}

TEST(UsersOnline, PartialRecordAtTheEndIsNotShown) {
  ReportDoor r;
  r.Start();
  yoxi::fixture::WriteUserOn(
      r.dir.path(), {{"Whole Wanda", 1, 2400, "X", 0, 0}, {"Partial Paul", 2, 2400, "X", 0, 0}});
  const std::string bytes = r.dir.Read("USERON.BBS");
  r.dir.Write("USERON.BBS", bytes.substr(0, bytes.size() - 100));
  ShowUsersOnline(*r.door, r.state, *Open(r, "USERON.BBS", yoxi::kUserOnRecordSize));
  EXPECT_EQ(r.state.OnlineCount, 1);
  // The whole user fills rows 1 and 2, so the torn record would have appeared on row 3.
  EXPECT_EQ(r.Row(3), std::string(80, ' '));
}

// With no callers to merge with, the users list writes out the waiting mailer calls itself before
// its first user, whatever their hour: even the one that ended at 23:00 comes above the user. The
// row numbers run on, so the user is number 3.
TEST(UsersOnline, WithoutLastCallTheMailerCallsComeFirstBelowTheRuler) {
  ReportDoor r;
  r.Start();
  r.state.InboundHistory = true;
  yoxi::fixture::WriteHistory(r.dir.path(), "INBOUND.HIS",
                              {Mail("Hub", 9, 0, 60), Mail("Node", 23, 0, 60)});
  yoxi::fixture::WriteUserOn(r.dir.path(), {{"Una User", 1, 2400, "X", 0, 0}});
  OpenHistoryFiles(r.door->platform, r.state.Streams);
  DrawListHeader(*r.door, r.state);
  ShowUsersOnline(*r.door, r.state, *Open(r, "USERON.BBS", yoxi::kUserOnRecordSize));
  EXPECT_EQ(r.Cells(kFirstRow, 1, 6), "1  Hub");
  EXPECT_EQ(r.Cells(kFirstRow + 1, 1, 7), "2  Node");
  EXPECT_EQ(r.Cells(kFirstRow + 2, 1, 7), "3  Una ");
  // Calls from INBOUND.HIS are counted in the first inbound counter, the same one that INB1.HIS
  // uses.
  EXPECT_EQ(r.state.MailIn[0], 2);
}

// A callers list of n rows; the caller's keys are typed before it starts.
void LongList(ReportDoor& r, int n, const std::string& keys) {
  std::vector<LastCallValues> calls;
  // The number in the name lets a test tell from a screen row which record it came from.
  for (int i = 0; i < n; ++i)
    calls.push_back({1, "Caller " + std::to_string(i + 1), "X", 2400, 3, "10:00", "10:10", 0});
  r.link()->Type(keys);
  ListCallers(r, calls);
}

TEST(PagePrompt, AnswersOfTheCaller) {
  struct {
    const char* what;
    const char* keys;
    int rows;       // callers in the file
    // The first page holds 16 callers. With 40 callers, Enter then "=" is asked after 16 and after
    // 32, so twice; with 50 and "yy=" it is asked after 16, 32 and 48. A refresh adds two, the
    // repainted question and the new one, so "rR=" makes 1 + 2 + 2 = 5.
    int questions;  // times the question reached the caller (a refresh repaints it too)
    // One for the first header and one for each new page or refresh: "rR=" makes 3. Non-Stop
    // clears nothing more.
    int clears;     // screens cleared (the header's, a new page's, a refresh's)
    bool ends_door;
  } cases[] = {
      // clang-format off
      {"Enter, then Non-Stop", "\r=", 40, 2, 2, false},
      {"lower-case y twice, then =", "yy=", 50, 3, 3, false},
      {"Non-Stop at once", "=", 40, 1, 1, false},
      {"other keys are ignored", "xq\r=", 40, 2, 2, false},
      {"Refresh twice asks again each time", "rR=", 40, 5, 3, false},
      {"No ends the door", "n", 40, 1, 1, true},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReportDoor r;
    r.Start();
    bool ended = false;
    // Answering No leaves the list by throwing DoorExit through ListCallers, so the checks after
    // the catch also run for the case where the list was cut short.
    try {
      LongList(r, c.rows, c.keys);
    } catch (const yoxi::DoorExit& e) {
      ended = true;
      EXPECT_EQ(e.code, 0);
    }
    EXPECT_EQ(ended, c.ends_door);
    const std::string sent = r.link()->sent();
    EXPECT_EQ(yoxi::testing::Occurrences(sent, "Continue [Y]es [N]o [R]efresh [=] Non-Stop? "),
              static_cast<size_t>(c.questions));
    EXPECT_EQ(yoxi::testing::Occurrences(sent, "\x1b[2J"), static_cast<size_t>(c.clears));
    // After No the count stays at the 16 rows of the first page; the other answers lead to the end
    // of the file.
    EXPECT_EQ(r.state.RowCount, c.ends_door ? 16 : c.rows);
  }
}

TEST(PagePrompt, YesDrawsTheHeaderAgainAndTheListGoesOnUnderIt) {
  ReportDoor r;
  r.Start();
  LongList(r, 20, "\r");
  // The "#" belongs to the column headings on row 5, so finding it there shows that the new page
  // got its header.
  EXPECT_EQ(r.Cells(5, 1, 1), "#");
  // The rows after the first page start again on row 7 under a fresh header.
  const int shown_first = r.state.RowCount - (r.state.ListLines - 6);
  // ListLines counts the lines of the current page, six of them header. With 16 of the 20 callers
  // on the first page, 4 are on this one: 20 - (10 - 6) = 16, so row 7 must hold "Caller 17". The
  // 7 is the length of "Caller " with its blank.
  EXPECT_EQ(r.Cells(kFirstRow, 4, 3 + 7 + std::to_string(shown_first + 1).size()),
            "Caller " + std::to_string(shown_first + 1));
  EXPECT_TRUE(r.state.PagedOnce);
}

}  // namespace
}  // namespace zeb
