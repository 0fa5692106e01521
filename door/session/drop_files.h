// The drop files: which kind of BBS started the door, EXITINFO.BBS read and written back,
// DORINFO?.DEF, and this line's number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace yoxi {

class Door;

// What decides which drop files the door reads: the environment and CONFIG.RA.
struct DropFileSetting {
  std::string dorinfo;       // the DORINFO variable (empty when not set)
  std::string dornode;       // the DORNODE variable
  bool config_read = false;  // CONFIG.RA was read
  bool multi_line = false;   // ... and says the system runs several lines
  std::string system_path;   // the system directory, with its backslash
};

// The drop files the door reads, and the line a DORINFO variable names.
struct DropFileChoice {
  std::optional<std::string> exit_info;  // none: a DORINFO session never reads EXITINFO.BBS
  std::string dor_info;
  std::optional<uint8_t> line;  // none: the line is looked up (or 1)
};

// The one choice of the drop files, for the start-up and for --check alike. Pure: it
// works only on the values it is given.
DropFileChoice ChooseDropFiles(const DropFileSetting& setting);
// The setting as this door's environment and session give it.
DropFileSetting DropFileSettingOf(Door& door);

void DetectBbsSystem(Door& door);
void ReadExitInfo(Door& door);
void ReadDorInfo(Door& door);
void WriteBackExitInfo(Door& door);

}  // namespace yoxi
