/*
 * Converts between CP437 bytes, Unicode code points and UTF-8. A byte indexes kCp437ToUnicode
 * directly; the way back searches kReverse, which is built from that same array at compile time.
 * Code points below 128 skip the search and come back unchanged.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace yoxi {
namespace {

// Code points above 127 and their bytes, sorted by code point for a binary search.
struct Reverse {
  char32_t unicode;
  uint8_t byte;
};

constexpr int kReverseCount = 31 + 1 + 128;  // glyphs 1-31, 127, 128-255

constexpr std::array<Reverse, kReverseCount> MakeReverse() {
  std::array<Reverse, kReverseCount> table{};
  int n = 0;
  for (int b = 1; b < 256; ++b) {
    // ASCII 32-126 needs no entry; the bytes that remain must number exactly kReverseCount.
    if (b >= 32 && b < 127) continue;
    table[n++] = Reverse{kCp437ToUnicode[b], static_cast<uint8_t>(b)};
  }
  std::sort(table.begin(), table.end(),
            [](const Reverse& a, const Reverse& b) { return a.unicode < b.unicode; });
  return table;
}

constexpr std::array<Reverse, kReverseCount> kReverse = MakeReverse();

}  // namespace

void AppendUtf8(char32_t u, std::string& out) {
  // Surrogates and values past the Unicode range have no valid UTF-8 form, so U+FFFD takes their
  // place.
  if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) u = 0xFFFD;
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    // For example, U+00E9 gives 0xC3 and then 0xA9.
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (u >> 18)));
    out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

std::string Cp437ToUtf8(uint8_t c) {
  std::string out;
  AppendUtf8(kCp437ToUnicode[c], out);
  return out;
}

int UnicodeToCp437(char32_t u) {
  if (u < 0x80) return static_cast<int>(u);
  const auto it = std::lower_bound(kReverse.begin(), kReverse.end(), u,
                                   [](const Reverse& r, char32_t v) { return r.unicode < v; });
  // The search stops at the first entry not below u, so without the equality test an unmapped
  // character would return its neighbour's byte.
  if (it == kReverse.end() || it->unicode != u) return -1;
  return it->byte;
}

}  // namespace yoxi
