// Other programs from a door: RunExternal(door, "CHAT.EXE *N *H") starts a program with
// the call's values in its arguments (one literal argument per word, never through a
// shell), hands it the sysop's terminal and the caller's link, stops the caller's minutes
// while it runs and reads back the caller's record it may have changed.
#pragma once

#include "door/console/run_external.h"
#include "door/door.h"
