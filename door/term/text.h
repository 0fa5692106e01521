// Text and number helpers: the small operations every screen, log line and file name is
// built from. Texts are byte strings in code page 437 of at most 255 characters; no
// operation fails: every input has a defined result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace yoxi {

constexpr size_t kMaxText = 255;

// Cuts a text to the 255 characters a text can hold.
std::string ClampText(std::string text, size_t capacity = kMaxText);

// Decimal digits without sign or leading zeros; zero and negative values give "0".
std::string IntToText(int32_t value);
// Two upper-case hex digits of the low byte.
std::string ByteToHex(uint32_t value);
// MM-DD-YY of the given date.
std::string DateText(const LocalTime& now);
// HH:MM, with ":SS" and then ".hh" when asked.
std::string TimeText(const LocalTime& now, bool with_seconds = false, bool with_hundredths = false);

// The trimmed text as a signed decimal number ("$" introduces hex); 0 otherwise.
int32_t TextToInt(std::string_view text);
// Every hex digit of the upper-cased text, accumulated modulo 256; others skipped.
uint8_t HexToByte(std::string_view text);

std::string CharRun(char ch, int count);
std::string PadLeft(std::string_view text, int width, char fill = ' ');
std::string PadRight(std::string_view text, int width, char fill = ' ');
std::string CentreText(std::string_view text, int width, char fill = ' ');

// Bytes 0, 9, 32 and 255.
bool IsBlank(uint8_t ch);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string Trim(std::string_view text);
// The text without the blanks at either end, where it stands.
std::string_view TrimmedView(std::string_view text);
// The last character; byte 0 for the empty text.
char LastChar(std::string_view text);
// a-z and eight accented letters of code page 437 to their capitals.
uint8_t UpCaseChar(uint8_t ch);
std::string UpperText(std::string_view text);
// a-z to A-Z only (code letters of the mark-up and the caller-record display codes).
uint8_t AsciiUpCaseChar(uint8_t ch);

// The trimmed directory with "\" appended unless it is empty or ends in ":" or "\".
std::string AddBackslash(std::string_view directory);

// Whole years from a MM-DD-YY birth date; 0 when the date is impossible.
uint8_t AgeFromBirthDate(std::string_view birth_date, const LocalTime& now);

}  // namespace yoxi
