// zeb --check: the installation doctor a sysop runs first. It goes through start-up as
// far as the drop file, the configuration and the language, and tells what it found:
// every file looked for with the host path it resolved to (or why it was not found),
// the caller, the line, the terminal, the system path, the log file, the switches, and
// every damage noticed. It opens no link and changes no file.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace yoxi {
class Door;
}

namespace zeb {

// A code page 437 text as UTF-8 for the sysop's terminal (control bytes but line ends
// left out).
std::string ForSysopTerminal(std::string_view text);

// Writes the report on out; the exit code (always 0).
int CheckInstallation(yoxi::Door& door, const std::vector<std::string>& words, std::ostream& out);

}  // namespace zeb
