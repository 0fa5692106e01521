// The drop files most other BBS hosts write: DOOR32.SYS (11 lines) and DOOR.SYS (52 lines,
// or the older 31). Neither is written back: they have no way back to the BBS.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "door/session/door_session.h"

namespace yoxi {

struct SessionContext;

// The kind of drop file a name stands for, by its last component without regard to case
// ("door32.sys", "C:\BBS\DORINFO3.DEF", "/srv/bbs/node2/EXITINFO.BBS"); kNone for a name
// that is none of them.
DropFileKind DropFileKindOf(std::string_view name);
// "DOOR32.SYS", "DORINFO?.DEF", ... as the sysop reads them.
std::string_view DropFileLabel(DropFileKind kind);

// Reads a DOOR32.SYS or DOOR.SYS into the session: the caller's record, the terminal, the
// line number, the caller's socket, and every line as read. Damage that still leaves a
// caller (a missing line, a line that is no number, a number too large for its field)
// is noted in the session's warnings and a sane value taken; a file that names no caller
// or cannot be read stops the door (exit code 0) with a line in the BBS log.
void ReadHostDropFile(const SessionContext& door, DropFileKind kind, const std::string& name);

// What line n (1-based) of a DORINFO?.DEF, DOOR32.SYS or DOOR.SYS holds, for the
// installation check.
std::string_view HostDropFileLineMeaning(DropFileKind kind, size_t n);
// Whether line n holds a secret (DOOR.SYS's password), never to be shown.
bool HostDropFileLineIsSecret(DropFileKind kind, size_t n);

}  // namespace yoxi
