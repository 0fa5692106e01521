// The drop files: which kind of BBS started the door, EXITINFO.BBS read and written back,
// DORINFO?.DEF, and this line's number.
#pragma once

namespace yoxi {

class Door;

void DetectBbsSystem(Door& door);
void ReadExitInfo(Door& door);
void ReadDorInfo(Door& door);
void WriteBackExitInfo(Door& door);

}  // namespace yoxi
