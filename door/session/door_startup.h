// Start-up and shutdown of the door library.
#pragma once

#include <string_view>

namespace yoxi {

class Door;
class RuntimeFailure;

// The start-up sequence; may end the program (DoorExit).
void StartDoor(Door& door);
// Runs once on every end of the program; failure is the run-time failure that ended it,
// or null. May itself end with a DoorExit (the write-back error).
void ShutdownDoor(Door& door, const RuntimeFailure* failure);

// The part of start-up that only reads (drop files, configuration, language), for the
// installation check: the session is marked CheckOnly, so nothing is written, no link is
// opened and no pause is made. May end with a DoorExit where start-up would stop.
void ReadDoorFiles(Door& door);

// Opens the caller's port; when it cannot be opened, says so on the local screen (with
// the bells) and ends the door.
void OpenCallerPort(Door& door);

// A start-up message: written on the local screen only (the caller cannot see it yet)
// and kept in the session for standard error; end_line ends the line.
void StartupMessage(Door& door, std::string_view text, bool end_line = true);
// Three bells on the local screen, after the messages that halt the door.
void StartupBells(Door& door);

}  // namespace yoxi
