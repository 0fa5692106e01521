/*
 * Runs the upper-cased password byte by byte through a table worked out at compile time, so
 * lookups replace the bit loop at run time.
 */
#include "door/editor/password_checksum.h"

#include <array>

#include "door/term/text.h"

namespace yoxi {

namespace {

// The 256 entries of the standard CRC-32 table, one for every byte value.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // A 1 bit shifted out folds in the polynomial: n = 128 is down to 1 after seven steps and ends
    // as EDB88320h.
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();
static_assert(kCrcTable[1] == 0x77073096u && kCrcTable[255] == 0x2D02EF8Du,
              "the table of the standard CRC-32");

}  // namespace

uint32_t PasswordChecksum(std::string_view password) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : UpperText(password)) {
    crc = kCrcTable[(crc ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (crc >> 8);
  }
  // An empty password skips the loop and gives the start value.
  return crc;
}

}  // namespace yoxi
