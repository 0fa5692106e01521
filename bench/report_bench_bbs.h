// What the report benches' small BBS shares: the clock times its calls are stored with,
// and the system the door starts on (a multi-line RA, the caller on status page 1).
#pragma once

#include <cstdio>
#include <string>

#include "tools/bbs_fixture.h"

namespace yoxi::bench {

// "HH:MM" of a time given in minutes after midnight (a later day's minutes wrap round).
inline std::string ClockText(long minutes) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(minutes / 60 % 24),
                static_cast<int>(minutes % 60));
  return text;
}

// CONFIG.RA of a multi-line system at dir and the caller's EXITINFO.BBS.
inline void WriteReportSystem(const std::string& dir) {
  fixture::ConfigValues config;
  config.system_path = dir;
  config.multi_line = true;
  fixture::WriteConfig(dir, config);
  fixture::ExitInfoValues caller;
  caller.status_page = 1;
  fixture::WriteExitInfo(dir, caller);
}

}  // namespace yoxi::bench
