// The built zeb on a socket pair, answered as a caller would answer it, its screens judged
// from outside: in ANSI mode by libvterm, in AVATAR mode by the door's own interpreter on
// a second door (libvterm does not speak AVATAR).
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/report_avatar.h"
#include "tests/e2e/report_bbs.h"
#include "tests/e2e/report_screen.h"

namespace zeb::testing {
namespace {

using yoxi::testing::ZebProcess;

// Upper limit handed to each wait in these tests, so a prompt that does not come fails the test
// instead of hanging it.
constexpr int kTimeout = 10000;
const std::string kPressEnter = "Press (Enter) to continue:";

// One way of drawing the screens. The name becomes the suffix of the test name, and the flag picks
// both the caller's settings in the fixture and the interpreter that reads the bytes back.
struct Mode {
  const char* name;
  bool avatar;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// struct would be dumped as raw bytes, pointer value included.
void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

class ReportScreens : public ::testing::TestWithParam<Mode> {
 protected:
  // Needs everything received since the door started, not just the newest part: the screen is the
  // sum of all cursor moves, colours and clears so far.
  CallerScreen Render(const std::string& bytes) {
    return GetParam().avatar ? RenderAvatar(bytes) : RenderAnsi(bytes);
  }
};

TEST_P(ReportScreens, ListsAndStatisticsAsTheCallerSeesThem) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  // Declared before the process so that the files are there when the door starts, and so that the
  // BBS object, which owns the directory, is destroyed after the process object.
  ReportBbs bbs(GetParam().avatar);
  ZebProcess zeb(bbs.Options());

  ASSERT_TRUE(zeb.WaitForCount(kPressEnter, 1, kTimeout)) << zeb.error_output();
  const CallerScreen list = Render(zeb.received());

  // The title, centred: 60 characters from column 11, bright yellow on blue.
  EXPECT_EQ(list.Cells(1, 11, 70), " Today Activities of The Demo Board Using ZEB/AT 1.01/GAMMA ");
  // Column 12, because column 11 holds the title's leading space.
  EXPECT_EQ(list.Foreground(1, 12), 14);
  EXPECT_EQ(list.Background(1, 12), 1);
  EXPECT_EQ(list.Cells(1, 1, 10), std::string(10, ' '));
  EXPECT_EQ(list.Cells(5, 1, 4), "#  N");
  EXPECT_EQ(list.Cells(5, 52, 80), "Baud  LogOn LogOff Times Line");
  EXPECT_EQ(list.Cells(6, 1, 80), std::string(80, '\xC4'));
  EXPECT_EQ(list.Foreground(6, 40), 9);

