/*
 * Turns numbers, dates and times into text and back, and pads, trims and upper-cases byte strings.
 * The functions share no changing state: each works from its arguments alone, so calls may come in
 * any order. Date and time texts are put together from two-digit fields, which rest on the number
 * and padding helpers. Input that cannot be read gives a plain fallback, such as 0 or an empty
 * text, and not an error.
 */
#include "door/term/text.h"

#include <array>

namespace yoxi {

namespace {

// The position of each digit is its value: ByteToHex indexes the table and HexToByte searches it,
// so the order must stay as it is.
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// Pads but never cuts: 7 gives "07" and 123 stays "123". Callers reduce a year to two digits
// first.
std::string TwoDigits(int value) { return PadLeft(IntToText(value), 2, '0'); }

}  // namespace

std::string ClampText(std::string text, size_t capacity) {
  if (text.size() > capacity) text.resize(capacity);
  return text;
}

std::string IntToText(int32_t value) {
  if (value <= 0) return "0";
  std::string digits;
  while (value > 0) {
    // Digits come out lowest first, so each goes in at the front: 305 grows as "5", "05", "305".
    digits.insert(digits.begin(), static_cast<char>('0' + value % 10));
    value /= 10;
  }
  return digits;
}

std::string ByteToHex(uint32_t value) {
  const uint8_t b = static_cast<uint8_t>(value);
  return {kHexDigits[b >> 4], kHexDigits[b & 15]};
}

std::string DateText(const LocalTime& now) {
  return TwoDigits(now.month) + "-" + TwoDigits(now.day) + "-" + TwoDigits(now.year % 100);
}

std::string TimeText(const LocalTime& now, bool with_seconds, bool with_hundredths) {
  std::string t = TwoDigits(now.hour) + ":" + TwoDigits(now.minute);
  if (with_seconds) t += ":" + TwoDigits(now.second);
  if (with_hundredths) t += "." + TwoDigits(now.hundredths);
  return t;
}

// Accepts blanks, one sign, then "$" for hex, in that order, so "-$10" is -16. One wrong character
// makes the whole result 0, not the digits read before it.
int32_t TextToInt(std::string_view text) {
  // Trimmed in place: this runs for every colour and cursor code the door writes.
  std::string_view t = text;
  while (!t.empty() && IsBlank(static_cast<uint8_t>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && IsBlank(static_cast<uint8_t>(t.back()))) t.remove_suffix(1);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    negative = t[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < t.size() && t[i] == '$') {
    hex = true;
    ++i;
  }
  // A sign or "$" with nothing after it counts as no number.
  if (i >= t.size()) return 0;
  int64_t value = 0;
  // The negative range reaches one further than the positive. The check after each digit keeps the
  // 64-bit value far from overflow.
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return 0;
    }
    value = value * (hex ? 16 : 10) + digit;
    if (value > limit) return 0;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

uint8_t HexToByte(std::string_view text) {
  uint8_t value = 0;
  for (char raw : text) {
    const uint8_t c = UpCaseChar(static_cast<uint8_t>(raw));
    const size_t digit = kHexDigits.find(static_cast<char>(c));
    if (digit == std::string_view::npos) continue;
    // The cast drops the higher digits, so the last two decide: "1A3" goes 1, 26, then 419, which
    // is kept as 163 (A3).
    value = static_cast<uint8_t>(value * 16 + digit);
  }
  return value;
}

std::string CharRun(char ch, int count) {
  if (count <= 0) return {};
  return std::string(static_cast<size_t>(count > 255 ? 255 : count), ch);
}

// Both pads make their text once, in room for all of it (the status line and the
// sysop's prompts pad to the screen's width at every draw).
std::string PadLeft(std::string_view text, int width, char fill) {
  // The sizes are compared as int, so a zero or negative width gives no fill instead of wrapping
  // to a huge count.
  const size_t fills =
      static_cast<int>(text.size()) < width ? static_cast<size_t>(width) - text.size() : 0;
  std::string t;
  t.reserve(fills + text.size());
  t.append(fills, fill).append(text);
  // The cut falls on the right end: past 255 characters this pad loses the text itself, while
  // PadRight loses fill first.
  return ClampText(std::move(t));
}

std::string PadRight(std::string_view text, int width, char fill) {
  const size_t fills =
      static_cast<int>(text.size()) < width ? static_cast<size_t>(width) - text.size() : 0;
  std::string t;
  t.reserve(text.size() + fills);
  t.append(text).append(fills, fill);
  return ClampText(std::move(t));
}

std::string CentreText(std::string_view text, int width, char fill) {
  const int length = static_cast<int>(text.size());
  if (length >= width) return std::string(text);
  // Only the left side is filled: "abc" in width 10 is padded to 3 + 7 / 2 = 6, three fills and
  // the text.
  return PadLeft(text, length + (width - length) / 2, fill);
}

bool IsBlank(uint8_t ch) { return ch == 0 || ch == 9 || ch == 32 || ch == 255; }

std::string TrimLeft(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(static_cast<uint8_t>(text[i]))) ++i;
  return std::string(text.substr(i));
}

std::string TrimRight(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && IsBlank(static_cast<uint8_t>(text[n - 1]))) --n;
  return std::string(text.substr(0, n));
}

