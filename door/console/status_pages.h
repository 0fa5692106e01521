// The texts of the status line's ten pages, built from the call and the caller's record.
#pragma once

#include <string>

namespace yoxi {

class Door;
struct DoorSession;

struct StatusPageText {
  std::string line1;  // screen row 24
  std::string line2;  // screen row 25
};

// The two lines of page 1-10, each padded to 80 columns. Page 10 gives two blank lines.
// paging_allowed is what page 1 shows as "[PAGE ON]" or "[PAGE OFF]".
StatusPageText BuildStatusPage(Door& door, int page, bool paging_allowed);

// Page 1 folded into one row of at most 80 columns, for a console of 24 rows: the
// caller's name, line, security, minutes left, the paging mark and [SN]. "[WANTS CHAT]"
// goes over the paging mark at kFoldedWantsChatColumn (0-based).
std::string FoldedCallSummary(Door& door, bool paging_allowed);
inline constexpr int kFoldedWantsChatColumn = 63;

// Page 6: the door's name and what it does, as the door gives them (DoorInfo), and the
// library it is made with.
std::string StatusAboutLine1(const DoorSession& s);
std::string StatusAboutLine2();

}  // namespace yoxi
