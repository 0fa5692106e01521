// What the sysop's terminal is given of the door's texts (the start-up messages on
// standard error, the installation check): code page 437 as UTF-8, line ends kept, the
// other control bytes left out.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "door/run_door.h"

namespace yoxi {
namespace {

TEST(ForSysopTerminal, CodePage437AsUtf8AndNoControlBytes) {
  struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"\xFE Error opening CONFIG.RA!\n", "\u25A0 Error opening CONFIG.RA!\n"},
      {"\xDA\xC4\xC4\xBF", "\u250C\u2500\u2500\u2510"},
      {"a\x07"
       "b\x1b[0m\r\nc",
       "ab[0m\nc"},
      {"ends in\xB3", "ends in\u2502"},
      {"\x01\x02\x7f", "\x7f"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ForSysopTerminal(c.text), c.shown) << c.text;
    std::ostringstream written;
    WriteForSysopTerminal(written, c.text);
    EXPECT_EQ(written.str(), c.shown) << c.text;
  }
}

}  // namespace
}  // namespace yoxi