std::string_view TrimmedView(std::string_view text) {
  // The end is found first and bounds the search for the start, so an all-blank text gives an
  // empty view.
  size_t n = text.size();
  while (n > 0 && IsBlank(static_cast<uint8_t>(text[n - 1]))) --n;
  size_t i = 0;
  while (i < n && IsBlank(static_cast<uint8_t>(text[i]))) ++i;
  return text.substr(i, n - i);
}

std::string Trim(std::string_view text) {
  // Both ends found first, then one copy of what lies between.
  return std::string(TrimmedView(text));
}

char LastChar(std::string_view text) { return text.empty() ? '\0' : text.back(); }

uint8_t UpCaseChar(uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<uint8_t>(ch - 'a' + 'A');
  switch (ch) {
    // clang-format off
    case 129: return 154;  // u umlaut
    case 130: return 144;  // e acute
    case 132: return 142;  // a umlaut
    case 134: return 143;  // a ring
    case 135: return 128;  // c cedilla
    case 145: return 146;  // ae
    case 148: return 153;  // o umlaut
    case 164: return 165;  // n tilde
    default: return ch;
      // clang-format on
  }
}

uint8_t AsciiUpCaseChar(uint8_t ch) {
  return (ch >= 'a' && ch <= 'z') ? static_cast<uint8_t>(ch - 'a' + 'A') : ch;
}

std::string UpperText(std::string_view text) {
  std::string t(text);
  // Goes through uint8_t because char may be signed, and the accented codes above 127 would then
  // match no case.
  for (char& c : t) c = static_cast<char>(UpCaseChar(static_cast<uint8_t>(c)));
  return t;
}

std::string AddBackslash(std::string_view directory) {
  std::string d = Trim(directory);
  if (!d.empty() && d.back() != ':' && d.back() != '\\') d += '\\';
  return ClampText(std::move(d));
}

uint8_t AgeFromBirthDate(std::string_view birth_date, const LocalTime& now) {
  auto part = [&](size_t from) -> uint8_t {
    // substr throws when it starts past the end, so a short date yields 0 here, and a month or day
    // of 0 is refused below.
    if (from >= birth_date.size()) return 0;
    // A negative part such as "-5" wraps to 251, which the range checks below refuse.
    return static_cast<uint8_t>(TextToInt(birth_date.substr(from, 2)));
  };
  const uint8_t month = part(0);
  const uint8_t day = part(3);
  const uint8_t year = part(6);
  const int this_year = now.year % 100;
  if (year > 99 || month < 1 || month > 12 || day < 1 || day > 31 || year >= this_year) return 0;
  // Starts as if this year's birthday were still to come: born 06-15-80, on June 14, 1995 the age
  // is 95 - 80 - 1 = 14, and from June 15 it is 15.
  int age = this_year - year - 1;
  if (now.month > month || (now.month == month && now.day >= day)) ++age;
  return static_cast<uint8_t>(age);
}

}  // namespace yoxi
