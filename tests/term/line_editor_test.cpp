// The line editor on a started door, driven by the caller's keys (and the sysop's for
// Shift-Tab): the text and result code it gives, the bells it rings, and the field as
// the caller's terminal shows it (libvterm), on ANSI and on plain terminals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/chat/chat_door.h"

namespace yoxi {
namespace {

using chat_testing::ChatDoor;
using chat_testing::ChatDoorOptions;

// The caller's keys as a terminal sends them.
constexpr const char* kUp = "\x1b[A";
constexpr const char* kDown = "\x1b[B";
constexpr const char* kRight = "\x1b[C";
constexpr const char* kLeft = "\x1b[D";
constexpr const char* kHome = "\x1b[H";
// The key input turns ESC [ K into scan code 79, the same as ESC [ 4 ~, so one spelling is enough
// here.
constexpr const char* kEnd = "\x1b[K";
// Bytes 1, 6, 0x7F and 0x16 reach the editor as extended keys (scan codes 115, 116, 83 and 82),
// not as control characters, because the key input translates them first.
constexpr const char* kCtrlLeft = "\x01";
constexpr const char* kCtrlRight = "\x06";
constexpr const char* kDel = "\x7f";
constexpr const char* kIns = "\x16";
constexpr const char* kCtrlY = "\x19";
// ESC counts as a key by itself only when no sequence follows within the short wait, so a case
// that uses it puts it last.
constexpr const char* kEsc = "\x1b";

// The cast turns a negative code into a huge index, so pass only codes from 0 up.
CharSet Codes(std::initializer_list<int> codes) {
  CharSet set;
  for (const int c : codes) set.set(static_cast<size_t>(c));
  return set;
}

// One editing session and what it must give. The defaults describe an empty field of ten in insert
// mode, so a case names only what differs. Designated initializers must follow the order of
// declaration: moving a field here breaks the table below.
struct EditCase {
  const char* what;
  std::string keys;
  std::string text = "";
  int width = 10;
  // Codes that may end the editing: 13 is Enter and 27 Esc. The cases also use 2 for Down, 4 for
  // Left at the start, 5 for Right at the end, 6 for a field typed full and 9 for Tab. Left or
  // Down without its code in the set is ignored and the editing goes on.
  CharSet exit = Codes({13, 27});
  bool cursor_at_end = true;
  // The first character typed replaces the old text, unless a cursor move came before it: "ABC"
  // with D gives "D", but End and then D gives "ABCD".
  bool clear_on_first_key = false;
  bool insert = true;
  bool tick_codes = true;
  // Expected:
  std::string result_text;
  // The code EditLine returns; a case that ends with Enter can leave it out.
  int result = 13;
  // The exact number of bells, so an unexpected ring fails too. X and Y typed into a full field
  // are two refusals and two bells.
  int bells = 0;
};

TEST(LineEditor, KeysEditTheTextAndEndWithTheirCode) {
  const std::string full = "ABCDEFGHIJ";
  const EditCase cases[] = {
      // clang-format off
      {.what = "first key replaces the text", .keys = "D\r", .text = "ABC", .clear_on_first_key = true,
       .result_text = "D"},
      {.what = "a move first ends the first-key rule", .keys = std::string(kEnd) + "D\r", .text = "ABC",
       .clear_on_first_key = true, .result_text = "ABCD"},
      {.what = "full field in insert mode rings", .keys = "XY\r", .text = full, .result_text = full, .bells = 2},
      {.what = "overwrite at the last position fills the field", .keys = std::string(kLeft) + "X", .text = full,
       .exit = Codes({6, 13}), .insert = false, .result_text = "ABCDEFGHIX", .result = 6},
      {.what = "typing the field full", .keys = "abc", .width = 3, .exit = Codes({6}), .result_text = "abc", .result = 6},
      {.what = "left at the start ends with 4", .keys = kLeft, .text = "AB", .exit = Codes({4, 13}),
       .cursor_at_end = false, .result_text = "AB", .result = 4},
      {.what = "left at the start is nothing without 4", .keys = std::string(kLeft) + "\r", .text = "AB",
       .cursor_at_end = false, .result_text = "AB"},
      {.what = "right at the end ends with 5", .keys = kRight, .text = "AB", .exit = Codes({5}), .result_text = "AB",
       .result = 5},
      {.what = "up and down are nothing without 1 and 2", .keys = std::string(kUp) + kDown + "\r", .text = "AB",
       .result_text = "AB"},
      {.what = "down ends with 2", .keys = kDown, .exit = Codes({2}), .result_text = "", .result = 2},
      {.what = "a back-tick rings while tick codes are on", .keys = "`\r", .result_text = "", .bells = 1},
      {.what = "a back-tick is a character while tick codes are off", .keys = "`\r", .tick_codes = false,
       .result_text = "`"},
      {.what = "word left from the end", .keys = std::string(kCtrlLeft) + "X\r", .text = "one two",
       .result_text = "one Xtwo"},
      {.what = "word left over blanks", .keys = std::string(kCtrlLeft) + kCtrlLeft + "X\r", .text = "one  two",
       .result_text = "Xone  two"},
      {.what = "word right from the start", .keys = std::string(kCtrlRight) + "X\r", .text = "one two",
       .cursor_at_end = false, .result_text = "one Xtwo"},
      {.what = "backspace deletes before the cursor", .keys = std::string(kLeft) + "\b\r", .text = "ABCD",
       .result_text = "ABD"},
      {.what = "backspace at the start", .keys = "\b\r", .text = "AB", .cursor_at_end = false, .result_text = "AB"},
      {.what = "del deletes under the cursor", .keys = std::string(kHome) + kDel + "\r", .text = "ABCD",
       .result_text = "BCD"},
      {.what = "del at the end of a full field", .keys = std::string(kDel) + "\r", .text = full, .result_text = full},
      {.what = "Ctrl-Y clears", .keys = std::string(kHome) + kCtrlY + "Z\r", .text = "ABCD", .result_text = "Z"},
      {.what = "ins toggles to overwrite", .keys = std::string(kHome) + kIns + "XY\r", .text = "ABCD",
       .result_text = "XYCD"},
      {.what = "cursor at the start inserts there", .keys = "X\r", .text = "ABC", .cursor_at_end = false,
       .result_text = "XABC"},
      {.what = "escape keeps what was typed", .keys = std::string("C") + kEsc, .text = "AB", .result_text = "ABC",
       .result = 27},
      {.what = "a text longer than the field is cut", .keys = "\r", .text = "ABCDEFGHIJKL", .result_text = full},
      {.what = "a key that is not allowed but ends the editing rings no bell", .keys = "\t", .exit = Codes({9}),
       .result_text = "", .result = 9},
      // clang-format on
  };
  for (const auto& c : cases) {
    // A new door for each case keeps settings, leftover keys and bells from reaching the next one.
    ChatDoor r;
    r.Start();
    LineEditor& editor = r.door->editor;
    editor.EditCursorAtEnd = c.cursor_at_end;
    editor.EditClearOnFirstKey = c.clear_on_first_key;
    editor.EditInsertMode = c.insert;
    r.door->session.TickCodesEnabled = c.tick_codes;
    // The keys are typed before the call, since EditLine returns only once one of the exit codes
    // has come up.
    r.link().Type(c.keys);
    std::string text = c.text;
    const int result = editor.EditLine(text, c.width, CharRange(32, 127), c.exit, '.');
    // Kept in one string, because both iterators of the count below must belong to the same
    // object.
    const std::string sent = r.Sent();
    EXPECT_EQ(text, c.result_text) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(std::count(sent.begin(), sent.end(), '\a'), c.bells) << c.what;
  }
}

// The key comes from the sysop's console because the key input drops the caller's own Shift-Tab
// sequence, ESC [ Z.
TEST(LineEditor, ShiftTabFromTheSysopGivesThree) {
  ChatDoor r;
  r.Start();
  r.console.PressExtended(15);
  std::string text = "x";
  EXPECT_EQ(r.door->editor.EditLine(text, 10, CharRange(32, 127), Codes({3}), '.'), kEditShiftTab);
}

// Refused bytes must neither enter the text nor be echoed. The exit set leaves out 6, so filling
// the field does not end the editing and Enter is still read after the surplus characters.
TEST(LineEditor, ControlBytesBackTicksAndTooManyCharactersStayOut) {
  ChatDoor r;
  r.Start();
  const std::string hostile = std::string(
                                  "\x02\x0b"
                                  "X\x0c\x0e\x1a") +
                              "`g1,1:" + std::string(255, 'a') + "\r";
  r.link().Type(hostile);
  std::string text;
  EXPECT_EQ(r.door->editor.EditLine(text, 78, CharRange(32, 127), Codes({13, 27}), 176), 13);
  // The back-tick is dropped but the characters after it stay. "X" and "g1,1:" take 6 of the 78
  // places, so 72 of the 255 letters fit and 183 are refused.
  EXPECT_EQ(text,
            "X"
            "g1,1:" +
                std::string(72, 'a'));
  const std::string sent = r.Sent();
  // The bell is not in this list, since refused characters may ring it.
  for (const char c : {'\x02', '\x0b', '\x0c', '\x0e', '\x1a', '`'}) {
    EXPECT_EQ(sent.find(c), std::string::npos) << static_cast<int>(c);
  }
}

// What the caller's terminal shows of a field edited on it: the row and the cursor.
TEST(LineEditor, TheCallersScreenShowsTheFieldOnAnsiAndPlainTerminals) {
  struct {
    const char* what;
    std::string text;
    std::string keys;
    const char* row;  // from column 1
    // Counted from 1. The prompt takes columns 1 to 6 and the field starts at 7. In the first case
    // the word move goes to the "t" of "two" in column 11, and the inserted X leaves the cursor in
    // 12.
    int cursor_column;
  } cases[] = {
      {"insert after a word move", "one two", std::string(kCtrlLeft) + "X", "Name: one Xtwo.....",
       12},
      {"moves right over the text", "ABCD", std::string(kHome) + kRight + kRight + "X",
       "Name: ABXCD........", 10},
      {"backspace and del", "ABCDE", std::string(kLeft) + "\b" + kHome + kDel,
       "Name: BCE..........", 7},
      {"Ctrl-Y", "ABCD", std::string(kHome) + kCtrlY + "Z", "Name: Z............", 8},
      {"end after home", "ABCD", std::string(kHome) + kEnd + "!", "Name: ABCD!........", 12},
  };
  // Both kinds of terminal are held to the same row and cursor, however the editor moves about on
  // them.
  for (const bool ansi : {true, false}) {
    for (const auto& c : cases) {
      ChatDoorOptions options;
      options.ansi = ansi;
      ChatDoor r(options);
      r.Start();
      r.door->output.Write("\r\nName: ");
      r.Sent();
      // Taken after the prompt and before the editing, so the last check can tell whether the
      // cursor left the row. Enter must end the editing without a line end being sent.
      const int row = r.screen.CursorRow();
      r.link().Type(c.keys + "\r");
      std::string text = c.text;
      r.door->editor.EditLine(text, 13, CharRange(32, 127), Codes({13}), '.');
      r.Sent();
      const std::string what = std::string(c.what) + (ansi ? " (ANSI)" : " (plain)");
      // Six columns of prompt and thirteen of field make 19, so the fill characters up to the
      // field's end are compared as well.
      EXPECT_EQ(r.screen.Row(row).substr(0, 19), c.row) << what;
      EXPECT_EQ(r.screen.CursorColumn(), c.cursor_column) << what;
      EXPECT_EQ(r.screen.CursorRow(), row) << what;
    }
  }
}

// Both ends belong to the range, and ends outside 0 to 255 are cut to it: -5 to 3 gives 0 to 3,
// and 250 to 300 gives 250 to 255. A range that runs backwards, such as 9 to 8, is empty.
TEST(LineEditor, CharRangeHoldsExactlyItsCharacters) {
  const struct {
    int from, to;
    int first, last;  // the characters set; first > last: none
  } cases[] = {
      {32, 255, 32, 255}, {32, 127, 32, 127},   {'0', '9', '0', '9'},
      {0, 255, 0, 255},   {255, 255, 255, 255}, {0, 0, 0, 0},
      {-5, 3, 0, 3},      {250, 300, 250, 255}, {9, 8, 1, 0},
  };
  for (const auto& c : cases) {
    const CharSet set = CharRange(c.from, c.to);
    // All 256 codes are tested, so a character set outside the range is found as surely as one
    // missing inside it.
    for (int ch = 0; ch < 256; ++ch) {
      EXPECT_EQ(set.test(static_cast<size_t>(ch)), ch >= c.first && ch <= c.last)
          << c.from << "-" << c.to << " at " << ch;
    }
  }
}

}  // namespace
}  // namespace yoxi
