// The built zeb with --charset=auto on a socket pair, the test playing the caller's
// terminal: it answers the door's cursor-position request as its terminal would, and the
// rest of the call must reach that terminal in its own character set. The UTF-8 terminal
// is libvterm; the code page 437 terminal is the door's own interpreter, which shows each
// byte as one PC character.
#include <gtest/gtest.h>

#include <string>

#include "door/door.h"
#include "tests/e2e/report_bbs.h"
#include "tests/e2e/report_screen.h"
#include "tests/support/fake_door.h"

namespace zeb::testing {
namespace {

using yoxi::testing::ZebProcess;

constexpr int kTimeout = 10000;
const std::string kRequest = "\x1b[6n";
const std::string kPressEnter = "Press (Enter) to continue:";

enum class Terminal { kUtf8, kCp437, kSilent };

// A code page 437 terminal (the door's interpreter, nothing sent on) after bytes: its
// screen and its cursor column.
struct Cp437Terminal {
  explicit Cp437Terminal(const std::string& bytes)
      : judge(
            yoxi::testing::MakeOutputDoor(host.platform(), yoxi::testing::CallerTerminal::kAnsi)) {
    judge.door->session.LocalOnly = true;
    judge.door->session.TickCodesEnabled = false;
    judge.door->output.Write(bytes);
  }
  CallerScreen Screen() const { return CallerScreen{judge.door->screen.video}; }
  int Column() const { return judge.door->screen.WhereX(); }

  yoxi::testing::FakeHost host;
  yoxi::testing::OutputDoor judge;
};

TEST(CallerCharset, AutoAsksTheTerminalAndSpeaksItsCharacterSet) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  struct {
    const char* name;
    Terminal terminal;
    bool utf8;  // what the door must send afterwards
  } cases[] = {
      {"UTF-8 terminal", Terminal::kUtf8, true},
      {"code page 437 terminal", Terminal::kCp437, false},
      {"no answer", Terminal::kSilent, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReportBbs bbs(false, {});
    ZebProcess::Options options = bbs.Options();
    options.args = {"--charset=auto"};
    ZebProcess zeb(options);
    ASSERT_TRUE(zeb.WaitForText(kRequest, kTimeout)) << zeb.error_output();
    const std::string asked = zeb.received();
    if (c.terminal == Terminal::kUtf8) {
      yoxi::testing::VtermJudge terminal;
      terminal.FeedUtf8(asked);
      zeb.Send("\x1b[" + std::to_string(terminal.CursorRow()) + ";" +
               std::to_string(terminal.CursorColumn()) + "R");
    } else if (c.terminal == Terminal::kCp437) {
      zeb.Send("\x1b[1;" + std::to_string(Cp437Terminal(asked).Column()) + "R");
    }
    ASSERT_TRUE(zeb.WaitForText(kPressEnter, kTimeout)) << zeb.error_output();
    const std::string after = zeb.received().substr(asked.size());
    // The list's ruler of 80 line-drawing characters, in the terminal's form.
    EXPECT_EQ(after.find(std::string(3, '\xC4')) != std::string::npos, !c.utf8);
    EXPECT_EQ(after.find("\xE2\x94\x80\xE2\x94\x80") != std::string::npos, c.utf8);
    const CallerScreen screen =
        c.utf8 ? RenderAnsi(zeb.received()) : Cp437Terminal(zeb.received()).Screen();
    EXPECT_EQ(screen.Cells(6, 1, 80), std::string(80, '\xC4'));
    EXPECT_EQ(screen.Cells(1, 12, 31), " Today's Callers to ");
    zeb.Send("\r");
    ASSERT_TRUE(zeb.WaitForCount(kPressEnter, 2, kTimeout));
    zeb.Send("\r");
    EXPECT_EQ(zeb.Wait(kTimeout), 0);
  }
}

TEST(CallerCharset, APlainTerminalIsNotAsked) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  ReportBbs bbs(false, {});
  bbs.ChangeCaller([](yoxi::fixture::ExitInfoValues& caller) { caller.ansi = false; });
  ZebProcess::Options options = bbs.Options();
  options.args = {"--charset=auto"};
  ZebProcess zeb(options);
  EXPECT_EQ(zeb.Wait(kTimeout), 0);
  EXPECT_NE(zeb.received().find("This door requires ANSI or AVATAR!"), std::string::npos);
  EXPECT_EQ(zeb.received().find(kRequest), std::string::npos);
}

}  // namespace
}  // namespace zeb::testing
