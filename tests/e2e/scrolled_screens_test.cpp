// The built zeb with the status line on, so that its window (rows 1-23) is shorter than
// the caller's screen of 24 or 25 rows: after output that scrolls the window (the non-stop
// callers list, the users after it, a long node message show), the caller's terminal must
// show the sysop's window rows in the same order, at most a row or two lower (his screen
// scrolls only at its own last row). The caller's screen is judged by libvterm (ANSI) or
// by the door's own interpreter (AVATAR), the sysop's through libvterm on the console.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/report_avatar.h"
#include "tests/e2e/report_bbs.h"
#include "tests/e2e/report_screen.h"

namespace zeb::testing {
namespace {

using yoxi::testing::ZebProcess;

constexpr int kTimeout = 10000;
constexpr int kWindowRows = 23;
const std::string kPressEnter = "Press (Enter) to continue:";

struct Caller {
  const char* name;
  bool avatar;
  int rows;
};
void PrintTo(const Caller& caller, std::ostream* out) { *out << caller.name; }

// Collects until the sysop's console shows text on one of its rows.
bool ConsoleShows(ZebProcess& zeb, const std::string& text) {
  for (int waited = 0; waited < kTimeout; waited += 50) {
    const CallerScreen console = RenderAnsi(zeb.console_output());
    for (int row = 1; row <= yoxi::kScreenRows; ++row) {
      if (console.Row(row).find(text) == std::string::npos) continue;
      zeb.Receive(100);  // the rest of that redraw
      return true;
    }
    zeb.Receive(50);
  }
  return false;
}

class ScrolledScreens : public ::testing::TestWithParam<Caller> {
 protected:
  // The report's BBS with the caller's status line on and his screen length as his
  // terminal has it, 40 callers today, the sysop's console on an 80 x 25 pseudo-terminal.
  ScrolledScreens() : bbs_(GetParam().avatar, {}) {
    bbs_.ChangeCaller([](yoxi::fixture::ExitInfoValues& caller) {
      caller.status_page = 1;
      caller.screen_length = static_cast<uint16_t>(GetParam().rows);
    });
    std::vector<yoxi::fixture::LastCallValues> calls;
    for (int i = 1; i <= 40; ++i) {
      const std::string n = std::to_string(i);
      calls.push_back({1, "Caller " + n, "Town " + n, 2400, i, "10:00", "10:05", 0});
    }
    yoxi::fixture::WriteLastCall(bbs_.system(), calls);
  }

  ZebProcess::Options Options() const {
    ZebProcess::Options o = bbs_.Options();
    o.console = ZebProcess::ConsoleKind::kPty;
    return o;
  }

  CallerScreen CallersScreen(const ZebProcess& zeb) const {
    return GetParam().avatar ? RenderAvatar(zeb.received(), GetParam().rows)
                             : RenderAnsi(zeb.received(), GetParam().rows);
  }

  // Waits until the sysop's console shows text, then compares both screens: the console's
  // rows 1-23 must stand on the caller's screen in the same order, starting at his row 1,
  // 2 or 3 (no lower than his screen allows).
  void ExpectTheSysopsRows(ZebProcess& zeb, const std::string& text) {
    ASSERT_TRUE(ConsoleShows(zeb, text)) << zeb.error_output();
    const CallerScreen sysop = RenderAnsi(zeb.console_output());
    const CallerScreen caller = CallersScreen(zeb);
    auto text_of = [](const CallerScreen& screen, int row) {
      std::string line = screen.Row(row);
      for (char& c : line) {
        if (static_cast<unsigned char>(c) >= 128) c = '?';  // line drawing, as either shows it
      }
      return line;
    };
    std::string both;
    for (int row = 1; row <= yoxi::kScreenRows; ++row) {
      both += "sysop  |" + text_of(sysop, row) + "|\ncaller |" + text_of(caller, row) + "|\n";
    }
    bool found = false;
    for (int lower = 0; lower <= GetParam().rows - kWindowRows && !found; ++lower) {
      found = true;
      for (int row = 1; row <= kWindowRows && found; ++row) {
        found = text_of(sysop, row) == text_of(caller, row + lower);
      }
    }
    EXPECT_TRUE(found) << both;
  }

  ReportBbs bbs_;
};

TEST_P(ScrolledScreens, NonStopListAndTheUsersAfterIt) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  ZebProcess zeb(Options());
  const std::string question = "Continue [Y]es [N]o [R]efresh [=] Non-Stop? ";
  ASSERT_TRUE(zeb.WaitForText(question, kTimeout)) << zeb.error_output();
  ExpectTheSysopsRows(zeb, question);

  zeb.Send("=");
  ASSERT_TRUE(zeb.WaitForText(kPressEnter, kTimeout)) << zeb.error_output();
  ExpectTheSysopsRows(zeb, kPressEnter);
  // The sysop's window ends with the last callers and the users on line, in order.
  const CallerScreen sysop = RenderAnsi(zeb.console_output());
  EXPECT_EQ(sysop.Cells(1, 1, 15), "26 Caller 26   ");
  EXPECT_EQ(sysop.Cells(15, 1, 15), "40 Caller 40   ");
  EXPECT_EQ(sysop.Cells(15, 26, 32), "Town 40");
  EXPECT_EQ(sysop.Cells(16, 1, 15), "41 John Caller ");
  EXPECT_EQ(sysop.Cells(17, 1, 22), " - Browsing (in menu).");
  EXPECT_EQ(sysop.Cells(20, 1, 15), "43 Quiet Quinn ");
  EXPECT_EQ(sysop.Cells(23, 1, 26), kPressEnter);

  zeb.Send("\r");
  ASSERT_TRUE(zeb.WaitForCount(kPressEnter, 2, kTimeout));
  zeb.Send("\r");
  EXPECT_EQ(zeb.Wait(kTimeout), 0);
}

TEST_P(ScrolledScreens, LongNodeMessageShow) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  // 30 lines from another line's sysop, each written from column 40 and then column 1.
  std::string notes;
  for (int i = 1; i <= 30; ++i) {
    const std::string n = std::to_string(i);
    notes += "`x40:column 40, note " + n + "`x1:Note " + n + "\r\n";
  }
  notes += "End of notes\x01\r\n";
  yoxi::fixture::WriteBytes(bbs_.system(), "NODE1.RA", notes);
  ZebProcess zeb(Options());
  ASSERT_TRUE(zeb.WaitForText("End of notes", kTimeout)) << zeb.error_output();
  ExpectTheSysopsRows(zeb, "End of notes");
  zeb.Send("\r");
  const std::string question = "Continue [Y]es [N]o [R]efresh [=] Non-Stop? ";
  ASSERT_TRUE(zeb.WaitForText(question, kTimeout)) << zeb.error_output();
  zeb.Send("n");
  EXPECT_EQ(zeb.Wait(kTimeout), 0);
}

INSTANTIATE_TEST_SUITE_P(Callers, ScrolledScreens,
                         ::testing::Values(Caller{"Ansi24", false, 24}, Caller{"Ansi25", false, 25},
                                           Caller{"Avatar24", true, 24},
                                           Caller{"Avatar25", true, 25}),
                         [](const ::testing::TestParamInfo<Caller>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace zeb::testing
