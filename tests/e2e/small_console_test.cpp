// The built zeb with the sysop's console on a pseudo-terminal of the common 80 x 24: the
// door's whole window (rows 1-23, titles included) stays in view with the status line
// folded into row 24, F-keys still switch its pages (a page's key again shows its second
// row), and a resize of the window is
// followed at once: at 80 x 25 the two status rows come back, below 80 columns the status
// line says how many columns there are. The console is judged by libvterm.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/report_bbs.h"
#include "tests/e2e/report_screen.h"

namespace zeb::testing {
namespace {

using yoxi::testing::ZebProcess;

constexpr int kTimeout = 10000;
const std::string kPressEnter = "Press (Enter) to continue:";

// Collects until the console, drawn afresh from the byte at from on a terminal of rows,
// shows text at row and column; gives that screen.
bool ConsoleShows(ZebProcess& zeb, size_t from, int rows, int row, int column,
                  const std::string& text, CallerScreen* screen) {
  for (int waited = 0; waited < kTimeout; waited += 50) {
    *screen = RenderAnsi(zeb.console_output().substr(from), rows);
    if (screen->Cells(row, column, column + static_cast<int>(text.size()) - 1) == text) {
      zeb.Receive(100);  // the rest of that redraw
      *screen = RenderAnsi(zeb.console_output().substr(from), rows);
      return true;
    }
    zeb.Receive(50);
  }
  return false;
}

TEST(SmallConsole, ShowsTheWholeWindowAndFoldsTheStatusLine) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  ReportBbs bbs(false);
  bbs.ChangeCaller([](yoxi::fixture::ExitInfoValues& caller) { caller.status_page = 1; });
  yoxi::fixture::WritePageStat(bbs.system(), "2");  // paging off, whatever the hour
  ZebProcess::Options options = bbs.Options();
  options.console = ZebProcess::ConsoleKind::kPty;
  options.console_rows = 24;
  ZebProcess zeb(options);
  ASSERT_TRUE(zeb.WaitForText(kPressEnter, kTimeout)) << zeb.error_output();

  CallerScreen console;
  ASSERT_TRUE(ConsoleShows(zeb, 0, 24, 21, 1, kPressEnter, &console)) << GoldenText(console.cells);
  const CallerScreen caller = RenderAnsi(zeb.received());
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(console.Row(row), caller.Row(row)) << "row " << row;
  }
  EXPECT_EQ(console.Cells(1, 11, 30), " Today Activities of");
  EXPECT_EQ(console.Row(24),
            "John Caller               [Line: 1] Sec: 20   Time: 60 mins    [PAGE OFF]       ");

  zeb.SendConsole("\x1bOQ");  // F2: the caller's phones, calls and age
  ASSERT_TRUE(ConsoleShows(zeb, 0, 24, 24, 1, "Voice#: ", &console)) << console.Row(24);
  zeb.SendConsole("\x1bOQ");  // F2 again: the page's second row
  ASSERT_TRUE(ConsoleShows(zeb, 0, 24, 24, 1, "Data #: ", &console)) << console.Row(24);
  EXPECT_EQ(console.Cells(24, 23, 39), "Times Called : 12");
  EXPECT_EQ(console.Cells(1, 11, 30), " Today Activities of");

  size_t from = zeb.console_output().size();
  zeb.ResizeConsole(80, 25);
  ASSERT_TRUE(ConsoleShows(zeb, from, 25, 24, 1, "Voice#: ", &console)) << console.Row(24);
  EXPECT_EQ(console.Cells(25, 1, 8), "Data #: ");
  EXPECT_EQ(console.Cells(1, 11, 30), " Today Activities of");

  from = zeb.console_output().size();
  zeb.ResizeConsole(70, 24);
  zeb.SendConsole("\x1bOP");  // F1 again
  ASSERT_TRUE(ConsoleShows(zeb, from, 24, 24, 62, "[70 cols]", &console)) << console.Row(24);
  EXPECT_EQ(console.Cells(24, 1, 26), "John Caller               ");
  EXPECT_EQ(console.Cells(24, 47, 59), "Time: 60 mins");
  EXPECT_EQ(console.Cells(1, 11, 30), " Today Activities of");

