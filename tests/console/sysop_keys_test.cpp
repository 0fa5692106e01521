// The sysop's hotkeys through the idle loop: the dispatch rules, the stop keys around
// an action, and the actions that need no screen of their own.
#include <gtest/gtest.h>

#include <string>

#include "door/term/text.h"
#include "tests/console/console_door.h"

namespace yoxi::testing {
namespace {

constexpr uint8_t kAltQ = 16, kAltO = 24, kAltS = 31, kAltG = 34, kAltH = 35, kAltL = 38,
                  kAltN = 49, kF2 = 60, kF8 = 66, kUp = 72, kDown = 80;

class SysopKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bbs.caller.security = 20;
    bbs.caller.minutes_left = 30;
    bbs.caller.status_page = 1;
    door = &bbs.Start();
  }
  // The sysop presses an extended key (and then the keys) and the idle loop runs once.
  void Hotkey(uint8_t scan, std::string_view then = {}) {
    bbs.console.PressExtended(scan);
    bbs.console.Press(then);
    door->keys.KeyWaiting();
  }
  int Page() { return door->session.ExitInfo.Get(exitinfo::StatusPage); }
  uint16_t Security() { return door->session.User().Get(user::Security); }

  ConsoleDoor bbs;
  Door* door = nullptr;
};

TEST_F(SysopKeysTest, ActionRunsWithoutStopKeysAndWithoutNesting) {
  std::string stop_keys_inside = "unset";
  bool idle_inside = true;
  door->hotkeys.Actions[100] = [&] {
    stop_keys_inside = door->output.StopKeys.Keys();
    idle_inside = door->session.HotkeyIdle;
    // A second hotkey inside the first reaches the keys as an ordinary extended key.
    bbs.console.PressExtended(101);
    door->keys.KeyWaiting();
  };
  int nested_runs = 0;
  door->hotkeys.Actions[101] = [&] { ++nested_runs; };
  door->output.StopKeys = "\x03Ss";

  Hotkey(100);
  EXPECT_EQ(stop_keys_inside, "");
  EXPECT_FALSE(idle_inside);
  EXPECT_EQ(nested_runs, 0);
  EXPECT_EQ(door->keys.LocalKeys.str(), std::string("\0\x65", 2));
  EXPECT_EQ(door->output.StopKeys, "\x03Ss");
  EXPECT_TRUE(door->session.HotkeyIdle);
}

TEST_F(SysopKeysTest, StopKeysComeBackWhenTheActionEndsTheDoor) {
  door->output.StopKeys = "\x03";
  EXPECT_THROW(Hotkey(kAltQ), DoorExit);
  EXPECT_EQ(door->output.StopKeys, "\x03");
  EXPECT_TRUE(door->session.HotkeyIdle);
}

