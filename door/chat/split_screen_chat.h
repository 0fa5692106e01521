// The split-screen chat for ANSI and AVATAR callers: the upper half of the screen is the
// sysop's, the lower half the caller's, each under a name bar, each with its own cursor,
// insert mode, word wrap and scrolling. AVATAR callers get the AVATAR/0+ insert, delete
// and scroll codes; ANSI callers have the changed parts of a line or pane written again.
#pragma once

#include "door/chat/sysop_chat.h"

namespace yoxi {

class Door;

// Runs until the sysop's Esc (kOver) or Ctrl-S (kSwitchMode, the line chat).
ChatEnd SplitScreenChat(Door& door);

// The screen rows the split screen uses for a caller's screen length: at most 23, and at
// least 4, so that each party has a bar and one line to type on; 0 (not known) gives 23.
int SplitScreenRows(int screen_length);

}  // namespace yoxi