  zeb.Send("\r");
  ASSERT_TRUE(zeb.WaitForCount(kPressEnter, 2, kTimeout));
  zeb.Send("\r");
  EXPECT_EQ(zeb.Wait(kTimeout), 0) << zeb.error_output();
}

// The door started in the sysop's own terminal window sleeps at its prompt until something
// is due; a resize of that window wakes it, and the screen is drawn again to the new size
// at once, each time.
TEST(SmallConsole, TheDoorsOwnWindowResizedWhileItWaitsIsRedrawn) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  ReportBbs bbs(false);
  bbs.ChangeCaller([](yoxi::fixture::ExitInfoValues& caller) { caller.status_page = 1; });
  yoxi::fixture::WritePageStat(bbs.system(), "2");
  ZebProcess::Options options = bbs.Options();
  options.console = ZebProcess::ConsoleKind::kOwnPty;
  ZebProcess zeb(options);
  ASSERT_TRUE(zeb.WaitForText(kPressEnter, kTimeout)) << zeb.error_output();
  zeb.Receive(300);  // the door is asleep at the prompt

  struct {
    int columns;
    int text_column;
    std::string text;  // on the folded status row
  } resizes[] = {
      {80, 1, "John Caller               [Line: 1] Sec: 20   Time: 60 mins    [PAGE OFF]       "},
      {70, 62, "[70 cols]"},
  };
  for (const auto& r : resizes) {
    SCOPED_TRACE(r.columns);
    const size_t from = zeb.console_output().size();
    zeb.ResizeConsole(r.columns, 24);
    CallerScreen console;
    ASSERT_TRUE(ConsoleShows(zeb, from, 24, 24, r.text_column, r.text, &console))
        << console.Row(24);
    EXPECT_EQ(console.Cells(1, 11, 30), " Today Activities of");
  }

  zeb.Send("\r");
  ASSERT_TRUE(zeb.WaitForCount(kPressEnter, 2, kTimeout));
  zeb.Send("\r");
  EXPECT_EQ(zeb.Wait(kTimeout), 0) << zeb.error_output();
}

// The sysop's prompts on the status line (Alt-S, Alt-O) take the folded row while they
// wait, and the page comes back after them.
TEST(SmallConsole, TheSysopsPromptsShowInTheFoldedRow) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  ReportBbs bbs(false);
  bbs.ChangeCaller([](yoxi::fixture::ExitInfoValues& caller) { caller.status_page = 1; });
  yoxi::fixture::WritePageStat(bbs.system(), "2");
  ZebProcess::Options options = bbs.Options();
  options.console = ZebProcess::ConsoleKind::kPty;
  options.console_rows = 24;
  ZebProcess zeb(options);
  ASSERT_TRUE(zeb.WaitForText(kPressEnter, kTimeout)) << zeb.error_output();

  struct Case {
    std::string keys;
    std::string prompt;
    std::string answer;
    std::string after;  // page 1 as the answer left it
  };
  const Case cases[] = {
      {"\x1bs", "Enter new security: 20_", "5", "Enter new security: 5_"},
      {"\x1bo", "Paging options: Paging Hours/Off/oN. (H/O/N)", "", ""},
  };
  CallerScreen console;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    zeb.SendConsole(c.keys);
    ASSERT_TRUE(ConsoleShows(zeb, 0, 24, 24, 1, c.prompt, &console)) << console.Row(24);
    EXPECT_EQ(console.Cells(1, 11, 30), " Today Activities of");
    if (!c.answer.empty()) {
      zeb.SendConsole(c.answer);
      ASSERT_TRUE(ConsoleShows(zeb, 0, 24, 24, 1, c.after, &console)) << console.Row(24);
    }
    zeb.SendConsole("\x1b");  // Esc: nothing changed
    ASSERT_TRUE(ConsoleShows(zeb, 0, 24, 24, 1, "John Caller ", &console)) << console.Row(24);
    EXPECT_EQ(console.Cells(24, 37, 44), "Sec: 20 ");
  }

  zeb.Send("\r");
  ASSERT_TRUE(zeb.WaitForCount(kPressEnter, 2, kTimeout));
  zeb.Send("\r");
  EXPECT_EQ(zeb.Wait(kTimeout), 0) << zeb.error_output();
}

}  // namespace
}  // namespace zeb::testing