  // Rows follow the logoff time: Sam Sysop, on since 10:00, comes after Boss Node because he left
  // at 10:45. At the 10:30 tie the inbound call precedes the outbound one, and Owl Night stays
  // last although 00:15 is the smallest time. A mailer's logon is its logoff less the whole
  // minutes of its length: 600 seconds before 09:00 gives 08:50, and 90 seconds count as one
  // minute, so 10:29. Lines on line take two rows each, hence 14, 16 and 18.
  struct {
    int row;
    const char* number;  // columns 1-3
    const char* name;    // from column 4
    const char* city;    // from column 26
    const char* baud;    // columns 52-56
    // For a line on line, "User is now online" runs from column 58 to 75, across this field and
    // the next. The "o" in column 70 falls between the two, so the next field reads "nline".
    const char* times;   // columns 58-68
    const char* count;   // columns 71-77
    const char* line;    // columns 78-79
  } rows[] = {
      // clang-format off
      {7, "1  ", "Ann Able", "Oslo", "2400 ", "08:00 08:20", " 12    ", "1 "},
      {8, "2  ", "Fido Hub", "2:280/1", "N.A  ", "08:50 09:00", " N.A.  ", "I1"},
      {9, "3  ", "Ned Newman", "Rome", "14400", "09:10 09:25", "!NEW!  ", "2 "},
      {10, "4  ", "Echo Node", "2:280/2", "N.A  ", "10:29 10:30", " N.A.  ", "I1"},
      {11, "5  ", "Boss Node", "2:280/3", "N.A  ", "10:28 10:30", " N.A.  ", "O1"},
      {12, "6  ", "Sam Sysop", "Local", "Local", "10:00 10:45", " 300   ", "3 "},
      {13, "7  ", "Owl Night", "Bergen", "9600 ", "23:50 00:15", " 7     ", "2 "},
      {14, "8  ", "John Caller", "Springfield", "2400 ", "User is now", "nline  ", "1 "},
      {16, "9  ", "Door Dan", "Paris", "19200", "User is now", "nline  ", "2 "},
      {18, "10 ", "Quiet Quinn", "Local", "Local", "User is now", "nline  ", "3 "},
  };
  // clang-format on
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(list.Cells(r.row, 1, 3), r.number);
    // Both ends of the range are inclusive: an 8-character name from column 4 ends in column 11,
    // which is 3 + 8.
    EXPECT_EQ(list.Cells(r.row, 4, 3 + std::string(r.name).size()), r.name);
    EXPECT_EQ(list.Cells(r.row, 26, 25 + std::string(r.city).size()), r.city);
    EXPECT_EQ(list.Cells(r.row, 52, 56), r.baud);
    EXPECT_EQ(list.Cells(r.row, 58, 68), r.times);
    EXPECT_EQ(list.Cells(r.row, 71, 77), r.count);
    EXPECT_EQ(list.Cells(r.row, 78, 79), r.line);
    EXPECT_EQ(list.Foreground(r.row, 1), 2);
    EXPECT_EQ(list.Foreground(r.row, 4), 14);
    EXPECT_EQ(list.Foreground(r.row, 26), 12);
    EXPECT_EQ(list.Foreground(r.row, 52), 10);
    EXPECT_EQ(list.Foreground(r.row, 58), 13);
    EXPECT_EQ(list.Foreground(r.row, 78), 11);
  }
  EXPECT_EQ(list.Foreground(9, 71), 10) << "!NEW! in colour 10";
  // Column 72, since the count is written with a space before it in column 71.
  EXPECT_EQ(list.Foreground(7, 72), 15);
  EXPECT_EQ(list.Cells(15, 1, 22), " - Browsing (in menu).");
  EXPECT_EQ(list.Cells(17, 1, 17), " - Playing Tetris");
  EXPECT_EQ(list.Cells(19, 1, 23), " - Chatting with sysop.");
  EXPECT_EQ(list.Foreground(19, 2), 10);
  // Quiet Quinn's user record ends in 72 where the other two have 64, and the word must appear on
  // his activity row but not on Door Dan's.
  EXPECT_EQ(list.Cells(19, 70, 74), "Quiet");
  EXPECT_EQ(list.Cells(17, 70, 74), "     ");
  EXPECT_EQ(list.Cells(21, 1, 26), kPressEnter);
  EXPECT_EQ(list.Row(20), std::string(80, ' '));
  // Seven calls and three two-row entries fill rows 7 to 19, which puts the prompt on row 21. One
  // more listed call would push it down to this row.
  EXPECT_EQ(list.Row(22), std::string(80, ' ')) << "the hidden call is not listed";

  zeb.Send("\r");
  // The count covers all output since the start, so the list's own prompt is the first and the
  // statistics' prompt the second.
  ASSERT_TRUE(zeb.WaitForCount(kPressEnter, 2, kTimeout)) << zeb.error_output();
  const CallerScreen stats = Render(zeb.received());

  EXPECT_EQ(stats.Cells(1, 27, 55), " Today Activities Statistics ");
  EXPECT_EQ(stats.Background(1, 30), 1);
  EXPECT_EQ(stats.Cells(2, 3, 3), "\xDA");
  EXPECT_EQ(stats.Cells(2, 41, 41), "\xC2");
  EXPECT_EQ(stats.Cells(2, 78, 78), "\xBF");
  for (int row = 3; row <= 17; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(stats.Cells(row, 3, 3), "\xB3");
    EXPECT_EQ(stats.Cells(row, 41, 41), "\xB3");
    EXPECT_EQ(stats.Cells(row, 78, 78), "\xB3");
    EXPECT_EQ(stats.Foreground(row, 3), 15);
  }
  EXPECT_EQ(stats.Cells(18, 3, 3), "\xC0");
  EXPECT_EQ(stats.Cells(18, 41, 41), "\xC1");
  EXPECT_EQ(stats.Cells(18, 78, 78), "\xD9");

