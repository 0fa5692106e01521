/*
 * Checks the code page 437 tables in both directions: which glyph a byte shows, control codes
 * included, and which byte a Unicode character goes back to.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace yoxi {
namespace {

TEST(Cp437, ShowsBytesAsThePcScreen) {
  struct {
    uint8_t byte;
    const char* utf8;
  } cases[] = {
      // clang-format off
      {0, " "},          {1, "\u263A"},  {7, "\u2022"},  {13, "\u266A"},
      {24, "\u2191"},    {25, "\u2193"}, {27, "\u2190"}, {31, "\u25BC"},
      {'A', "A"},        {'~', "~"},     {127, "\u2302"}, {128, "\u00C7"},
      {158, "\u20A7"},   {176, "\u2591"}, {179, "\u2502"}, {196, "\u2500"},
      {205, "\u2550"},   {213, "\u2552"}, {219, "\u2588"}, {225, "\u00DF"},
      {254, "\u25A0"},   {255, "\u00A0"},
      // clang-format on
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToUtf8(c.byte), c.utf8) << int(c.byte);
  }
}

TEST(Cp437, ReverseLookupFindsEveryByteOnce) {
  std::set<char32_t> seen;
  // Byte 0 is left out because it shows as a space, like byte 32, and a space goes back to 32.
  for (int b = 1; b < 256; ++b) {
    EXPECT_TRUE(seen.insert(kCp437ToUnicode[b]).second) << "byte " << b << " shares its glyph";
    EXPECT_EQ(UnicodeToCp437(kCp437ToUnicode[b]), b);
  }
  // Control characters keep their own codes besides the glyphs: both U+000D and the note U+266A
  // give 13. Characters the page lacks, such as the euro sign, give -1.
  struct {
    char32_t unicode;
    int expected;
  } cases[] = {
      {U'\r', 13},     {U'\x1b', 27},    {U' ', 32},          {U'\u263A', 1},
      {U'\u25BC', 31}, {U'\u2302', 127}, {U'\u00E9', 130},    {U'\u00A0', 255},
      {U'\u20AC', -1}, {U'\u00C0', -1},  {U'\U0001F600', -1}, {U'\uFFFD', -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnicodeToCp437(c.unicode), c.expected) << std::hex << uint32_t(c.unicode);
  }
}

}  // namespace
}  // namespace yoxi
