// The caller's and the sysop's keys, in one queue: door.keys.ReadKey waits for a key
// (while the door waits, the time watch, the carrier and the sysop's hotkeys keep
// running), KeyWaiting looks, WaitForKeyIn waits for one of the keys given. An extended
// key (arrows, F-keys) comes as 0 and then its PC scan code.
#pragma once

#include "door/door.h"
#include "door/term/key_input.h"
#include "platform/pc_keys.h"
