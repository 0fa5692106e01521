// Where the session's readers tell the sysop what they found at start-up: the door shows
// it on the local screen (the caller cannot see it yet) and keeps it for standard error.
#pragma once

#include <string_view>

namespace yoxi {

class StartupNotices {
 public:
  virtual ~StartupNotices() = default;
  // A start-up message; end_line ends the line.
  virtual void Notice(std::string_view text, bool end_line = true) = 0;
  // Three bells on the local screen, after the messages that halt the door.
  virtual void Bells() = 0;
};

}  // namespace yoxi
