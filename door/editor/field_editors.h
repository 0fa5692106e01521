// Field editors: each edits one value of a record in place at a fixed place on the
// screen, highlighted while it has the cursor, and leaves the key that ended the edit in
// LastFieldKey, from which a form decides where to go next. Everything is written
// through the door output, so it follows a suspension of the caller's output (the user
// editor's) like any other text.
//
// Sound behaviour kept by every editor: a stored value that does not fit its field (a
// text longer than the field, a number wider than its digits, a number outside the
// range) is shown cut and stays in the record as it was until the sysop changes what
// the field shows; only a value the sysop types is checked against the range. Control
// bytes of a damaged text are shown as "?" so that they cannot act on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace yoxi {

class Door;

// What LastFieldKey holds after an edit.
namespace field_key {
inline constexpr uint8_t kNone = 0;  // a key the form does not move on
inline constexpr uint8_t kUp = 1;
inline constexpr uint8_t kDown = 2;
inline constexpr uint8_t kShiftTab = 3;
inline constexpr uint8_t kLeftAtStart = 4;  // Left at the start of a field
inline constexpr uint8_t kRightAtEnd = 5;   // Right at the end of a field's text
inline constexpr uint8_t kFieldFull = 6;    // the field became full while typing
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kCtrlEnter = 10;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kEsc = 27;
inline constexpr uint8_t kSpace = 32;  // toggle fields only
inline constexpr uint8_t kNo = 'N';    // yes/no fields only
inline constexpr uint8_t kYes = 'Y';
}  // namespace field_key

// Colours of a field being edited (yellow on blue) and at rest (light grey on black).
inline constexpr uint8_t kEditingForeground = 14;
inline constexpr uint8_t kEditingBackground = 1;
inline constexpr uint8_t kRestingForeground = 7;
inline constexpr uint8_t kRestingBackground = 0;
// Fills the free part of a line-edited field.
inline constexpr uint8_t kFieldFill = 176;

class FieldEditors {
 public:
  explicit FieldEditors(Door& door) : door_(door) {}

  // The key that ended the last edit (field_key::).
  uint8_t LastFieldKey = field_key::kNone;

  // Positions are 1-based screen columns and rows.

  // One line of text, or a number held as text (numeric: digits only, the width that of
  // the maximum's digits, and the edit does not end, but with Esc, until the number is in
  // range; Esc with a number out of range brings the old text back).
  void EditField(int column, int row, std::string& text, int width, bool numeric, int32_t minimum,
                 int32_t maximum);
  void EditText(int column, int row, std::string& text, int width);
  void EditChar(int column, int row, uint8_t& ch);
  void EditNumber(int column, int row, int32_t& value, int32_t minimum, int32_t maximum);
  void EditWord(int column, int row, uint16_t& value, uint16_t minimum, uint16_t maximum);
  void EditByte(int column, int row, uint8_t& value, uint8_t minimum, uint8_t maximum);
  // Two digits of a MM-DD-YY date or an HH:MM time: part 1, 2 or 3.
  void EditDatePart(int column, int row, std::string& text, int part);
  // Eight flags as X (set) and - (clear), bit 0 first.
  void EditFlagString(int column, int row, uint8_t& flags);
  // One flag answered Y or N.
  void EditFlagBit(int column, int row, uint8_t& flags, int bit);
  void ShowFlagBit(int column, int row, uint8_t flags, int bit);
  // Waits on a field that is not typed into for a key that moves on (Space and Y/N
  // too, when allowed).
  void WaitFieldKey(int column, int row, bool space_allowed, bool yes_no_allowed);

  void EditingColours();
  void RestingColours();
  // Writes text at the position in the colours set.
  void WriteAt(int column, int row, std::string_view text);

 private:
  Door& door_;
};

// A stored text as a field shows it: cut to the width, control bytes as "?".
std::string FieldText(std::string_view text, size_t width);
// The decimal digits of a field holding numbers up to maximum (99 gives 2, 65535 gives 5).
int NumberWidth(int32_t maximum);
// The flags as eight X and - characters, bit 0 first.
std::string FlagString(uint8_t flags);

}  // namespace yoxi
