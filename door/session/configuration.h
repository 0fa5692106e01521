// The BBS configuration: CONFIG.RA and MODEM.RA read at start-up, LIMITS.RA for a new
// security level.
#pragma once

#include <cstdint>
#include <string>

#include "door/session/door_session.h"

namespace yoxi {

struct SessionContext;

void ReadConfiguration(const SessionContext& door);
// The log file name (directory + "YOXI.LOG") and the status-line and wants-chat colours
// the door uses while no CONFIG.RA supplies them.
void SetLogAndColourDefaults(DoorSession& s, const std::string& directory);
void ApplySecurity(const SessionContext& door, uint16_t level);

}  // namespace yoxi
