// Output to the caller and the local screen: door.output.Write and WriteLine take texts
// with back-tick codes (`a14: a colour attribute, `X10: a column, `c: clear the screen
// and the rest of the mark-up) and the BBS's display codes, and send each caller what his
// terminal takes (plain text, ANSI or AVATAR). door.control clears the screen and moves
// the cursor; the text helpers pad, centre and number texts.
#pragma once

#include "door/door.h"
#include "door/term/door_output.h"
#include "door/term/screen_control.h"
#include "door/term/text.h"
