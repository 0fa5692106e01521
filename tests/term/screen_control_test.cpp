// Screen control through a door on the fakes: the bytes the caller receives for colour
// changes, moves and clears, and what the local screen does meanwhile.
#include <gtest/gtest.h>

#include "platform/failure.h"
#include "tests/term/term_door.h"

namespace yoxi::testing {
namespace {

TEST(UpdateColour, ShortestSequenceWithTheResetRule) {
  struct {
    uint8_t from, to;
    std::string ansi;
  } cases[] = {
      {7, 14, "\x1b[1;33m"},
      {14, 7, "\x1b[0m"},
      {7, 31, "\x1b[1;44m"},
      {31, 156, "\x1b[5;31m"},
      {159, 23, "\x1b[0;44m"},
      {7, 3, "\x1b[36m"},
      {7, 7, ""},
      {0x8F, 0x0F, "\x1b[0;1m"},
  };
  for (const auto& c : cases) {
    TermDoor ansi(Terminal::kAnsi);
    ansi.control().RemoteAttr = ansi.control().CurrentAttr = c.from;
    ansi.control().CurrentAttr = c.to;
    ansi.control().UpdateColour();
    EXPECT_EQ(ansi.Sent(), c.ansi) << int(c.from) << " -> " << int(c.to);
    EXPECT_EQ(ansi.control().RemoteAttr, c.to);

    TermDoor avatar(Terminal::kAvatar);
    avatar.control().RemoteAttr = c.from;
    avatar.control().CurrentAttr = c.to;
    avatar.control().UpdateColour();
    std::string code;
    if (c.from != c.to) {
      code = std::string("\x16\x01") + static_cast<char>(c.to & 0x7F);
      if (c.to & 0x80) code += "\x16\x02";
    }
    EXPECT_EQ(avatar.Sent(), code) << int(c.from) << " -> " << int(c.to);
  }
}

TEST(UpdateColour, PlainTerminalKeepsItsColourAndSameColourSendsOnce) {
  TermDoor plain(Terminal::kPlain);
  plain.control().SetForeground(14);
  plain.control().UpdateColour();
  EXPECT_EQ(plain.Sent(), "");
  EXPECT_EQ(plain.control().CurrentAttr, 14);
  EXPECT_EQ(plain.control().RemoteAttr, 7);

  TermDoor ansi(Terminal::kAnsi);
  ansi.control().SetForeground(14);
  ansi.control().SetForeground(14);
  EXPECT_EQ(ansi.Sent(), "\x1b[1;33m");
  ansi.control().SetForeground(20);  // blue with blink
  EXPECT_EQ(ansi.control().CurrentAttr, 0x84);
  ansi.control().SetBackground(9);
  EXPECT_EQ(ansi.control().CurrentAttr, 0x94);
}

TEST(MoveCursor, ShortestForm) {
  struct {
    Terminal terminal;
    int from_x, from_y, x, y;
    std::string sent;
    int end_x, end_y;
    // clang-format off
  } cases[] = {
      {Terminal::kAnsi, 10, 5, 10, 4, "\x1b[1A", 10, 4},
      {Terminal::kAnsi, 10, 5, 1, 5, "\x1b[5H", 1, 5},
      {Terminal::kAnsi, 10, 5, 1, 1, "\x1b[H", 1, 1},
      {Terminal::kAnsi, 70, 20, 1, 1, "\x1b[H", 1, 1},
      {Terminal::kAnsi, 10, 5, 30, 1, "\x1b[;30H", 30, 1},
      {Terminal::kAnsi, 10, 5, 40, 12, "\x1b[12;40H", 40, 12},
      {Terminal::kAnsi, 10, 5, 13, 5, "\x1b[3C", 13, 5},
      {Terminal::kAnsi, 10, 5, 10, 5, "", 10, 5},
      {Terminal::kAnsi, 10, 5, 99, 99, "\x1b[25;80H", 80, 25},
      {Terminal::kAnsi, 10, 5, 0, 5, "", 10, 5},  // no column 0 on either screen
      {Terminal::kAvatar, 10, 5, 10, 0, "", 10, 5},
      {Terminal::kAvatar, 10, 5, 11, 5, "\x16\x06", 11, 5},
      {Terminal::kAvatar, 10, 5, 9, 5, "\x16\x05", 9, 5},
      {Terminal::kAvatar, 10, 5, 10, 6, "\x16\x04", 10, 6},
      {Terminal::kAvatar, 10, 5, 10, 4, "\x16\x03", 10, 4},
      {Terminal::kAvatar, 10, 5, 40, 12, std::string("\x16\x08\x0c\x28", 4), 40, 12},
      {Terminal::kPlain, 1, 3, 5, 2, "    ", 5, 3},
      {Terminal::kPlain, 6, 3, 2, 5, "\r\n\r\n ", 2, 5},
      {Terminal::kPlain, 6, 3, 3, 3, "\b\b\b", 3, 3},
  };
  // clang-format on
  for (const auto& c : cases) {
    TermDoor t(c.terminal);
    t.Place(c.from_x, c.from_y);
    t.control().MoveCursor(c.x, c.y);
    const std::string what =
        std::string(Name(c.terminal)) + " to " + std::to_string(c.x) + "," + std::to_string(c.y);
    EXPECT_EQ(t.Sent(), c.sent) << what;
    EXPECT_EQ(t.control().WhereX(), c.end_x) << what;
    EXPECT_EQ(t.control().WhereY(), c.end_y) << what;
  }
}

TEST(MoveCursor, StatusLineKeepsTheCursorAboveRow24AndInactiveMovesStayLocal) {
  TermDoor t(Terminal::kAnsi, /*status_line=*/true);
  t.control().MoveCursor(5, 24);
  EXPECT_EQ(t.Sent(), "\x1b[23;5H");
  EXPECT_EQ(t.control().WhereY(), 23);

  t.door->session.RemoteOutputSuspended = true;
  t.control().MoveCursor(7, 2);
  EXPECT_EQ(t.control().WhereX(), 7);
  t.door->session.RemoteOutputSuspended = false;
  EXPECT_EQ(t.Sent(), "");
}

// With the status line on, a line end on row 23 scrolls the door's window, while the
// caller's taller screen moves his cursor down: an ANSI caller then gets relative moves
// only, and an AVATAR caller is told to scroll rows 1-23 in place of the line end, so that
// his rows stay the local ones until the next clear.
TEST(MoveCursor, AfterTheWindowScrolledTheCallersRowsAreNotGuessed) {
  struct {
    Terminal terminal;
    int x, y;  // from column 20, row 23, after the scroll
    std::string sent;
    // clang-format off
  } cases[] = {
      {Terminal::kAnsi, 1, 23, "\r"},
      {Terminal::kAnsi, 30, 23, "\x1b[10C"},
      {Terminal::kAnsi, 20, 1, "\x1b[22A"},
      {Terminal::kAnsi, 1, 22, "\x1b[1A\r"},
      {Terminal::kAnsi, 25, 10, "\x1b[13A\x1b[5C"},
      {Terminal::kAvatar, 1, 23, std::string("\x16\x08\x17\x01", 4)},
      {Terminal::kAvatar, 40, 12, std::string("\x16\x08\x0c\x28", 4)},
  };
  // clang-format on
  for (const auto& c : cases) {
    TermDoor t(c.terminal, /*status_line=*/true);
    t.Place(20, 23);
    const std::string line_end = t.SentBy("\n");
    EXPECT_EQ(line_end, c.terminal == Terminal::kAvatar
                            ? std::string("\x16\x0a\x01\x01\x01\x17\x50")
                            : std::string("\n"));
    t.control().MoveCursor(c.x, c.y);
    const std::string what =
        std::string(Name(c.terminal)) + " to " + std::to_string(c.x) + "," + std::to_string(c.y);
    EXPECT_EQ(t.Sent(), c.sent) << what;
    EXPECT_EQ(t.control().WhereX(), c.x) << what;
    EXPECT_EQ(t.control().WhereY(), c.y) << what;
    // A clear brings both screens' rows together again.
    t.door->ClearScreen();
    t.Place(20, 5);
    t.Sent();
    t.control().MoveCursor(1, 5);
    EXPECT_EQ(t.Sent(), c.terminal == Terminal::kAvatar ? std::string("\x16\x08\x05\x01", 4)
                                                        : std::string("\x1b[5H"))
        << what;
  }
}

// Text that wraps at column 80 on row 23 scrolls the door's window, not the caller's rows.
// A move to column 1 is then a bare return, and a return does not end an AVATAR
// terminal's insert mode: the local insert mode must stay on with it, or the next
// characters overwrite here and push right there.
TEST(MoveCursor, ABareReturnLeavesTheAvatarInsertModeOn) {
  struct {
    int x;
    std::string sent;
    bool insert_mode;
  } cases[] = {
      {1, "\r", true},
      {4, "\x16\x05\x16\x05", false},
  };
  for (const auto& c : cases) {
    TermDoor t(Terminal::kAvatar, /*status_line=*/true);
    t.Place(20, 23);
    t.SentBy(std::string(66, 'a'));
    ASSERT_FALSE(t.control().CallerRowsShared());
    ASSERT_EQ(t.control().WhereX(), 6);
    EXPECT_EQ(t.SentBy("\x16\x09"), "\x16\x09");
    t.control().MoveCursor(c.x, 23);
    EXPECT_EQ(t.Sent(), c.sent) << "to column " << c.x;
    EXPECT_EQ(t.control().InsertMode, c.insert_mode) << "to column " << c.x;
  }
}

TEST(ClearScreen, SendsTheFourteenBytesOrTheAvatarClear) {
  struct {
    Terminal terminal;
    bool clear_attribute;
    std::string sent;
    bool cleared;
  } cases[] = {
      {Terminal::kAnsi, false, ":\b \b\x1b[0;36m\x1b[2J\x1b[H", true},
      {Terminal::kAvatar, false, ":\b \b\x16\x01\x03\x0c", true},
      {Terminal::kPlain, true, ":\b \b\x16\x01\x03\x0c", true},
      {Terminal::kPlain, false, "", false},
  };
  for (const auto& c : cases) {
    TermDoor t(c.terminal);
    if (c.clear_attribute) t.door->session.User().Set(user::Attribute, user::kClearScreen);
    t.door->output.Write("\r\nhello");
    t.Sent();
    t.door->ClearScreen();
    EXPECT_EQ(t.Sent(), c.sent) << Name(c.terminal);
    EXPECT_EQ(t.Row(2).substr(0, 5) == "hello", !c.cleared) << Name(c.terminal);
    if (c.cleared) {
      EXPECT_EQ(t.control().CurrentAttr, 3);
      EXPECT_EQ(t.control().RemoteAttr, 3);
      EXPECT_EQ(t.control().WhereX(), 1);
      EXPECT_EQ(t.control().WhereY(), 1);
    }
  }
}

TEST(ClearToEol, PlainTerminalLeavesBothScreensAlone) {
  struct {
    Terminal terminal;
    std::string sent;
    std::string row;
  } cases[] = {
      {Terminal::kAnsi, "\x1b[K", "ab  "},
      {Terminal::kAvatar, "\x16\x07", "ab  "},
      {Terminal::kPlain, "", "abcd"},
  };
  for (const auto& c : cases) {
    TermDoor t(c.terminal);
    t.door->output.Write("abcd");
    t.Place(3, 1);
    t.Sent();
    t.control().ClearToEol();
    EXPECT_EQ(t.Sent(), c.sent) << Name(c.terminal);
    EXPECT_EQ(t.Row(1).substr(0, 4), c.row) << Name(c.terminal);
  }
}

TEST(RepeatChar, AvatarRepeatsFromThreeOn) {
  struct {
    Terminal terminal;
    int count;
    std::string sent;
  } cases[] = {
      {Terminal::kAvatar, 2, "\xC4\xC4"},
      {Terminal::kAvatar, 79, "\x19\xC4\x4F"},
      {Terminal::kAnsi, 79, std::string(79, '\xC4')},
      {Terminal::kAvatar, 0, ""},
  };
  for (const auto& c : cases) {
    TermDoor t(c.terminal);
    t.control().RepeatChar(0xC4, c.count);
    EXPECT_EQ(t.Sent(), c.sent) << Name(c.terminal) << " " << c.count;
    EXPECT_EQ(t.Row(1), std::string(c.count, '\xC4') + std::string(80 - c.count, ' '));
  }
}

TEST(FastWrite, CutAtTheRightEdgeAndFailsBelowTheScreen) {
  TermDoor t(Terminal::kAnsi);
  t.control().CurrentAttr = 0x1E;
  t.control().FastWrite(76, 24, "status line");
  EXPECT_EQ(t.Row(25).substr(76), "stat");
  EXPECT_EQ(t.screen().video.at(79, 24).attr, 0x1E);
  EXPECT_EQ(t.Sent(), "");
  EXPECT_EQ(t.control().WhereX(), 1);
  try {
    t.control().FastWrite(0, 25, "x");
    FAIL() << "a row below the screen must stop the door";
  } catch (const RuntimeFailure& f) {
    EXPECT_EQ(f.code(), 255);
  }
}

}  // namespace
}  // namespace yoxi::testing
