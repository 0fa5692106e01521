#include "platform/failure.h"

#include <string_view>

namespace yoxi {

namespace {

// A stable 16-bit number for a source file: the base name hashed, so the place in
// the log line does not depend on where the tree was built.
uint16_t UnitNumber(std::string_view file) {
  if (auto slash = file.find_last_of('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  uint32_t h = 2166136261u;
  for (char c : file) {
    h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  }
  return static_cast<uint16_t>(h ^ (h >> 16));
}

}  // namespace

RuntimeFailure::RuntimeFailure(int code, const std::string& what, SourceLocation where)
    : std::runtime_error(what),
      code_(code),
      unit_(UnitNumber(where.file_name())),
      line_(static_cast<uint16_t>(where.line())) {}

}  // namespace yoxi
