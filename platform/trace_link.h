// The link trace (--trace=FILE): every byte sent and received on the wire, appended to
// a file with the time and the direction, in hex and printable form, what a sysop sends
// with a bug report. A line looks like
//   2026-12-22 17:20:01.12 > 1b 5b 32 4a 48 69                                |.[2JHi|
// ">" is what the door sent, "<" what the caller typed; 16 bytes at most a line.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/link.h"

namespace yoxi {

// The trace lines for bytes going one way at time t.
std::string TraceLines(const LocalTime& t, char direction, std::string_view bytes);

// Wraps inner so that its traffic is appended to path; nullptr (and *error set) when the
// trace file cannot be opened.
std::unique_ptr<Link> WrapTrace(std::unique_ptr<Link> inner, const std::string& path, Clock& clock,
                                std::string* error);

}  // namespace yoxi
