// The drop files: which kind of BBS started the door, EXITINFO.BBS read and written back,
// DORINFO?.DEF, the drop files of other hosts, and this line's number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "door/session/door_session.h"

namespace yoxi {

struct SessionContext;

// What decides which drop files the door reads: the sysop's --dropfile, the environment,
// CONFIG.RA, and which drop files are there (as far as it decides: a file that cannot
// change the choice is not looked for and stands as not found).
struct DropFileSetting {
  std::string dorinfo;           // the DORINFO variable (empty when not set)
  std::string dornode;           // the DORNODE variable
  bool config_read = false;      // CONFIG.RA was read
  bool multi_line = false;       // ... and says the system runs several lines
  std::string system_path;       // the system directory, with its backslash
  std::string dropfile;          // --dropfile (empty: the door looks for one)
  bool exit_info_found = false;  // EXITINFO.BBS was read or is where the BBS leaves it
  bool door32_found = false;     // DOOR32.SYS is in the node (current) directory
  bool door_sys_found = false;   // DOOR.SYS is there
};

// The drop files the door reads, and the line a DORINFO variable names.
struct DropFileChoice {
  std::optional<std::string> exit_info;  // none: a DORINFO session never reads EXITINFO.BBS
  std::string dor_info;                  // empty: none is read
  std::optional<uint8_t> line;           // none: the line is looked up (or 1)
  // Another host's DOOR32.SYS or DOOR.SYS, read instead of RA's drop files.
  std::optional<std::string> host_file;
  DropFileKind host_kind = DropFileKind::kNone;
  // Some drop file is there to start on (else a system without CONFIG.RA halts).
  bool any = false;
};

// The one choice of the drop files, for the start-up and for --check alike. Pure: it
// works only on the values it is given.
DropFileChoice ChooseDropFiles(const DropFileSetting& setting);
// The setting as this door's environment and session give it.
DropFileSetting DropFileSettingOf(const SessionContext& door);

void DetectBbsSystem(const SessionContext& door);
void ReadExitInfo(const SessionContext& door);
void ReadDorInfo(const SessionContext& door);
void WriteBackExitInfo(const SessionContext& door);

// What a caller of a text drop file (DORINFO?.DEF, DOOR32.SYS, DOOR.SYS) gets for the
// settings such a file does not carry: clear screen, page pausing, hot-keys, 23 lines,
// language 1, dates DD-MM-YY.
void SetTextDropFileDefaults(DoorSession& s);

}  // namespace yoxi
