/*
 * Picks the path prefix for per-line files from the session's current settings.
 */
#include "door/session/door_session.h"

#include "door/term/text.h"

namespace yoxi {

std::string NodeDirectory(const DoorSession& s) {
  const std::string directory = AddBackslash(s.Config.Get(config::NodeFileDirectory));
  // SystemPath already went through AddBackslash, so callers append file names directly.
  return directory.empty() ? s.SystemPath : directory;
}

}  // namespace yoxi
