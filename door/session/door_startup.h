// Start-up and shutdown of the door library.
#pragma once

namespace yoxi {

class Door;
class RuntimeFailure;

// The start-up sequence; may end the program (DoorExit).
void StartDoor(Door& door);
// Runs once on every end of the program; failure is the run-time failure that ended it,
// or null. May itself end with a DoorExit (the write-back error).
void ShutdownDoor(Door& door, const RuntimeFailure* failure);

}  // namespace yoxi
