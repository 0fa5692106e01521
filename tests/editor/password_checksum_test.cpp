// The password checksum against values computed apart from the door (the standard
// CRC-32 of the upper-cased text, complemented).
#include "door/editor/password_checksum.h"

#include <gtest/gtest.h>

#include <string>

namespace yoxi {
namespace {

TEST(PasswordChecksum, IsTheComplementedCrc32OfTheUpperCasedText) {
  const struct {
    std::string password;
    uint32_t checksum;
  } cases[] = {
      {"", 0xFFFFFFFFu},
      {"123456789", 0x340BC6D9u},
      {"SECRET", 0x53A5D09Cu},
      {"secret", 0x53A5D09Cu},  // the case the caller types does not count
      {"SeCrEt", 0x53A5D09Cu},
      {"pass word", 0x0355899Au},
      // National letters: a umlaut, u umlaut and e acute upper-case as the BBS does it.
      {"\x84\x81\x82", 0x90B4E1B3u},
      {"\x8E\x9A\x90", 0x90B4E1B3u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PasswordChecksum(c.password), c.checksum) << '"' << c.password << '"';
  }
}

}  // namespace
}  // namespace yoxi
