// The BBS's log and the activity texts: door.log.WriteLogLine adds a line to the BBS log
// (or YOXI.LOG beside the door); WriteActivity tells the other lines what the caller is
// doing.
#pragma once

#include "door/door.h"
#include "door/session/bbs_log.h"
