// The built zeb with the caller on a socket and the sysop's console on a pseudo-terminal:
// the caller's cursor keys edit a node message, the sysop's F-keys switch the status
// pages (read back through libvterm at their columns), the sysop's hotkeys change the
// call and the changes reach EXITINFO.BBS.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/keys_bbs.h"

namespace yoxi::testing {
namespace {

constexpr int kTimeout = 10000;

// The statistics screen is shown and the door waits at its "Press (Enter)".
bool WaitForLastPrompt(ZebProcess& door) {
  if (!door.WaitForText("- Ombrel", kTimeout)) return false;
  for (int waited = 0; waited < kTimeout; waited += 50) {
    const std::string& got = door.received();
    if (got.find(kPressEnter, got.find("- Ombrel")) != std::string::npos) return true;
    door.Receive(50);
  }
  return false;
}

TEST(KeysEndToEnd, CallersCursorKeysEditTheMessage) {
  KeysBbs::Setup setup;
  setup.message_offer = true;
  KeysBbs bbs(setup);
  ZebProcess door(bbs.Run());
  ASSERT_TRUE(door.WaitForText("Do you want to send a message", kTimeout)) << door.received();
  door.Send("y");
  ASSERT_TRUE(door.WaitForText("Choose a user", kTimeout)) << door.received();
  door.Send("2\r");
  ASSERT_TRUE(door.WaitForText("Message to", kTimeout)) << door.received();
  // "Xhellox", Left and DEL take the last x, Home and DEL the first.
  door.Send("Xhellox\x1b[D\x7f\x1b[H\x7f\r");
  ASSERT_TRUE(WaitForLastPrompt(door)) << door.received();
  const std::string messages = bbs.Sys("NODE2.RA");
  EXPECT_NE(messages.find("hello"), std::string::npos) << messages;
  EXPECT_EQ(messages.find("Xhello"), std::string::npos) << messages;
  EXPECT_EQ(messages.find("hellox"), std::string::npos) << messages;
  door.Send("\r");
  EXPECT_EQ(door.Wait(kTimeout), 0);
}

// The console's rows 24 and 25 once they show what is expected of them.
bool ConsoleShows(ZebProcess& door, int row, int column, const std::string& text,
                  std::vector<std::string>* rows) {
  for (int waited = 0; waited < kTimeout; waited += 50) {
    door.Receive(50);
    *rows = ConsoleRows(door.console_output());
    if ((*rows)[static_cast<size_t>(row - 1)].compare(static_cast<size_t>(column - 1), text.size(),
                                                      text) == 0) {
      return true;
    }
  }
  return false;
}

TEST(KeysEndToEnd, SysopsKeysSwitchPagesAndChangeTheCall) {
  KeysBbs bbs(KeysBbs::Setup{});
  ZebProcess door(bbs.Run(ZebProcess::LinkKind::kSocket, ZebProcess::ConsoleKind::kPty));
  ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();

  struct {
    const char* keys;  // as an xterm sends them
    int row;
    int column;
    std::string text;
  } steps[] = {
      {"\x1b[11~", 24, 1, "John Caller from Springfield at 2400 bps"},  // F1
      {"", 24, 59, "[PAGE ON]"},
      {"", 24, 70, "[Line: 1]"},
      {"", 25, 1, "Security: 20    Time: 60 mins"},
      {"", 25, 44, "[ANSI]"},
      {"", 25, 70, "[F9]=Help"},
      {"\x1bOQ", 24, 1, "Voice#: "},  // F2
      {"", 25, 23, "Times Called : 12"},
      {"\x1b[20~", 24, 1, "ALT: [C]hat [E]dit [J]Dos shell"},  // F9
      {"\x1b[21~", 24, 1, std::string(80, ' ')},               // F10
      {"", 25, 1, std::string(80, ' ')},
      {"\x1bOP", 24, 1, "John Caller from Springfield"},  // F1 again
      {"\x1bn", 25, 39, "[SN]"},                          // Alt-N
      {"\x1b[A", 25, 23, "61 mins"},                      // Up: a minute more
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.text);
    door.SendConsole(step.keys);
    std::vector<std::string> rows;
    EXPECT_TRUE(ConsoleShows(door, step.row, step.column, step.text, &rows))
        << "row 24: " << rows[23] << "\nrow 25: " << rows[24];
  }
  // Past the statistics to the last "Press (Enter)" and back to the BBS.
  door.Send("\r");
  ASSERT_TRUE(WaitForLastPrompt(door)) << door.received();
  door.Send("\r");
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
  // None of the sysop's keys reached the caller's screen.
  EXPECT_EQ(door.received().find("[SN]"), std::string::npos);

  const ExitInfoRecord back = bbs.ExitInfo();
  EXPECT_EQ(back.Get(exitinfo::MinutesLeft), 61);
  EXPECT_TRUE(back.Get(exitinfo::SysopNext));
  EXPECT_EQ(back.Get(exitinfo::StatusPage), 1);
}

}  // namespace
}  // namespace yoxi::testing
