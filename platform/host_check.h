// What zeb --check says of the caller's link, the sysop's console and the trace file the
// options choose, found out without disturbing any of them: a serial device is opened
// without a change to its settings and closed again, a descriptor is only looked at
// (fstat), a console terminal is opened and closed without drawing on it, a trace file
// is not created.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/host_options.h"

namespace yoxi {

struct HostCheck {
  std::string what;     // what would be used, in the sysop's words
  std::string problem;  // why the start-up would stop on it (empty: it would do)
};

// The caller's link; com_port is the drop file's COM port (0: none named).
HostCheck CheckCallerLink(const HostOptions& options, std::optional<uint8_t> com_port);
HostCheck CheckConsole(const HostOptions& options);
// Empty what when no trace was asked for.
HostCheck CheckTrace(const HostOptions& options);

}  // namespace yoxi