TEST_F(SysopKeysTest, KeysWithoutActionsAndFunctionKeys) {
  struct {
    uint8_t scan;
    bool suspended;
    std::string queued;
    int page;
  } cases[] = {
      {kF2, false, "", 2},
      {kF2, true, "", 1},                        // ignored completely
      {kF8, false, "", 8},                       // a page, never a key
      {45, false, std::string("\0\x2d", 2), 1},  // Alt-X: no action, an ordinary key
      {120, false, std::string("\0\x78", 2), 1},
      {200, false, std::string("\0\xc8", 2), 1},  // beyond the table
      {kAltS, true, "", 1},                       // no prompts while the editor runs
      {kAltO, true, "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.scan));
    door->status.Show(1, StatusLine::Redraw::kAlways);
    door->keys.LocalKeys.clear();
    door->session.HotkeysSuspended = c.suspended;
    Hotkey(c.scan);
    EXPECT_EQ(door->keys.LocalKeys.str(), c.queued);
    EXPECT_EQ(Page(), c.page);
    if (c.page == 1) {
      EXPECT_EQ(bbs.Row(24).substr(0, 11), "John Caller");
    }
    EXPECT_EQ(Security(), 20);
  }
}

TEST_F(SysopKeysTest, NewSecurityLevel) {
  struct {
    std::string keys;
    uint16_t security;
  } cases[] = {
      {"50\r", 50},       // the first digit replaces the old level
      {"\b\r", 2},        // Backspace first: the old level divided by ten
      {"\x1b", 20},       // Esc keeps it
      {"65001\r", 6500},  // a digit that would pass 65000 is ignored
      {"x7a\r", 7},       // other keys are ignored
      {"12\b3\r", 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    door->session.User().Set(user::Security, uint16_t{20});
    Hotkey(kAltS, c.keys);
    EXPECT_EQ(Security(), c.security);
    EXPECT_EQ(bbs.Row(25).substr(0, 15), "Security: " + PadRight(std::to_string(c.security), 5));
    EXPECT_TRUE(door->keys.LocalKeys.empty());
  }
}

TEST_F(SysopKeysTest, PagingOptionsWritePageStat) {
  struct {
    char key;
    const char* pagestat;
    const char* shown;
  } cases[] = {
      {'n', "3\r\n", "[PAGE ON] "}, {'O', "2\r\n", "[PAGE OFF]"}, {'h', "1\r\n", "[PAGE ON] "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Hotkey(kAltO, std::string("x") + c.key);
    EXPECT_EQ(bbs.dir.Read("PageStat.RA"), c.pagestat);
    EXPECT_EQ(bbs.Row(24).substr(58, 10), c.shown);  // noon: within the paging hours
  }
  Hotkey(kAltO, "\x1b");
  EXPECT_EQ(bbs.dir.Read("PageStat.RA"), "1\r\n");
}

TEST_F(SysopKeysTest, PromptsGiveTheWindowsLastRowsBackWithoutAStatusLine) {
  // Page 10: rows 24 and 25 are the door's; the prompts borrow them and put them back.
  struct {
    uint8_t scan;
    const char* keys;
  } cases[] = {{kAltS, "\x1b"}, {kAltS, "50\r"}, {kAltO, "n"}, {kAltO, "\x1b"}};
  door->status.Show(StatusLine::kNoStatusLine, StatusLine::Redraw::kAlways);
  door->output.Write("`g1,24:the door's row 24`g1,25:and its row 25");
  const std::string row24 = bbs.Row(24), row25 = bbs.Row(25);
  ASSERT_EQ(row24.substr(0, 17), "the door's row 24");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Hotkey(c.scan, c.keys);
    EXPECT_EQ(bbs.Row(24), row24);
    EXPECT_EQ(bbs.Row(25), row25);
    EXPECT_EQ(Page(), StatusLine::kNoStatusLine);
  }
  EXPECT_EQ(Security(), 50);
}

TEST_F(SysopKeysTest, SysopNextTogglesAndShows) {
  Hotkey(kAltN);
  EXPECT_TRUE(door->session.ExitInfo.Get(exitinfo::SysopNext));
  EXPECT_EQ(bbs.Row(25).substr(38, 4), "[SN]");
  Hotkey(kAltN);
  EXPECT_FALSE(door->session.ExitInfo.Get(exitinfo::SysopNext));
  EXPECT_EQ(bbs.Row(25).substr(38, 4), "    ");
}

TEST_F(SysopKeysTest, CursorKeysChangeTheTime) {
  door->status.Show(4, StatusLine::Redraw::kIfChanged);
  Hotkey(kUp);
  EXPECT_EQ(bbs.MinutesLeft(), 31);
  EXPECT_EQ(Page(), 1);
  Hotkey(kDown);
  EXPECT_EQ(bbs.MinutesLeft(), 30);
  EXPECT_EQ(door->watch.MinuteTicks, 0);

  // With hotkeys suspended the time still changes, without a redraw.
  door->session.HotkeysSuspended = true;
  door->status.Show(4, StatusLine::Redraw::kIfChanged);
  Hotkey(kUp);
  EXPECT_EQ(bbs.MinutesLeft(), 31);
  EXPECT_EQ(Page(), 4);

  // The last minute taken ends the door.
  door->session.ExitInfo.Set(exitinfo::MinutesLeft, uint16_t{1});
  EXPECT_THROW(Hotkey(kDown), DoorExit);
  EXPECT_NE(bbs.link()->sent().find("Sorry, daily time limit exceeded"), std::string::npos);
}

TEST_F(SysopKeysTest, HangUpDropsTheLineAndTheWatchEndsTheDoor) {
  Hotkey(kAltH);
  EXPECT_FALSE(bbs.link()->Carrier());
  EXPECT_THROW(door->keys.KeyWaiting(), DoorExit);
  EXPECT_NE(bbs.Log().find("Carrier lost."), std::string::npos);
}

TEST(SysopKeys, HangUpInALocalSessionEndsAtOnce) {
  ConsoleDoor bbs;
  bbs.caller.speed = 0;
  Door& door = bbs.Start();
  bbs.console.PressExtended(kAltH);
  EXPECT_THROW(door.keys.KeyWaiting(), DoorExit);
}

TEST_F(SysopKeysTest, LockOutShowsTheNoticeAndTakesEverything) {
  door->output.StopKeys = "\x03";
  EXPECT_THROW(Hotkey(kAltL), DoorExit);
  EXPECT_EQ(Security(), 0);
  EXPECT_EQ(bbs.MinutesLeft(), 0);
  EXPECT_EQ(bbs.MinutesUsed(), 30);
  EXPECT_NE(bbs.link()->sent().find(
                "Sorry, but your access to this system has been suspended by the sysop."),
            std::string::npos);
  EXPECT_NE(bbs.Log().find("User disconnected after lockout message."), std::string::npos);
  EXPECT_FALSE(bbs.link()->Carrier());
}

TEST_F(SysopKeysTest, LockOutShowsTheSysopsOwnLockOutFile) {
  bbs.dir.Write("lockout.asc", "Go away and stay away.\r\n");
  EXPECT_THROW(Hotkey(kAltL), DoorExit);
  const std::string& sent = bbs.link()->sent();
  EXPECT_NE(sent.find("Go away and stay away."), std::string::npos) << sent;
  EXPECT_EQ(sent.find("Sorry, but your access"), std::string::npos) << sent;
  EXPECT_EQ(Security(), 0);
  EXPECT_NE(bbs.Log().find("User disconnected after lockout message."), std::string::npos);
}

TEST_F(SysopKeysTest, LineNoiseSendsFiftyOneCharactersTheOutputDoesNotInterpret) {
  const int flushes = bbs.link()->flushes();
  Hotkey(kAltG);
  const std::string sent = bbs.link()->TakeSent();
  EXPECT_GE(bbs.link()->flushes() - flushes, 51);  // each character sent at once
  for (char ch : std::string("\x01\x06\x0b\x0c\x11\x13\x16\x17\x19\x1a`")) {
    EXPECT_EQ(sent.find(ch), std::string::npos) << static_cast<int>(ch);
  }
}

}  // namespace
}  // namespace yoxi::testing
