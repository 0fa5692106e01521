// The door and its session: yoxi::RunDoor, the one entry point of a door (host options,
// drop file, start-up, the one shutdown on every end), and yoxi::Door, through which the
// door's code reaches everything else: the session record with the caller's data
// (door.session, its User() record and the ExitInfo fields), the output, the keys, the
// line editor, the log.
#pragma once

#include "door/door.h"
#include "door/run_door.h"
#include "door/session/door_session.h"
#include "door/session/exit_info.h"
#include "platform/failure.h"