  // Remote calls: 10 rows less 3 mailer calls less 2 local logins.
  struct {
    int row;
    int column;
    const char* text;
  } cells[] = {
      // clang-format off
      {3, 5, "Local Console Logins   =  2"},       {3, 33, " (40%)"},
      {4, 5, "Callers at   300 baud  =  0"},       {4, 33, " (0%)"},
      {6, 5, "Callers at  2400 baud  =  2"},       {6, 33, " (40%)"},
      {7, 5, "Callers at  9600 baud  =  1"},       {7, 33, " (20%)"},
      {9, 5, "Callers at 14400 baud  =  1"},       {9, 33, " (20%)"},
      {3, 43, "Calls to Line     1    =  2"},        {3, 72, "(20%)"},
      {4, 43, "Calls to Line     2    =  3"},        {4, 72, "(30%)"},
      {5, 43, "Calls to Line     3    =  2"},        {5, 72, "(20%)"},
      {12, 5, "Now Online             =  3"},
      {14, 5, "New Users              =  1"},
      {15, 5, "Total Callers          =  10"},
      {16, 5, "Average Min. per User  =  52.50"},
      {17, 5, "ZEB/AT 1.01/GAMMA"},
      {12, 43, "Calls to Mailer   1    =  2"},      {12, 72, "(20%)"},
      {13, 43, "Calls from Mailer 1    =  1"},      {13, 72, "(10%)"},
  };
  // clang-format on
  for (const auto& c : cells) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(stats.Cells(c.row, c.column, c.column + std::string(c.text).size() - 1), c.text);
  }
  // Eight columns, the width of "Calls to", with which a row for another line would begin.
  EXPECT_EQ(stats.Cells(6, 43, 50), "        ") << "no line 4";
  // The text " (40%)" starts at column 33, so column 34 is the bracket and column 35 the first
  // digit; the two have different colours.
  EXPECT_EQ(stats.Foreground(6, 34), 4);
  EXPECT_EQ(stats.Foreground(6, 35), 2);
  EXPECT_EQ(stats.Foreground(6, 5), 10);
  EXPECT_EQ(stats.Foreground(3, 43), 11);
  EXPECT_EQ(stats.Foreground(12, 43), 9);

  zeb.Send("\r");
  EXPECT_TRUE(zeb.WaitForText(" Returning to BBS .. ", kTimeout));
  EXPECT_EQ(zeb.Wait(kTimeout), 0);
}

TEST_P(ReportScreens, PagePromptNoEndsTheDoorAtOnce) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  // An empty control list writes no ZEB.CTL, so neither history is asked for and the title changes
  // to "Today's Callers".
  ReportBbs bbs(GetParam().avatar, {});
  std::vector<yoxi::fixture::LastCallValues> calls;
  for (int i = 0; i < 30; ++i)
    calls.push_back({1, "Caller " + std::to_string(i + 1), "Town", 2400, 3, "10:00", "10:05", 0});
  // Must come before the process starts, as it puts these 30 calls in place of the fixture's own.
  yoxi::fixture::WriteLastCall(bbs.system(), calls);
  ZebProcess zeb(bbs.Options());
  const std::string question = "Continue [Y]es [N]o [R]efresh [=] Non-Stop? ";
  ASSERT_TRUE(zeb.WaitForText(question, kTimeout)) << zeb.error_output();
  const CallerScreen page = Render(zeb.received());
  // A page holds 16 list rows, 7 to 22, so caller 16 is on the last one and the question goes
  // below it.
  EXPECT_EQ(page.Cells(22, 4, 12), "Caller 16");
  EXPECT_EQ(page.Cells(23, 1, 44), question);
  EXPECT_EQ(page.Foreground(23, 1), 13);

  zeb.Send("y");
  // The second page overflows too: 14 remaining callers and three lines on line at two rows each
  // need 20 rows, more than the 16 available.
  ASSERT_TRUE(zeb.WaitForCount(question, 2, kTimeout));
  const CallerScreen second = Render(zeb.received());
  EXPECT_EQ(second.Cells(1, 12, 31), " Today's Callers to ");
  EXPECT_EQ(second.Cells(7, 1, 12), "17 Caller 17");

  zeb.Send("n");
  EXPECT_EQ(zeb.Wait(kTimeout), 0);
  // Checked after the exit, when the output is complete: N must skip the statistics as well as the
  // closing text.
  EXPECT_EQ(zeb.received().find("Returning to BBS"), std::string::npos);
  EXPECT_EQ(zeb.received().find("Statistics"), std::string::npos);
}

TEST_P(ReportScreens, MessageQuestionTakesEnterForNo) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  ReportBbs bbs(GetParam().avatar, {"MESSAGE=YES"});
  ZebProcess zeb(bbs.Options());
  const std::string question = "Do you want to send a message to other users on-line ?";
  ASSERT_TRUE(zeb.WaitForText(question, kTimeout)) << zeb.error_output();
  const CallerScreen asked = Render(zeb.received());
  EXPECT_EQ(asked.Cells(1, 12, 70), " Today's Callers to The Demo Board Using ZEB/AT 1.01/GAMMA ");
  // Four callers on rows 7 to 10, three lines on line on rows 11 to 16 and a blank row 17 put the
  // question on row 18.
  EXPECT_EQ(asked.Cells(18, 1, 54), question);
  EXPECT_EQ(asked.Foreground(18, 1), 11);
  // The x is neither of the two answers; with the Enter behind it the door must still go on to the
  // statistics.
  zeb.Send("x\r");
  // No mailer calls without the histories: the statistics follow at once, with no pause.
  ASSERT_TRUE(zeb.WaitForText("Today's Callers Statistics", kTimeout));
  // Cuts the output off at the statistics title, because the statistics page ends with the same
  // prompt and would be counted too.
  EXPECT_EQ(
      yoxi::testing::Occurrences(
          zeb.received().substr(0, zeb.received().find("Today's Callers Statistics")), kPressEnter),
      0u);
  ASSERT_TRUE(zeb.WaitForCount(kPressEnter, 1, kTimeout));
  zeb.Send("\r");
  EXPECT_EQ(zeb.Wait(kTimeout), 0);
}

