// The texts of the status line's ten pages, built from the call and the caller's record.
#pragma once

#include <string>

namespace yoxi {

class Door;

struct StatusPageText {
  std::string line1;  // screen row 24
  std::string line2;  // screen row 25
};

// The two lines of page 1-10, each padded to 80 columns. Page 10 gives two blank lines.
// paging_allowed is what page 1 shows as "[PAGE ON]" or "[PAGE OFF]".
StatusPageText BuildStatusPage(Door& door, int page, bool paging_allowed);

// Page 6: who made the door.
std::string StatusAboutLine1();
std::string StatusAboutLine2();

}  // namespace yoxi
