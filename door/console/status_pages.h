// The texts of the status line's ten pages, built from the call and the caller's record.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace yoxi {

class Door;
struct DoorSession;

// A text of the status line, made in a room of its own: each text on the line is cut to
// the width of the screen, and every cut and pad on the way lies within that width, so
// what would go past the last column is never kept and a page is made without taking
// any memory.
class StatusText {
 public:
  static constexpr size_t kWidth = 80;

  StatusText() = default;
  StatusText(std::string_view text) { *this += text; }
  StatusText(const char* text) : StatusText(std::string_view(text)) {}
  StatusText(const std::string& text) : StatusText(std::string_view(text)) {}

  StatusText& operator+=(std::string_view text) {
    const size_t taken = std::min(text.size(), kWidth - size_);
    text.copy(chars_.data() + size_, taken);
    size_ += taken;
    return *this;
  }
  StatusText& operator+=(char c) {
    if (size_ < kWidth) chars_[size_++] = c;
    return *this;
  }
  // Cuts the text to width columns.
  void Cut(size_t width) { size_ = std::min(size_, width); }
  // Pads with blanks to n columns; a longer text (and a negative n) is left as it is.
  void Pad(int n) {
    const size_t width = std::min(static_cast<size_t>(std::max(n, 0)), kWidth);
    while (size_ < width) chars_[size_++] = ' ';
  }

  std::string_view view() const { return std::string_view(chars_.data(), size_); }
  size_t size() const { return size_; }

 private:
  std::array<char, kWidth> chars_;
  size_t size_ = 0;
};

struct StatusPageText {
  StatusText line1;  // screen row 24
  StatusText line2;  // screen row 25
};

// The two lines of page 1-10, each padded to 80 columns. Page 10 gives two blank lines.
// paging_allowed is what page 1 shows as "[PAGE ON]" or "[PAGE OFF]".
StatusPageText BuildStatusPage(Door& door, int page, bool paging_allowed);

// Page 1 folded into one row of at most 80 columns, for a console of 24 rows: the
// caller's name, line, security, minutes left, the paging mark and [SN]. "[WANTS CHAT]"
// goes over the paging mark at kFoldedWantsChatColumn (0-based).
StatusText FoldedCallSummary(Door& door, bool paging_allowed);
inline constexpr int kFoldedWantsChatColumn = 63;

// Page 6: the door's name and what it does, as the door gives them (DoorInfo), and the
// library it is made with.
std::string StatusAboutLine1(const DoorSession& s);
std::string StatusAboutLine2();

}  // namespace yoxi
