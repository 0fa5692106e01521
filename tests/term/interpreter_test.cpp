// The local AVATAR and ANSI steps: what the local screen shows and what the caller
// receives for codes in written text, whole or cut at every byte.
#include <gtest/gtest.h>

#include "tests/term/term_door.h"

namespace yoxi::testing {
namespace {

// Builds a string from byte values. Zeros are kept, and a number can't run into the letter after
// it as a hex escape in a literal can. Each value must fit a byte, as the cast drops higher bits.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (const int v : values) s += static_cast<char>(v);
  return s;
}

// One row of the table: the text to write and the state it must leave. For example, in "AVATAR
// scroll up" rows 1 and 2 hold "ab" and "cd"; the code scrolls the box from row 1, column 1 to row
// 2, column 1 up by one line, so only the "c" rises and row 1 reads "cb".
struct Case {
  std::string what;
  Terminal terminal;
  // Sets the scene, such as text to erase or a cursor away from the corner. It must leave no code
  // open, or the text under test would be taken as the rest of that code.
  std::string before;  // written first (not checked)
  std::string text;
  // Usually the text itself, since the caller's terminal carries out the code too. The exceptions
  // in the table are pattern repeats, sent written out ("abc" twice goes as "abcabc"), and a form
  // feed in ANSI mode, which gets a colour code in front.
  std::string sent;
  // Compared over its own length only: an empty string checks nothing, and trailing blanks show
  // that cells were erased or never written.
  std::string row1;  // the start of row 1 afterwards
  int attr;          // CurrentAttr afterwards, -1: not checked
  // Counted from 1. A move that doesn't fit is ignored whole: from row 3, ESC [5A stays on row 3
  // while ESC [2A reaches row 1.
  int x, y;          // cursor afterwards, 0: not checked
};

// clang-format off
const Case kCases[] = {
    {"AVATAR colour", Terminal::kAvatar, "", Bytes({22, 1, 30}), Bytes({22, 1, 30}), "", 30, 1, 1},
    {"AVATAR blink", Terminal::kAvatar, "", Bytes({22, 2}), Bytes({22, 2}), "", 0x87, 1, 1},
    {"form feed in ANSI mode", Terminal::kAnsi, "abc", "\x0c", Bytes({22, 1, 3, 12}), "   ", 3, 1, 1},
    {"ANSI clear", Terminal::kAnsi, "abc", "\x1b[2J", "\x1b[2J", "   ", 7, 1, 1},
    {"ANSI J without 2", Terminal::kAnsi, "abc", "\x1b[J\x1b[1J", "\x1b[J\x1b[1J", "abc", 7, 4, 1},
    {"ANSI colours", Terminal::kAnsi, "", "\x1b[0;1;33m", "\x1b[0;1;33m", "", 14, 1, 1},
    {"ANSI overflow", Terminal::kAnsi, "", "\x1b[300m", "\x1b[300m", "", 7, 1, 1},
    {"ANSI overflow then more", Terminal::kAnsi, "", "\x1b[1;999;5Hx", "\x1b[1;999;5Hx", "x", 7, 2, 1},
    {"ANSI private mode", Terminal::kAnsi, "", "\x1b[?25hx", "\x1b[?25hx", "x ", 7, 2, 1},
    {"ANSI up past the top", Terminal::kAnsi, "\r\n\r\n", "\x1b[5A", "\x1b[5A", "", 7, 1, 3},
    {"ANSI up", Terminal::kAnsi, "\r\n\r\n", "\x1b[2A", "\x1b[2A", "", 7, 1, 1},
    {"ANSI position", Terminal::kAnsi, "", "\x1b[3;7H", "\x1b[3;7H", "", 7, 7, 3},
    {"ANSI row alone after a full position", Terminal::kAnsi, "\x1b[5;9H", "\x1b[3H", "\x1b[3H", "", 7, 1, 3},
    {"ANSI empty parameters after given ones", Terminal::kAnsi, "\x1b[1;5;7m", "\x1b[;;m", "\x1b[;;m", "", 7, 1, 1},
    {"ANSI save and restore", Terminal::kAnsi, "ab", "\x1b[s\x1b[9;9H\x1b[u", "\x1b[s\x1b[9;9H\x1b[u", "ab", 7, 3, 1},
    {"ANSI clear to end", Terminal::kAnsi, "abcd\x1b[1;2H", "\x1b[K", "\x1b[K", "a   ", 7, 2, 1},
    {"ANSI reverse, blue, blink", Terminal::kAnsi, "", "\x1b[7m", "\x1b[7m", "", 0x70, 1, 1},
    {"insert mode", Terminal::kAvatar, "XYZ\r", Bytes({22, 9}) + "AB", Bytes({22, 9}) + "AB", "ABXYZ", -1, 3, 1},
    {"insert ends with a code", Terminal::kAvatar, "XYZ\r", Bytes({22, 9, 22, 6}) + "A", Bytes({22, 9, 22, 6}) + "A", "XAZ", -1, 3, 1},
    {"pattern repeat", Terminal::kAvatar, "", Bytes({22, 25, 3}) + "abc" + Bytes({2}), "abcabc", "abcabc", -1, 7, 1},
    {"a pattern keeps insert mode", Terminal::kAvatar, "XYZ\r", Bytes({22, 9, 22, 25, 1, 'a', 2}), Bytes({22, 9}) + "aa", "aaXYZ", -1, 3, 1},
    {"a repeat inside a pattern is dropped", Terminal::kAvatar, "", Bytes({22, 25, 6, 'a', 22, 25, 1, 'y', 2, 2}), "aa", "aa  ", -1, 3, 1},
    {"a repeat begun inside a pattern and ended after it is dropped", Terminal::kAvatar, "", Bytes({22, 25, 4, 'a', 22, 25, 1, 1}) + "y" + Bytes({2}) + "b", "ab", "ab  ", -1, 3, 1},
    {"invalid AVATAR command", Terminal::kAvatar, "", Bytes({22, 0}) + "x", Bytes({22, 0}) + "x", "", -1, 0, 0},
    {"invalid AVATAR command is no tick code", Terminal::kAvatar, "", Bytes({22, '`'}) + "a1:", Bytes({22, '`'}) + "a1:", Bytes({22, '`'}) + "a1:", -1, 6, 1},
    {"AVATAR repeat", Terminal::kAvatar, "", Bytes({25, 'q', 5}), Bytes({25, 'q', 5}), "qqqqq", -1, 6, 1},
    {"AVATAR move", Terminal::kAvatar, "", Bytes({22, 8, 4, 9}), Bytes({22, 8, 4, 9}), "", -1, 9, 4},
    {"AVATAR move off the screen", Terminal::kAvatar, "", Bytes({22, 8, 40, 99}), Bytes({22, 8, 40, 99}), "", -1, 1, 1},
    {"AVATAR delete character", Terminal::kAvatar, "abcd\r", Bytes({22, 14}), Bytes({22, 14}), "bcd ", -1, 1, 1},
    {"AVATAR fill", Terminal::kAvatar, "", Bytes({22, 13, 0x1F, '#', 2, 3}), Bytes({22, 13, 0x1F, '#', 2, 3}), "### ", 0x1F, 1, 1},
    {"AVATAR fill of nothing", Terminal::kAvatar, "", Bytes({22, 13, 0x1F, '#', 0, 3}), Bytes({22, 13, 0x1F, '#', 0, 3}), "   ", 0x1F, 1, 1},
    {"AVATAR scroll up", Terminal::kAvatar, "ab\r\ncd\x1b[1;1H", Bytes({22, 10, 1, 1, 1, 2, 1}), Bytes({22, 10, 1, 1, 1, 2, 1}), "cb", -1, 1, 1},
    {"AVATAR scroll down", Terminal::kAvatar, "ab\r\ncd\x1b[1;1H", Bytes({22, 11, 1, 0, 0, 2, 80}), Bytes({22, 11, 1, 0, 0, 2, 80}), "  ", -1, 1, 1},
    {"AVATAR huge scroll", Terminal::kAvatar, "ab", Bytes({22, 10, 255, 255, 255, 255, 255}), Bytes({22, 10, 255, 255, 255, 255, 255}), "ab", -1, 3, 1},
    {"tick code inside an AVATAR code", Terminal::kAvatar, "", Bytes({22, 13, 7, '`', 1, 2}), Bytes({22, 13, 7, '`', 1, 2}), "``", -1, 1, 1},
};
// clang-format on

void Check(TermDoor& t, const Case& c, const std::string& sent, const std::string& how) {
  const std::string what = c.what + how;
  EXPECT_EQ(sent, c.sent) << what;
  EXPECT_EQ(t.Row(1).substr(0, c.row1.size()), c.row1) << what;
  if (c.attr >= 0) {
    EXPECT_EQ(t.control().CurrentAttr, c.attr) << what;
  }
  // x decides for both coordinates, so a row can't check y alone.
  if (c.x > 0) {
    EXPECT_EQ(t.control().WhereX(), c.x) << what;
    EXPECT_EQ(t.control().WhereY(), c.y) << what;
  }
}

TEST(Interpreters, CodesOnBothScreens) {
  for (const Case& c : kCases) {
    // Attribute, insert mode and half-read codes live in the door, so each row needs its own.
    TermDoor t(c.terminal);
    t.door->output.Write(c.before);
    Check(t, c, t.SentBy(c.text), "");
  }
}

// A code may come in any number of writes: every cut gives the same screens.
TEST(Interpreters, EveryCutGivesTheSameResult) {
  for (const Case& c : kCases) {
    // Both parts are non-empty: a three-byte code is cut after 1 and after 2 bytes, and a single
    // form feed has no cut at all.
    for (size_t cut = 1; cut < c.text.size(); ++cut) {
      TermDoor t(c.terminal);
      t.door->output.Write(c.before);
      // Takes away what the first text sent; otherwise it would be counted with the bytes of the
      // two writes below.
      t.Sent();
      t.door->output.Write(c.text.substr(0, cut));
      t.door->output.Write(c.text.substr(cut));
      // The bytes of both writes are judged together, so it doesn't matter in which of them a byte
      // goes out, only that none is lost, doubled or reordered.
      Check(t, c, t.Sent(), " cut at " + std::to_string(cut));
    }
  }
}

// A pattern repeat shows, sends and flushes as the text it stands for written out, on
// the door and on a caller's AVATAR terminal: long patterns and short ones, repeats that
// cross the 128-byte pieces, codes cut between two repeats or two pieces.
TEST(Interpreters, PatternRepeatIsItsTextWrittenOut) {
  struct {
    std::string what;
    // The length travels in one byte of the code, as does the repeat count, so neither may pass
    // 255. The longest pattern here has 118 + 5 = 123 bytes.
    std::string pattern;
    int repeats;
  } cases[] = {
      {"a pattern longer than a copy's least", "0123456789abcdefghij", 13},
      {"a short pattern", "abc", 100},
      {"one byte, wrapping and scrolling", "#", 255},
      {"lines that scroll", "line\r\n", 40},
      {"a colour code cut between repeats", "xy`a1", 70},
      {"an AVATAR colour cut between repeats", "abc" + Bytes({22, 1}), 90},
      {"a long pattern with a colour at a piece's end", std::string(118, 'q') + "`a14:", 9},
      {"none", "abcdefghijklmnopq", 0},
      {"of nothing", "", 5},
  };
  for (const auto& c : cases) {
    std::string written;
    // With no repeats or an empty pattern this stays empty, and the code must then draw nothing
    // before the "!".
    for (int i = 0; i < c.repeats; ++i) written += c.pattern;
    // "abc" 100 times becomes 22, 25, 3, a, b, c, 100. The "!" shows that output goes on properly
    // after the code; it also completes what the last repeat left open: in the row ending in 22, 1
    // it is taken as the colour 0x21 and not shown.
    const std::string code =
        Bytes({22, 25, static_cast<int>(c.pattern.size())}) + c.pattern + Bytes({c.repeats}) + "!";
    TermDoor repeated(Terminal::kAvatar), plain(Terminal::kAvatar);
    // Counted from here, so that flushes made while the doors were set up don't matter.
    const int repeated_flushes = repeated.link->flushes(), plain_flushes = plain.link->flushes();
    EXPECT_EQ(repeated.SentBy(code), plain.SentBy(written + "!")) << c.what;
    // For "abc" 100 times the plain door writes 301 bytes as 128, 128 and 45, three flushes. The
    // repeat sends its 300 bytes as 128, 128 and 44 and then the piece that held the code, four in
    // all.
    EXPECT_EQ(repeated.link->flushes() - repeated_flushes,
              plain.link->flushes() - plain_flushes + 1)
        << c.what << ": the pieces of the text, then the piece of the code";
    EXPECT_TRUE(repeated.screen().video == plain.screen().video) << c.what;
    // The cursor and the attribute aren't part of the video memory, so equal screens alone would
    // not show that the next text lands in the same place and colour.
    EXPECT_EQ(repeated.control().WhereX(), plain.control().WhereX()) << c.what;
    EXPECT_EQ(repeated.control().WhereY(), plain.control().WhereY()) << c.what;
    EXPECT_EQ(repeated.control().CurrentAttr, plain.control().CurrentAttr) << c.what;

    // The caller's terminal draws the code as it draws the text.
    TermDoor code_drawn(Terminal::kAvatar), text_drawn(Terminal::kAvatar);
    // Interpret draws received bytes as the caller's terminal would, which checks that a terminal
    // given the raw code ends up like one given the text.
    code_drawn.door->output.Interpret(code);
    text_drawn.door->output.Interpret(written + "!");
    EXPECT_TRUE(code_drawn.screen().video == text_drawn.screen().video) << c.what;
    EXPECT_EQ(code_drawn.control().WhereX(), text_drawn.control().WhereX()) << c.what;
    EXPECT_EQ(code_drawn.control().WhereY(), text_drawn.control().WhereY()) << c.what;
  }
}

// An attribute is blink (0x80), background, then foreground with its bright bit (0x08). ANSI and
// the attribute number red and blue the other way round: 34;41 on 0x0F gives blue 1, kept bright
// as 9, on red 4, so 0x49. 24 on 0x9E keeps only the background and gives 0x17, 25 takes away just
// the blink, and an unknown 99 changes nothing.
TEST(Interpreters, ColourCodesSetBothAttributes) {
  struct {
    std::string sgr;
    uint8_t from, to;
  } cases[] = {
      {"\x1b[m", 0x9E, 0x07},   {"\x1b[5m", 0x07, 0x87},  {"\x1b[22m", 0x0E, 0x06},
      {"\x1b[4m", 0x1E, 0x11},  {"\x1b[8m", 0x1E, 0x00},  {"\x1b[24m", 0x9E, 0x17},
      {"\x1b[25m", 0x9E, 0x1E}, {"\x1b[27m", 0x9E, 0x07}, {"\x1b[34;41m", 0x0F, 0x49},
      {"\x1b[99m", 0x1E, 0x1E},
  };
  for (const auto& c : cases) {
    TermDoor t(Terminal::kAnsi);
    // Both start from the same value, so a sequence that updated only one of them would show up
    // below.
    t.control().CurrentAttr = t.control().RemoteAttr = c.from;
    t.door->output.Write(c.sgr);
    // The failure text leaves out the leading escape byte, which would otherwise act on the
    // terminal that prints it.
    EXPECT_EQ(t.control().CurrentAttr, c.to) << c.sgr.substr(1);
    EXPECT_EQ(t.control().RemoteAttr, c.to) << c.sgr.substr(1);
  }
}

}  // namespace
}  // namespace yoxi::testing
