// The field editors on a door whose caller's output is held back (as the user editor
// runs them), driven by the sysop's keys: the value each leaves, the key that ended it,
// and the field as the local screen shows it afterwards. Nothing reaches the caller.
#include "door/editor/field_editors.h"

#include <gtest/gtest.h>

#include <string>

#include "door/door.h"
#include "door/term/text.h"
#include "tests/support/fake_door.h"
#include "tests/support/vterm_judge.h"

namespace yoxi {
namespace {

using testing::CallerTerminal;

// The sysop's keys as the keyboard gives them.
const std::string kUp("\0H", 2);
// The explicit length of 2 keeps the leading NUL in the string; built from the bare literal, the
// string would end at the NUL and be empty.
const std::string kDown("\0P", 2);
const std::string kLeft("\0K", 2);
const std::string kRight("\0M", 2);
const std::string kEnd("\0O", 2);
const std::string kDel("\0S", 2);
const std::string kPgDn("\0Q", 2);
const std::string kShiftTab("\0\x0F", 2);
// This one and the next two are plain pointers, so a row that joins them to a literal has to wrap
// one side in std::string first; two pointers cannot be added.
constexpr const char* kCtrlY = "\x19";  // empties the field
constexpr const char* kCtrlEnter = "\n";
constexpr const char* kEsc = "\x1b";

// The rest of a field behind its text, as the editors draw it: n cells of the byte 0xB0. n must
// not be negative, since the cast would turn it into a huge length.
std::string Fill(int n) { return std::string(static_cast<size_t>(n), '\xB0'); }

// Column and row count from 1, as the editors take them; the helpers that read video memory
// subtract 1.
constexpr int kColumn = 11;
constexpr int kRow = 5;

// The door's waits for a key: the first keeps the local screen as it is then and has the
// sysop press the keys of then.
class FirstWait : public Waiter {
 public:
  // Keeps references only, so the clock and the console have to outlive the waiter.
  FirstWait(FakeClock& clock, testing::MemoryConsole& console) : clock_(clock), console_(console) {}
  // Every wait moves the fake clock on by the full time asked for, so no real time passes. Only
  // the first wait with a screen set does more, and it copies the screen before pressing the keys,
  // so that the copy shows the field still being edited.
  void Wait(int max_milliseconds) override {
    clock_.Advance(max_milliseconds);
    if (screen == nullptr || waited) return;
    waited = true;
    at_wait = *screen;
    console_.Press(then);
  }
  // Null leaves this a waiter that only advances the clock. A test sets it in its body, because
  // the door that owns the screen is built after the waiter.
  const VideoMemory* screen = nullptr;
  bool waited = false;
  std::string then;
  // A copy by value, since the live screen goes on changing once the keys are read. It means
  // nothing until waited is true.
  VideoMemory at_wait;

 private:
  FakeClock& clock_;
  testing::MemoryConsole& console_;
};

// The door's platform with the first wait of the test's own.
Platform WithFirstWait(Platform platform, Waiter* waiter) {
  // The platform came in by value, so only the door's copy gets the test's waiter and the host's
  // own stays as it was.
  platform.waiter = waiter;
  return platform;
}

class FieldEditorsTest : public ::testing::Test {
 protected:
  FieldEditorsTest()
      : first_wait(host.clock, host.console),
        made(testing::MakeOutputDoor(WithFirstWait(host.platform(), &first_wait),
                                     CallerTerminal::kAnsi)),
        door(*made.door),
        editors(door) {
    // Holds for every test of this fixture, and the check in the destructor rests on it.
    door.session.RemoteOutputSuspended = true;
    // The form has the cursor keys for itself, not for the caller's time.
    door.hotkeys.Actions[scan::kUp] = nullptr;
    door.hotkeys.Actions[scan::kDown] = nullptr;
  }
  // Runs after each test body. The flush comes first, so that bytes still buffered in the port
  // would be seen too. It has to be an EXPECT, as gtest's fatal assertions cannot be used in a
  // destructor.
  ~FieldEditorsTest() override {
    door.port.Flush();
    EXPECT_EQ(made.link->TakeSent(), "") << "the caller got something";
  }

  // Tests queue the keys before they call an editor, because the call returns only when a key has
  // ended the edit.
  void Press(std::string_view keys) { host.console.Press(keys); }
  // The local screen's cells from the column on the field's row, as text.
  std::string Cells(int width, int column = kColumn, const VideoMemory* video = nullptr) const {
    const VideoMemory& v = video != nullptr ? *video : door.screen.video;
    // Column 11 with a width of 3 reads offsets 10 to 12 of the row's text.
    return testing::ScreenRow(v, kRow).substr(static_cast<size_t>(column - 1),
                                              static_cast<size_t>(width));
  }
  // Whether every cell of the field has the attribute.
  bool AllInColour(int width, uint8_t attr, const VideoMemory& video) const {
    for (int c = 0; c < width; ++c) {
      if (video.at(kColumn - 1 + c, kRow - 1).attr != attr) return false;
    }
    return true;
  }

