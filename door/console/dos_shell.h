// The sysop's DOS shell (Alt-J): the caller is told to wait, the sysop gets the command
// interpreter on the console terminal, and on its exit the local screen, the cursor and
// the status line come back as they were.
#pragma once

namespace yoxi {

class Door;

void DosShell(Door& door);

}  // namespace yoxi
