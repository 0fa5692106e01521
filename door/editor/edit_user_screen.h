// The sysop's Edit-user screen (Alt-E): the caller's record on a full-screen form of 54
// fields and a page of 16 flags, a new password, and on leaving the question whether to
// keep the changes. The caller sees nothing of it and his keys wait: output to him is
// held back while the form is up, and the other screen-opening hotkeys do nothing.
//
// The changes are made to the record in the session; they reach the BBS when the door
// writes EXITINFO.BBS back at its end. The caller's time remaining is a value of the
// call, not of the record: a change to it counts at once and is kept whatever the answer.
#pragma once

namespace yoxi {

class Door;

// Runs the form until the sysop leaves it with Esc. Whatever ends the door while the
// form is up (a lost carrier, the time running out) leaves the record as it was before
// the form: the changes the sysop never confirmed are put back first.
void EditUserScreen(Door& door);

// "Save changes (Y/n)" on the status line's rows, answered on the sysop's keyboard: true
// (keep) for Y or Enter, false for N.
bool AskSaveChanges(Door& door);

}  // namespace yoxi