  // The order of these members matters: each is built from those above it, and they are destroyed
  // in reverse, so the door is gone before the waiter and the host it uses.
  testing::FakeHost host;
  FirstWait first_wait;
  testing::OutputDoor made;
  Door& door;
  FieldEditors editors;
};

// The rows sit on both sides of the steps at powers of ten: 9 needs 1 cell and 10 needs 2, 9999999
// needs 7 and 10000000 needs 8. The last row is the largest int32_t, with 10.
TEST(NumberWidth, IsTheLengthOfTheLargestValueSpelt) {
  const struct {
    int32_t maximum;
    int width;
  } cases[] = {{-7, 1},  {0, 1},     {9, 1},       {10, 2},       {99, 2},
               {100, 3}, {64000, 5}, {9999999, 7}, {10000000, 8}, {2147483647, 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(NumberWidth(c.maximum), c.width) << c.maximum;
    EXPECT_EQ(static_cast<size_t>(NumberWidth(c.maximum)), IntToText(c.maximum).size());
  }
}

TEST_F(FieldEditorsTest, NumbersStayInRangeAndKeepWhatTheSysopLeftAlone) {
  const struct {
    const char* what;
    // The maximum also sets the field's width. With 10 to 66 the field has 2 cells: "5" and Tab is
    // refused as below 10, Ctrl-Y empties the field, and "50" fills both cells, which ends the
    // edit without Enter.
    int32_t value, minimum, maximum;
    std::string keys;
    int32_t result;
    // For the arrow rows the cursor's place decides the key: with "3" in the field, the first
    // Right steps behind the digit and only the second one leaves as kRightAtEnd.
    uint8_t key;
    std::string shown;
  } cases[] = {
      {"out of range stays in the field until Esc brings the old value back", 7, 0, 255,
       std::string(kCtrlY) + "300\r" + kEsc, 7, field_key::kEsc, "7" + Fill(2)},
      {"a value below the range keeps the field open", 24, 10, 66,
       std::string(kCtrlY) + "5\t" + kCtrlY + "50", 50, field_key::kFieldFull, "50"},
      {"a stored value out of range is left unchanged with Tab", 5, 10, 66, "\t", 5,
       field_key::kTab, "5" + Fill(1)},
      {"a number wider than the field is shown cut and kept", 1000, 0, 200, "\t", 1000,
       field_key::kTab, "100"},
      {"a negative number is shown and kept", -5, 0, 9999999, "\t", -5, field_key::kTab,
       "-5" + Fill(5)},
      {"Esc keeps an edit within the range", 3, 0, 999, std::string(kCtrlY) + "12" + kEsc, 12,
       field_key::kEsc, "12" + Fill(1)},
      {"only digits are typed", 3, 0, 99, std::string(kCtrlY) + "a1 \r", 1, field_key::kEnter,
       "1" + Fill(1)},
      {"typing the field full moves on", 3, 0, 99, std::string(kCtrlY) + "42", 42,
       field_key::kFieldFull, "42"},
      {"Up", 3, 0, 99, kUp, 3, field_key::kUp, "3" + Fill(1)},
      {"Down", 3, 0, 99, kDown, 3, field_key::kDown, "3" + Fill(1)},
      {"Shift-Tab", 3, 0, 99, kShiftTab, 3, field_key::kShiftTab, "3" + Fill(1)},
      {"Left at the start", 3, 0, 99, kLeft, 3, field_key::kLeftAtStart, "3" + Fill(1)},
      {"Right at the end", 3, 0, 99, kRight + kRight, 3, field_key::kRightAtEnd, "3" + Fill(1)},
      {"Ctrl-Enter", 3, 0, 99, kCtrlEnter, 3, field_key::kCtrlEnter, "3" + Fill(1)},
      {"other extended keys do not end the edit", 3, 0, 99, kPgDn + "\r", 3, field_key::kEnter,
       "3" + Fill(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Press(c.keys);
    // The editor changes the value through a reference, so each row works on a copy of its
    // constant one.
    int32_t value = c.value;
    editors.EditNumber(kColumn, kRow, value, c.minimum, c.maximum);
    EXPECT_EQ(value, c.result);
    EXPECT_EQ(editors.LastFieldKey, c.key);
    const int width = NumberWidth(c.maximum);
    EXPECT_EQ(Cells(width + 1), c.shown + Cells(width + 1).substr(static_cast<size_t>(width)));
    EXPECT_TRUE(AllInColour(width, 7, door.screen.video));
    // Keys can be waiting in the door's own queue or still in the console. Both must be empty,
    // because all rows share one door and a leftover key would go into the next row's edit.
    EXPECT_TRUE(door.keys.LocalKeys.empty() && !host.console.KeyWaiting()) << "keys left over";
  }
}

TEST_F(FieldEditorsTest, WordsAndBytesKeepTheirWidth) {
  // One queue feeds both editors. The five digits of 65535 fill the word's field and end it
  // without Enter, so the second Ctrl-Y and 255 are left for the byte.
  Press(std::string(kCtrlY) + "65535" + kCtrlY + "255");
  uint16_t word = 1;
  editors.EditWord(kColumn, kRow, word, 0, 65535);
  EXPECT_EQ(word, 65535);
  uint8_t byte = 1;
  editors.EditByte(kColumn, kRow, byte, 0, 255);
  EXPECT_EQ(byte, 255);
}

TEST_F(FieldEditorsTest, TheFieldIsHighlightedWhileEditedAndAtRestAfterwards) {
  // No key is pressed beforehand here: the editor has to draw the field and wait, and Enter
  // arrives only from within that wait.
  first_wait.screen = &door.screen.video;
  first_wait.then = "\r";
  int32_t value = 42;
  editors.EditNumber(kColumn, kRow, value, 0, 9999999);
  // Fatal, because without a wait there is no copy of the screen to compare.
  ASSERT_TRUE(first_wait.waited);
  EXPECT_EQ(Cells(7, kColumn, &first_wait.at_wait), "42" + Fill(5));
  EXPECT_TRUE(AllInColour(7, 0x1E, first_wait.at_wait));
  // The editor has returned by now, so this looks at the live screen and not at the copy.
  EXPECT_TRUE(AllInColour(7, 0x07, door.screen.video));
}

TEST_F(FieldEditorsTest, TextsAreEditedInTheirWidth) {
  // 80 characters for a field of 66. After Del the field holds characters 1 to 65, which are 39
  // a's and 26 b's, and the 14 that never fitted are dropped from the stored text. Left with Tab
  // alone, all 80 stay.
  const std::string long_comment = std::string(40, 'a') + std::string(40, 'b');
  const struct {
    const char* what;
    std::string text;
    int width;
    std::string keys;
    std::string result;
    uint8_t key;
    std::string shown;
  } cases[] = {
      {"typing starts at the first character, inserting", "John", 35, "X\t", "XJohn",
       field_key::kTab, "XJohn" + Fill(30)},
      {"End and more", "John", 10, kEnd + "ny\r", "Johnny", field_key::kEnter, "Johnny" + Fill(4)},
      {"a stored text longer than the field is shown cut and kept", long_comment, 66, "\t",
       long_comment, field_key::kTab, long_comment.substr(0, 66)},
      {"a cut text that is changed is stored as the field shows it", long_comment, 66, kDel + "\r",
       long_comment.substr(1, 65), field_key::kEnter, long_comment.substr(1, 65) + Fill(1)},
      {"control bytes are shown as ? and kept", "A\x0C\x19Z", 10, "\t", "A\x0C\x19Z",
       field_key::kTab, "A??Z" + Fill(6)},
      {"Esc does not undo an edit of a text", "ab", 10, std::string("c") + kEsc, "cab",
       field_key::kEsc, "cab" + Fill(7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows use fields of different widths on the same line, so remains of a 35-cell field
    // would otherwise stand behind a 10-cell one and break the check for a blank cell there.
    door.screen.ClearWindow(7);
    Press(c.keys);
    std::string text = c.text;
    editors.EditText(kColumn, kRow, text, c.width);
    EXPECT_EQ(text, c.result);
    EXPECT_EQ(editors.LastFieldKey, c.key);
    EXPECT_EQ(Cells(c.width), c.shown);
    // Nothing is written past the field.
    EXPECT_EQ(Cells(1, kColumn + c.width), " ");
  }
}

TEST_F(FieldEditorsTest, CharacterFieldTakesOneCharacter) {
  // Ctrl-Y removes the Z, and G then fills the only cell, which ends the edit without Enter.
  Press(std::string(kCtrlY) + "G");
  uint8_t protocol = 'Z';
  editors.EditChar(kColumn, kRow, protocol);
  EXPECT_EQ(protocol, 'G');
  EXPECT_EQ(editors.LastFieldKey, field_key::kFieldFull);
  // The second cell is still blank: a field of one character draws no fill behind itself.
  EXPECT_EQ(Cells(2), "G ");
}

TEST_F(FieldEditorsTest, DatePartsEditTwoDigits) {
  const struct {
    const char* what;
    std::string text;
    // Parts count from 1 and are two digits each, with the separator of the text kept: part 1 of
    // "20:15" is the hours. With an empty text, part 2 and the key 5 give "00-05", the missing
    // first part being filled with zeros.
    int part;
    std::string keys;
    std::string result;
  } cases[] = {
      {"a single digit gets a leading zero", "12-31-94", 2, std::string(kCtrlY) + "7\r",
       "12-07-94"},
      {"an emptied part becomes 00", "12-31-94", 2, std::string(kCtrlY) + "\r", "12-00-94"},
      {"the month", "12-31-94", 1, std::string(kCtrlY) + "01", "01-31-94"},
      {"the year left alone", "12-31-94", 3, "\t", "12-31-94"},
      {"the hours of a time", "20:15", 1, std::string(kCtrlY) + "9\r", "09:15"},
      {"the minutes of a time", "20:15", 2, std::string(kCtrlY) + "30", "20:30"},
      {"a damaged date left alone stays", "1-2", 2, "\t", "1-2"},
      {"a date cut short is made whole up to the part", "", 2, std::string(kCtrlY) + "5\r",
       "00-05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Press(c.keys);
    std::string text = c.text;
    editors.EditDatePart(kColumn, kRow, text, c.part);
    EXPECT_EQ(text, c.result);
    // The whole text is on the screen, not just the edited part. Only its own length is compared,
    // since a longer date from an earlier row may still stand behind it.
    EXPECT_EQ(Cells(static_cast<int>(text.size())), text);
    EXPECT_TRUE(AllInColour(static_cast<int>(text.size()), 7, door.screen.video));
  }
}

TEST_F(FieldEditorsTest, FlagStringsAreEightXAndDash) {
  const struct {
    const char* what;
    // Bit 0 is the leftmost cell, so 0b101 shows as "X-X-----". Typing "-x" into the emptied field
    // gives 0b10: a lower-case x counts as set, stays as typed on the screen, and the six missing
    // places become dashes.
    uint8_t flags;
    std::string keys;
    uint8_t result;
    uint8_t key;
    std::string shown;
  } cases[] = {
      {"shown bit 0 first and left alone", 0b101, "\t", 0b101, field_key::kTab, "X-X-----"},
      {"a shorter text is padded with -", 0b101, std::string(kCtrlY) + "-x\r", 0b10,
       field_key::kEnter, "-x------"},
      {"typing goes over the flag under the cursor", 0b101, kRight + "X\r", 0b111,
       field_key::kEnter, "XXX-----"},
      {"other characters are refused", 0, "Y1 \r", 0, field_key::kEnter, "--------"},
      {"typing the last place moves on", 0, "XXXXXXXX", 0xFF, field_key::kFieldFull, "XXXXXXXX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Press(c.keys);
    uint8_t flags = c.flags;
    editors.EditFlagString(kColumn, kRow, flags);
    EXPECT_EQ(flags, c.result);
    EXPECT_EQ(editors.LastFieldKey, c.key);
    EXPECT_EQ(Cells(8), c.shown);
  }
  // The flags are typed over and not inserted, as the second of "X-X-----" becoming X shows, while
  // text fields rely on inserting. The flag editor must therefore leave the mode as it found it.
  EXPECT_TRUE(door.editor.EditInsertMode) << "the door's own insert mode comes back";
}

TEST_F(FieldEditorsTest, FlagBitsAreAnsweredYesOrNo) {
  const struct {
    const char* what;
    uint8_t flags;
    // Counted from 0 at the low end. Only this bit may change: n on bit 0 of 0xFF leaves 0xFE. The
    // answer ends the edit at once, with no Enter.
    int bit;
    std::string keys;
    uint8_t result;
    uint8_t key;
  } cases[] = {
      {"y sets a clear bit", 0, 3, "y", 0b1000, field_key::kYes},
      {"Tab leaves it clear", 0, 3, "\t", 0, field_key::kTab},
      {"n clears a set bit", 0xFF, 0, "n", 0xFE, field_key::kNo},
      {"Space and other letters do nothing", 0x80, 7, " x\r", 0x80, field_key::kEnter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Press(c.keys);
    uint8_t flags = c.flags;
    editors.EditFlagBit(kColumn, kRow, flags, c.bit);
    EXPECT_EQ(flags, c.result);
    EXPECT_EQ(editors.LastFieldKey, c.key);
    // The shift binds tighter than the &, so this tests the one bit: 0b1000 >> 3 & 1 is 1 and
    // expects Y.
    EXPECT_EQ(Cells(1), (c.result >> c.bit & 1) != 0 ? "Y" : "N");
    EXPECT_TRUE(AllInColour(1, 7, door.screen.video));
  }
  // Drawing alone, with no key read; two columns further on, so that the Y cannot be one left by
  // the edits above.
  editors.ShowFlagBit(kColumn + 2, kRow, 0b10, 1);
  EXPECT_EQ(Cells(1, kColumn + 2), "Y");
}

TEST_F(FieldEditorsTest, WaitFieldKeyEndsOnTheKeysThatMove) {
  const struct {
    const char* what;
    // Each switch lets further keys end the wait; without it they are read and dropped. With space
    // set, "y " drops the y and ends on Space, and with yes_no set, " n" drops the Space and ends
    // on n.
    bool space, yes_no;
    std::string keys;
    uint8_t key;
  } cases[] = {
      {"Space, Y, N, Left and Right do nothing on a plain field", false, false,
       " YyNn" + kLeft + kRight + kPgDn + "\t", field_key::kTab},
      {"Enter", false, false, "\r", field_key::kEnter},
      {"Esc", false, false, kEsc, field_key::kEsc},
      {"Up", false, false, kUp, field_key::kUp},
      {"Down", false, false, kDown, field_key::kDown},
      {"Shift-Tab", false, false, kShiftTab, field_key::kShiftTab},
      {"Ctrl-Enter", false, false, kCtrlEnter, field_key::kCtrlEnter},
      {"Space on a toggle", true, false, "y ", field_key::kSpace},
      {"n on a yes/no field, upper-cased", false, true, " n", field_key::kNo},
      {"Y on a yes/no field", false, true, "Y", field_key::kYes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Press(c.keys);
    editors.WaitFieldKey(kColumn, kRow, c.space, c.yes_no);
    EXPECT_EQ(editors.LastFieldKey, c.key);
    // The cursor is left on the field itself, whichever key ended the wait.
    EXPECT_EQ(door.screen.WhereX(), kColumn);
    EXPECT_EQ(door.screen.WhereY(), kRow);
  }
}

// Another door's form for the caller: with output not held back, the caller's terminal
// shows every field as the local screen does, in both colours, with the cursor where the
// local one is.
TEST(FieldEditorsForTheCaller, TheCallersTerminalShowsTheFieldsAsTheLocalScreen) {
  // Built without the fixture, which would hold the output back and fail on any byte sent.
  testing::FakeHost host;
  testing::OutputDoor made = testing::MakeOutputDoor(host.platform(), CallerTerminal::kAnsi);
  Door& door = *made.door;
  door.hotkeys.Actions[scan::kUp] = nullptr;
  door.hotkeys.Actions[scan::kDown] = nullptr;
  FieldEditors editors(door);
  testing::VtermJudge caller;

  // The keys of all four fields in one go, so the calls below must keep this order. X, End, y and
  // Tab make "XAnny"; 77 needs its Enter because a maximum of 999 gives three cells; "-x" sets bit
  // 1; and the last field drops the Space and takes y.
  host.console.Press(std::string("X") + kEnd + "y\t" + kCtrlY + "77\r" + "-x\r" + " y");
  std::string name = "Ann";
  // Each field gets a row of its own, 3 to 6, so that all four are still on the screen when it is
  // compared at the end.
  editors.EditText(11, 3, name, 20);
  int32_t number = 5;
  editors.EditNumber(11, 4, number, 0, 999);
  uint8_t flags = 0;
  editors.EditFlagString(11, 5, flags);
  uint8_t bits = 0;
  editors.EditFlagBit(11, 6, bits, 2);
  EXPECT_EQ(name, "XAnny");
  EXPECT_EQ(number, 77);
  EXPECT_EQ(flags, 0b10);
  EXPECT_EQ(bits, 0b100);

  // The port may still hold bytes, and the caller's terminal has to be fed all of them before its
  // screen can match the local one.
  door.port.Flush();
  caller.Feed(made.link->TakeSent());
  EXPECT_EQ(caller.Differences(door.screen.video), "");
  EXPECT_EQ(caller.CursorColumn(), door.screen.WhereX());
  EXPECT_EQ(caller.CursorRow(), door.screen.WhereY());
}

}  // namespace
}  // namespace yoxi
