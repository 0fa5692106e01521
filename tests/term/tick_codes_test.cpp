// Tick codes written through the door text device: what the caller receives and where
// the cursor ends, in each terminal mode.
#include <gtest/gtest.h>

#include "tests/term/term_door.h"

namespace yoxi::testing {
namespace {

TEST(TickCodes, CarriedOutOrPassedOnAsText) {
  struct {
    Terminal terminal;
    int x, y;
    std::string text;
    std::string sent;
    int end_x;
    int end_y;
    // clang-format off
  } cases[] = {
      {Terminal::kAnsi, 1, 1, "`a14:Hi", "\x1b[1;33mHi", 3, 1},
      {Terminal::kPlain, 1, 1, "`a14:Hi", "Hi", 3, 1},
      {Terminal::kAnsi, 1, 1, "`5 off", "`5 off", 7, 1},
      {Terminal::kAnsi, 1, 1, "a``b", "a`b", 4, 1},
      {Terminal::kAnsi, 10, 5, "`x+5:", "\x1b[5C", 15, 5},
      {Terminal::kAnsi, 10, 5, "`x-20:", "\x1b[5H", 1, 5},
      {Terminal::kAnsi, 10, 5, "`X30:", "\x1b[20C", 30, 5},
      {Terminal::kAnsi, 10, 5, "`y+2:", "\x1b[2B", 10, 7},
      {Terminal::kAnsi, 10, 5, "`g+0,-1:", "\x1b[1A", 10, 4},
      {Terminal::kAnsi, 10, 5, "`g1,1:", "\x1b[H", 1, 1},
      {Terminal::kAnsi, 10, 5, "`g0,-9:", "\x1b[H", 1, 1},
      {Terminal::kAvatar, 1, 1, "`d196,79:", "\x19\xC4\x4F", 80, 1},
      {Terminal::kAnsi, 1, 1, "`d196,79:", std::string(79, '\xC4'), 80, 1},
      {Terminal::kPlain, 1, 1, "`d196,79:", std::string(79, '\xC4'), 80, 1},
      {Terminal::kAnsi, 1, 1, "`d-65,+3:", "AAA", 4, 1},
      {Terminal::kAnsi, 1, 1, "`z", "`z", 3, 1},
      {Terminal::kAnsi, 1, 1, "`a1b", "`a1b", 5, 1},
      {Terminal::kAnsi, 1, 1, "`g5:x", "x", 2, 1},  // no comma: nothing to do
      {Terminal::kAnsi, 1, 1, "`b1:", "\x1b[44m", 1, 1},
      {Terminal::kAnsi, 1, 1, "`f20:", "\x1b[5;31m", 1, 1},  // red with blink
      {Terminal::kAnsi, 1, 1, "`h:", "\x1b[1m", 1, 1},
      // Longer than the 10 characters a code may hold: shown as typed; 10 are a code.
      {Terminal::kAnsi, 1, 1, "`a123456789:", "`a123456789:", 13, 1},
      {Terminal::kAnsi, 1, 1, "`a12345678:", "`a12345678:", 12, 1},
      {Terminal::kAnsi, 1, 1, "`a1234567:", "\x1b[5m", 1, 1},  // 1234567 & 255: blink
      {Terminal::kAnsi, 1, 1, "`a1`a14:x", "`a1`a14:x", 10, 1},
  };
  // clang-format on
  for (const auto& c : cases) {
    TermDoor t(c.terminal);
    t.Place(c.x, c.y);
    const std::string what = std::string(Name(c.terminal)) + " " + c.text;
    EXPECT_EQ(t.SentBy(c.text), c.sent) << what;
    EXPECT_EQ(t.control().WhereX(), c.end_x) << what;
    EXPECT_EQ(t.control().WhereY(), c.end_y) << what;
  }
}

TEST(TickCodes, CodeSplitOverWritesWaitsForItsColon) {
  TermDoor t(Terminal::kAnsi);
  EXPECT_EQ(t.SentBy("x`a1"), "x");
  EXPECT_EQ(t.SentBy("4"), "");
  EXPECT_EQ(t.control().CurrentAttr, 7);
  EXPECT_EQ(t.SentBy(":y"), "\x1b[1;33my");
  EXPECT_EQ(t.Row(1).substr(0, 2), "xy");
}

TEST(TickCodes, OffShowsTheBackTicks) {
  TermDoor t(Terminal::kAnsi);
  t.door->session.TickCodesEnabled = false;
  EXPECT_EQ(t.SentBy("`a14:"), "`a14:");
  EXPECT_EQ(t.Row(1).substr(0, 6), "`a14: ");
}

TEST(Centring, StartOfAPieceCentresItsFirstLine) {
  struct {
    std::string text;
    std::string first_word;
    int first_column;
  } cases[] = {
      {"`c:Seventy", "Seventy", 38},
      {"`c:`a14:Twenty visible chars", "Twenty", 31},
      {"`c:" + std::string(81, 'w'), "w", 1},
      {"`c:Line one\r\nsecond line that is longer", "Line", 37},
      {"`c:Tiny\na second line that is longer", "Tiny", 39},
      {" `c:Title", "Title", 2},
  };
  for (const auto& c : cases) {
    TermDoor t(Terminal::kAnsi);
    t.door->output.Write(c.text);
    EXPECT_EQ(static_cast<int>(t.Row(1).find(c.first_word)) + 1, c.first_column) << c.text;
  }
}

TEST(Centring, SecondPieceOfALongWriteIsCentredOnItsOwn) {
  TermDoor t(Terminal::kAnsi);
  const std::string first =
      std::string(60, 'x') + "\r\n" + std::string(64, 'y') + "\r\n";  // piece 1: 128 characters
  t.door->output.Write(first + "`c:Title\r\n" + std::string(162, '-'));
  // 300 characters: pieces of 128, 128 and 44; the second starts with the centring code.
  EXPECT_EQ(t.Row(3).find("Title"), 38u);
  EXPECT_EQ(t.Row(1).find('x'), 0u);
}

// The caller's terminal would take a centring move sent inside an open sequence as the
// sequence's end, while ours would still be waiting for its final character.
TEST(Centring, APieceThatGoesOnWithAnOpenEscapeIsNotCentred) {
  for (const Terminal terminal : {Terminal::kAnsi, Terminal::kAvatar}) {
    TermDoor t(terminal);
    EXPECT_EQ(t.SentBy("ab\x1b[1"), "ab\x1b[1") << Name(terminal);
    EXPECT_EQ(t.SentBy("`c:mTitle"), "mTitle") << Name(terminal);
    EXPECT_EQ(t.Row(1).find("Title"), 2u) << Name(terminal);
  }
}

// The repaint is the door's own: a door that turned tick codes off after drawing gets
// the same screen back.
TEST(RepaintRemote, RedrawsTheLocalScreenAsCodes) {
  for (const bool tick_codes : {true, false}) {
    TermDoor t(Terminal::kAnsi);
    t.door->output.Write("`a14:Hello `a31:      `a7:\xC4\xC4\xC4\xC4\xC4\xC4\xC4 end``\r\n  ab");
    t.door->session.TickCodesEnabled = tick_codes;
    const VideoMemory before = t.screen().video;
    const int x = t.control().WhereX(), y = t.control().WhereY();
    t.door->output.RepaintRemote();
    for (int row = 0; row < 23; ++row) {
      for (int col = 0; col < 80; ++col) {
        if (row == 22 && col == 79) continue;
        // A blank shows only its background: blanks skipped by a move keep the clear's
        // colour.
        const Cell now = t.screen().video.at(col, row), was = before.at(col, row);
        ASSERT_EQ(now.ch, was.ch) << col << "," << row << " tick codes " << tick_codes;
        ASSERT_EQ(now.ch == ' ' ? now.attr & 0x70 : now.attr,
                  was.ch == ' ' ? was.attr & 0x70 : was.attr)
            << col << "," << row << " tick codes " << tick_codes;
      }
    }
    EXPECT_EQ(t.control().WhereX(), x);
    EXPECT_EQ(t.control().WhereY(), y);
  }
}

}  // namespace
}  // namespace yoxi::testing