TEST_P(ReportScreens, MessageQuestionYesOffersTheLinesOnLine) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  ReportBbs bbs(GetParam().avatar, {"MESSAGE=YES"});
  ZebProcess zeb(bbs.Options());
  ASSERT_TRUE(zeb.WaitForText("Do you want to send a message to other users on-line ?", kTimeout))
      << zeb.error_output();
  // A single key with no Enter: a further Enter could be taken as the answer to the line number
  // question.
  zeb.Send("y");
  ASSERT_TRUE(zeb.WaitForText("Choose a user (enter the line number): ", kTimeout));
  EXPECT_NE(zeb.received().find("Callers On-Line to"), std::string::npos);
  zeb.Send("\r");  // no line chosen: the message is given up at once
  ASSERT_TRUE(zeb.WaitForText("Today's Callers Statistics", kTimeout));
  ASSERT_TRUE(zeb.WaitForCount(kPressEnter, 1, kTimeout));
  zeb.Send("\r");
  EXPECT_EQ(zeb.Wait(kTimeout), 0);
}

TEST_P(ReportScreens, OddRecordsAreShownAsStoredAndRowsStayInPlace) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  ReportBbs bbs(GetParam().avatar, {});
  // clang-format off
  yoxi::fixture::WriteLastCall(bbs.system(), {
      {255, "Tick `a12:Tom\x0bX", "`Town", 65535, -5, "ab:cd", "9x:99", 0},
      {0, "Zero \x01Zed\x1b[2J", "Nil", 2400, 2, "10:00", "10:05", 0},
  });
  // clang-format on
  // A BBS writing the file while the door reads it: half a record at the end.
  std::string users =
      yoxi::fixture::ImageBytes(yoxi::fixture::MakeUserOn({"Line Top", 255, 65535, "Far", 0, 0}));
  // The new file replaces the three lines on line with one whole record and the first 100 bytes of
  // a copy, which the door has to leave out.
  yoxi::fixture::WriteBytes(bbs.system(), "USERON.BBS", users + users.substr(0, 100));
  ZebProcess zeb(bbs.Options());
  ASSERT_TRUE(zeb.WaitForCount(kPressEnter, 1, kTimeout)) << zeb.error_output();
  const CallerScreen list = Render(zeb.received());

  // Each control byte becomes one "?", so later columns keep their places. Sent raw, the escape
  // sequence in the second record would clear the screen and this row with it.
  EXPECT_EQ(list.Cells(7, 1, 24), "1  Tick `a12:Tom?X      ");
  EXPECT_EQ(list.Cells(7, 26, 30), "`Town");
  EXPECT_EQ(list.Cells(7, 52, 80), "65535 ab:cd 9x:99   -5   255 ");
  EXPECT_EQ(list.Foreground(7, 9), 14) << "the stored colour code is text";
  EXPECT_EQ(list.Cells(8, 1, 25), "2  Zero ?Zed?[2J         ");
  EXPECT_EQ(list.Cells(8, 77, 80), " 0  ");
  EXPECT_EQ(list.Cells(9, 1, 12), "3  Line Top ");
  EXPECT_EQ(list.Cells(9, 52, 80), "65535 User is now online 255 ");
  EXPECT_EQ(list.Cells(10, 1, 22), " - Browsing (in menu).");
  EXPECT_EQ(list.Row(11), std::string(80, ' ')) << "the half record is not shown";
  zeb.Send("\r");
  ASSERT_TRUE(zeb.WaitForCount(kPressEnter, 2, kTimeout));
  const CallerScreen stats = Render(zeb.received());
  // Two calls and one line on line. The partial record must be missing from the totals as well as
  // from the list.
  EXPECT_EQ(stats.Cells(15, 5, 31), "Total Callers          =  3");
  EXPECT_EQ(stats.Cells(12, 5, 31), "Now Online             =  1");
  zeb.Send("\r");
  EXPECT_EQ(zeb.Wait(kTimeout), 0);
}

// Runs each test above once per mode. The suffix must be unique and made of letters, digits or
// underscores, as GoogleTest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(Modes, ReportScreens,
                         ::testing::Values(Mode{"Ansi", false}, Mode{"Avatar", true}),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace zeb::testing
