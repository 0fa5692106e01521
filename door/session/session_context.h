// What the readers of the BBS's files are given: the session record they fill, the host
// they read through, the log, and where they tell the sysop what they found at start-up.
// A Door hands itself on as one (it converts), so door-level callers pass the door.
#pragma once

#include <string_view>

#include "door/session/bbs_log.h"
#include "door/session/door_session.h"
#include "door/session/startup_notices.h"
#include "platform/platform.h"

namespace yoxi {

struct SessionContext {
  DoorSession& session;
  const Platform& platform;
  BbsLog& log;
  StartupNotices& notices;

  Clock& clock() const { return *platform.clock; }
  Environment& env() const { return *platform.env; }
  FileSystem& files() const { return *platform.files; }
};

// A start-up message (end_line ends the line), and the three bells after the messages
// that halt the door.
inline void StartupMessage(const SessionContext& c, std::string_view text, bool end_line = true) {
  c.notices.Notice(text, end_line);
}
inline void StartupBells(const SessionContext& c) { c.notices.Bells(); }

}  // namespace yoxi
