// The BBS configuration: CONFIG.RA and MODEM.RA read at start-up, LIMITS.RA for a new
// security level.
#pragma once

#include <cstdint>

namespace yoxi {

class Door;

void ReadConfiguration(Door& door);
void ApplySecurity(Door& door, uint16_t level);

}  // namespace yoxi
