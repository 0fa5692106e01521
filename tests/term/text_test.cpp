// The text and number helpers: screens are laid out column by column from these
// results, so each edge (no cutting, zero filling, blanks, odd input) is pinned down.
#include "door/term/text.h"

#include <gtest/gtest.h>

namespace yoxi {
namespace {

// Negative values become "0" rather than getting a sign, and ByteToHex keeps the low byte only, so
// 0x1FF gives "FF". The lowest int32_t is written as -2147483647 - 1 because 2147483648 does not
// fit an int literal.
TEST(TextHelpers, NumbersToText) {
  struct {
    int32_t value;
    std::string expected;
  } cases[] = {{0, "0"}, {-5, "0"}, {7, "7"}, {2147483647, "2147483647"}, {-2147483647 - 1, "0"}};
  for (const auto& c : cases) EXPECT_EQ(IntToText(c.value), c.expected) << c.value;

  struct {
    uint32_t value;
    std::string expected;
  } hex[] = {{15, "0F"}, {160, "A0"}, {0x1FF, "FF"}, {0, "00"}};
  for (const auto& c : hex) EXPECT_EQ(ByteToHex(c.value), c.expected) << c.value;
}

// TextToInt takes the whole trimmed text or nothing: one stray character gives 0, and so does a
// value out of range, which is not clamped. 2147483648 therefore gives 0, while -2147483648 still
// fits.
TEST(TextHelpers, TextToNumbers) {
  struct {
    std::string text;
    int32_t expected;
  } cases[] = {{" 42 ", 42},
               {"4 2", 0},
               {"", 0},
               {"-7", -7},
               {"+9", 9},
               {"$1A", 26},
               {"$1a", 26},
               {"-", 0},
               {"$", 0},
               {"12x", 0},
               {"2147483647", 2147483647},
               {"2147483648", 0},
               {"-2147483648", -2147483647 - 1},
               {"99999999999999999999", 0},
               {"\t5\xFF", 5}};
  for (const auto& c : cases) EXPECT_EQ(TextToInt(c.text), c.expected) << c.text;

  struct {
    std::string text;
    uint8_t expected;
  } hex[] = {{"1f", 31}, {"G1F", 31}, {"123", 0x23}, {"zz", 0}, {"", 0}};
  // HexToByte is more lenient: a bad digit does not void the rest, so "G1F" is still 31, and of
  // "123" only the low byte 0x23 remains.
  for (const auto& c : hex) EXPECT_EQ(HexToByte(c.text), c.expected) << c.text;
}

// A width below the text's length returns the text whole. CentreText fills on the left only: "abc"
// in 8 columns gets (8 - 3) / 2 = 2 blanks and none after it.
TEST(TextHelpers, FillingNeverCuts) {
  struct {
    std::string got;
    std::string expected;
  } cases[] = {
      {PadLeft("123", 2, '0'), "123"}, {PadLeft("7", 2, '0'), "07"},
      {PadRight("ab", 4), "ab  "},     {PadRight("abcdef", 4), "abcdef"},
      {CentreText("abc", 8), "  abc"}, {CentreText("abcdef", 4), "abcdef"},
      {CharRun('-', 3), "---"},        {CharRun('-', 0), ""},
      {CharRun('-', -2), ""},          {PadLeft("x", 300).substr(0, 1), " "},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
  // Widths above 255 are held to 255, so the x here has 254 blanks before it.
  EXPECT_EQ(PadLeft("x", 300).size(), 255u);
  EXPECT_EQ(CharRun('a', 300).size(), 255u);
}

// NUL, tab and 0xFF are trimmed like blanks. The strings holding a NUL need an explicit length,
// since a plain literal would end at it.
TEST(TextHelpers, TrimmingAndCharacters) {
  struct {
    std::string text;
    std::string left, right, both;
  } cases[] = {
      {"  a b  ", "a b  ", "  a b", "a b"},
      {std::string("\0\t x\xFF", 5), "x\xFF", std::string("\0\t x", 4), "x"},
      {"", "", "", ""},
      {"   ", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimLeft(c.text), c.left);
    EXPECT_EQ(TrimRight(c.text), c.right);
    EXPECT_EQ(Trim(c.text), c.both);
  }
  EXPECT_EQ(LastChar(""), '\0');
  EXPECT_EQ(LastChar("ab"), 'b');

  struct {
    uint8_t in, out;
  } upper[] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'1', '1'}, {129, 154},
               {130, 144}, {132, 142}, {134, 143}, {135, 128}, {145, 146},
               {148, 153}, {164, 165}, {133, 133}, {137, 137}, {160, 160}};
  // Some codes above 127 have their capital at an unrelated code, so no fixed offset works; 133,
  // 137 and 160 have to come back unchanged.
  for (const auto& c : upper) EXPECT_EQ(UpCaseChar(c.in), c.out) << int(c.in);
  EXPECT_EQ(UpperText("c:\\ra\\line*n.log"), "C:\\RA\\LINE*N.LOG");
}

// AddBackslash trims first, then leaves empty text and a bare drive alone: on DOS "C:" means the
// drive's current directory, and "C:\" would mean its root.
TEST(TextHelpers, PathsAndDates) {
  struct {
    std::string in, out;
  } paths[] = {{"C:", "C:"},
               {" C:\\BBS ", "C:\\BBS\\"},
               {"", ""},
               {"C:\\RA\\", "C:\\RA\\"},
               {"/srv/bbs", "/srv/bbs\\"}};
  for (const auto& c : paths) EXPECT_EQ(AddBackslash(c.in), c.out) << c.in;

  // The fourth value is the weekday; the time is 09:05:03.07. The ages below are reckoned from
  // this day.
  const LocalTime t{1995, 5, 10, 3, 9, 5, 3, 7};
  EXPECT_EQ(TimeText(t), "09:05");
  EXPECT_EQ(TimeText(t, true), "09:05:03");
  EXPECT_EQ(TimeText(t, true, true), "09:05:03.07");
  EXPECT_EQ(DateText(t), "05-10-95");

  struct {
    std::string birth;
    uint8_t age;
  } ages[] = {{"05-10-70", 25}, {"05-11-70", 24}, {"04-30-70", 25}, {"13-01-70", 0},
              {"05-10-99", 0},  {"05-10-95", 0},  {"", 0},          {"00-10-70", 0}};
  // The birthday itself already counts, so 05-10-70 gives 25 and 05-11-70 still 24. A year after
  // the present one gives 0, not a negative number wrapped into the byte, and so does an
  // impossible month.
  for (const auto& c : ages) EXPECT_EQ(AgeFromBirthDate(c.birth, t), c.age) << c.birth;
}

}  // namespace
}  // namespace yoxi
