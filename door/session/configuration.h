// The BBS configuration: CONFIG.RA and MODEM.RA read at start-up, LIMITS.RA for a new
// security level.
#pragma once

#include <cstdint>
#include <string>

namespace yoxi {

class Door;
struct DoorSession;

void ReadConfiguration(Door& door);
// The log file name (directory + "YOXI.LOG") and the status-line and wants-chat colours
// the door uses while no CONFIG.RA supplies them.
void SetLogAndColourDefaults(DoorSession& s, const std::string& directory);
void ApplySecurity(Door& door, uint16_t level);
// Where the per-line files (USERDOES.n, NODEn.RA) live: CONFIG.RA's node-file directory,
// or the system directory when that setting is empty or blank.
std::string NodeDirectory(const DoorSession& s);

}  // namespace yoxi
