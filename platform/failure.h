// The two ways the door ends early: an orderly stop and a run-time failure.
//
// Every end of the program travels as an exception up to main(), which then runs
// ShutdownDoor exactly once. Nothing in the library calls exit().
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
namespace yoxi {
using SourceLocation = std::source_location;
}  // namespace yoxi
#else
namespace yoxi {
// Compilers without std::source_location (clang 14, used for the fuzzers): the same two
// facts from the compiler's builtins.
struct SourceLocation {
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          unsigned line = __builtin_LINE()) noexcept {
    return SourceLocation{file, line};
  }
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr unsigned line() const noexcept { return line_; }
  const char* file_ = "";
  unsigned line_ = 0;
};
}  // namespace yoxi
#endif

namespace yoxi {

// An orderly stop: carrier lost, time up, inactivity, lock-out, a quit key, a
// start-up message, the report's own end. Carries the exit code (0 for all of these).
struct DoorExit {
  int code = 0;
};

// A failure the door does not handle itself (an I/O error on a file that did open, a
// bad LIMITS.RA, a FastWrite below the screen). ShutdownDoor logs it as
// "Runtime error <code> at XXXX:YYYY within door, back to the BBS." and the process
// ends with the code.
class RuntimeFailure : public std::runtime_error {
 public:
  // Codes follow the classic DOS run-time error numbers.
  static constexpr int kFileNotFound = 2;
  static constexpr int kDiskRead = 100;
  static constexpr int kDiskWrite = 101;
  static constexpr int kFileNotOpen = 103;
  static constexpr int kRangeCheck = 201;
  static constexpr int kInvalidFormat = 106;
  static constexpr int kGeneral = 255;

  RuntimeFailure(int code, const std::string& what,
                 SourceLocation where = SourceLocation::current());

  int code() const { return code_; }
  // The place as two 16-bit halves: a number for the source unit and the line.
  uint16_t unit() const { return unit_; }
  uint16_t line() const { return line_; }

 private:
  int code_;
  uint16_t unit_;
  uint16_t line_;
};

}  // namespace yoxi
