// Counting a text in what a caller, a console or a file received.
#pragma once

#include <cstddef>
#include <string_view>

namespace yoxi::testing {

// How many times what occurs in text (overlapping ones counted); 0 for an empty what.
inline size_t Occurrences(std::string_view text, std::string_view what) {
  size_t n = 0;
  if (what.empty()) return n;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace yoxi::testing
