// zeb --check: the installation doctor a sysop runs first. It goes through start-up as
// far as the drop file, the configuration and the language, and tells what it found:
// every file looked for with the Linux path it resolved to (or where it was looked for),
// the caller, the line, the terminal, the system path, the log file, the switches, the
// caller's link, the console and the trace file (each looked at without disturbing it),
// and every damage noticed, each once; it ends with whether the start-up would go through
// or where it would stop, and why. It changes no file.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_options.h"

namespace yoxi {
class Door;
}

namespace zeb {

// Writes the report on out; the exit code (always 0). options are the host options the
// door would start with (the link, console and trace it would use).
int CheckInstallation(yoxi::Door& door, const std::vector<std::string>& words, std::ostream& out,
                      const yoxi::HostOptions& options = {});

}  // namespace zeb
