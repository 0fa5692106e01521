#include "door/editor/field_editors.h"

#include <algorithm>
#include <array>

#include "door/door.h"
#include "door/term/text.h"
#include "platform/pc_keys.h"

namespace yoxi {

namespace {

// The extended keys that move between fields, by scan code, and what they stand for.
struct MovingKey {
  uint8_t scan;
  uint8_t code;
};
constexpr MovingKey kMovingKeys[] = {
    {scan::kDown, field_key::kDown},         {scan::kUp, field_key::kUp},
    {scan::kShiftTab, field_key::kShiftTab}, {scan::kLeft, field_key::kLeftAtStart},
    {scan::kRight, field_key::kRightAtEnd},
};

// The keys that end a line-edited field.
const CharSet& FieldExitKeys() {
  static const CharSet keys = [] {
    CharSet set;
    for (const uint8_t code :
         {field_key::kUp, field_key::kDown, field_key::kShiftTab, field_key::kLeftAtStart,
          field_key::kRightAtEnd, field_key::kFieldFull, field_key::kTab, field_key::kCtrlEnter,
          field_key::kEnter, field_key::kEsc}) {
      set.set(code);
    }
    return set;
  }();
  return keys;
}

// The line editor's options as the field editors need them, for one edit; whatever
// ends the edit (the carrier too) gives the door its own options back.
class EditorOptions {
 public:
  explicit EditorOptions(LineEditor& editor)
      : editor_(editor), cursor_at_end_(editor.EditCursorAtEnd), insert_(editor.EditInsertMode) {
    editor.EditCursorAtEnd = false;  // the cursor starts on the field's first character
  }
  ~EditorOptions() {
    editor_.EditCursorAtEnd = cursor_at_end_;
    editor_.EditInsertMode = insert_;
  }
  EditorOptions(const EditorOptions&) = delete;
  EditorOptions& operator=(const EditorOptions&) = delete;

 private:
  LineEditor& editor_;
  bool cursor_at_end_;
  bool insert_;
};

bool IsFlagSet(char ch) { return ch == 'X' || ch == 'x'; }

constexpr int kMaxFieldWidth = 255;

// A control character would act on the screen: the field shows '?' in its place.
void MarkControls(std::string& shown) {
  for (char& ch : shown) {
    if (static_cast<uint8_t>(ch) < 32) ch = '?';
  }
}

}  // namespace

std::string FieldText(std::string_view text, size_t width) {
  std::string shown(text.substr(0, width));
  MarkControls(shown);
  return shown;
}

int NumberWidth(int32_t maximum) {
  // The digits IntToText spells, counted without spelling them (a field's width is asked
  // at every draw and edit of a number); nothing above 0 is the one digit "0".
  int width = 1;
  for (int32_t rest = maximum; rest >= 10; rest /= 10) ++width;
  return width;
}

std::string FlagString(uint8_t flags) {
  std::string text;
  for (int bit = 0; bit < 8; ++bit) text += (flags >> bit & 1) != 0 ? 'X' : '-';
  return text;
}

void FieldEditors::EditingColours() {
  door_.control.SetBackground(kEditingBackground);
  door_.control.SetForeground(kEditingForeground);
}

void FieldEditors::RestingColours() {
  door_.control.SetBackground(kRestingBackground);
  door_.control.SetForeground(kRestingForeground);
}

void FieldEditors::WriteAt(int column, int row, std::string_view text) {
  door_.control.MoveCursor(column, row);
  door_.output.Write(text);
}

void FieldEditors::EditField(int column, int row, std::string& text, int width, bool numeric,
                             int32_t minimum, int32_t maximum) {
  EditorOptions options(door_.editor);
  EditingColours();
  if (numeric) width = NumberWidth(maximum);
  const size_t w = static_cast<size_t>(std::clamp(width, 1, kMaxFieldWidth));
  // Room for the whole field: the edit and the fill drawn after it need no other text.
  std::string edited;
  edited.reserve(w);
  edited.assign(text, 0, w);
  MarkControls(edited);
  // What the field showed, kept on the stack to tell whether the edit changed it.
  std::array<char, kMaxFieldWidth> shown_chars;
  const std::string_view shown(shown_chars.data(), edited.copy(shown_chars.data(), w));
  static const CharSet kDigits = CharRange('0', '9');
  static const CharSet kPrintable = CharRange(32, 255);
  const CharSet& allowed = numeric ? kDigits : kPrintable;
  for (;;) {
    door_.control.MoveCursor(column, row);
    LastFieldKey =
        door_.editor.EditLine(edited, static_cast<int>(w), allowed, FieldExitKeys(), kFieldFill);
    // What the field showed is left as it was: a stored value out of range stays.
    if (!numeric || edited == shown) break;
    const int32_t value = TextToInt(edited);
    const bool in_range = value >= minimum && value <= maximum;
    if (in_range) break;
    if (LastFieldKey == field_key::kEsc) {
      edited = shown;
      break;
    }
  }
  // The record keeps its stored value (even one longer than the field) until the field
  // is changed.
  if (edited != shown) text = edited;
  RestingColours();
  if (edited.size() < w) edited.append(w - edited.size(), static_cast<char>(kFieldFill));
  WriteAt(column, row, edited);
}

void FieldEditors::EditText(int column, int row, std::string& text, int width) {
  EditField(column, row, text, width, false, 0, 0);
}

void FieldEditors::EditChar(int column, int row, uint8_t& ch) {
  std::string text = ch == 0 ? std::string() : std::string(1, static_cast<char>(ch));
  const std::string stored = text;
  EditField(column, row, text, 1, false, 0, 0);
  if (text != stored) ch = text.empty() ? 0 : static_cast<uint8_t>(text[0]);
}

void FieldEditors::EditNumber(int column, int row, int32_t& value, int32_t minimum,
                              int32_t maximum) {
  std::string text = std::to_string(value);
  const std::string stored = text;
  EditField(column, row, text, 0, true, minimum, maximum);
  if (text != stored) value = TextToInt(text);
}

void FieldEditors::EditWord(int column, int row, uint16_t& value, uint16_t minimum,
                            uint16_t maximum) {
  int32_t number = value;
  EditNumber(column, row, number, minimum, maximum);
  value = static_cast<uint16_t>(number);
}

void FieldEditors::EditByte(int column, int row, uint8_t& value, uint8_t minimum, uint8_t maximum) {
  int32_t number = value;
  EditNumber(column, row, number, minimum, maximum);
  value = static_cast<uint8_t>(number);
}

void FieldEditors::EditDatePart(int column, int row, std::string& text, int part) {
  part = std::clamp(part, 1, 3);
  const size_t at = static_cast<size_t>(3 * part - 3);
  EditingColours();
  WriteAt(column, row, FieldText(text, text.size()));

  const std::string stored = at < text.size() ? text.substr(at, 2) : std::string();
  std::string digits = stored;
  EditField(column + 3 * (part - 1), row, digits, 2, true, 0, 99);
  if (digits != stored) {
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    // A date or time cut short is made whole up to the part: zeros and separators.
    const bool time = text.size() >= 3 && text[2] == ':';
    const std::string_view whole = time ? "00:00" : "00-00-00";
    while (text.size() < at + 2 && text.size() < whole.size()) text += whole[text.size()];
    text.replace(at, 2, digits);
  }
  RestingColours();
  WriteAt(column, row, FieldText(text, text.size()));
}

void FieldEditors::EditFlagString(int column, int row, uint8_t& flags) {
  EditorOptions options(door_.editor);
  // Eight fixed places: typing goes over the flag under the cursor.
  door_.editor.EditInsertMode = false;
  std::string text = FlagString(flags);
  CharSet allowed;
  for (const char ch : {'-', 'X', 'x'}) allowed.set(static_cast<uint8_t>(ch));
  EditingColours();
  door_.control.MoveCursor(column, row);
  LastFieldKey = door_.editor.EditLine(text, 8, allowed, FieldExitKeys(), kFieldFill);
  text = PadRight(text, 8, '-');
  uint8_t edited = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (IsFlagSet(text[static_cast<size_t>(bit)])) edited |= static_cast<uint8_t>(1 << bit);
  }
  flags = edited;
  RestingColours();
  WriteAt(column, row, text);
}

void FieldEditors::EditFlagBit(int column, int row, uint8_t& flags, int bit) {
  const uint8_t mask = static_cast<uint8_t>(1 << (bit & 7));
  EditingColours();
  WriteAt(column, row, (flags & mask) != 0 ? "Y" : "N");
  WaitFieldKey(column, row, false, true);
  if (LastFieldKey == field_key::kYes) flags |= mask;
  if (LastFieldKey == field_key::kNo) flags &= static_cast<uint8_t>(~mask);
  ShowFlagBit(column, row, flags, bit);
}

void FieldEditors::ShowFlagBit(int column, int row, uint8_t flags, int bit) {
  RestingColours();
  WriteAt(column, row, (flags >> (bit & 7) & 1) != 0 ? "Y" : "N");
}

void FieldEditors::WaitFieldKey(int column, int row, bool space_allowed, bool yes_no_allowed) {
  door_.control.MoveCursor(column, row);
  for (;;) {
    uint8_t code = door_.keys.ReadKey();
    if (code == 0) {
      const uint8_t scan = door_.keys.ReadKey();
      // Any other extended key stands for its scan code.
      code = scan;
      for (const MovingKey& k : kMovingKeys) {
        if (k.scan == scan) code = k.code;
      }
    }
    if (space_allowed && code == field_key::kSpace) {
      LastFieldKey = code;
      return;
    }
    if (yes_no_allowed &&
        (UpCaseChar(code) == field_key::kYes || UpCaseChar(code) == field_key::kNo)) {
      LastFieldKey = UpCaseChar(code);
      return;
    }
    switch (code) {
      case field_key::kUp:
      case field_key::kDown:
      case field_key::kShiftTab:
      case field_key::kTab:
      case field_key::kCtrlEnter:
      case field_key::kEnter:
      case field_key::kEsc:
        LastFieldKey = code;
        return;
      default:
        break;
    }
  }
}

}  // namespace yoxi
