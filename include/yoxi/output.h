// Output to the caller and the local screen: door.output.Write and WriteLine take texts
// with back-tick codes (`a14: a colour attribute, `x10: a column, `g1,1: a position,
// `c: at the start centres the line, `d196,79: a run of one character) and the BBS's
// display codes, and send each caller what his terminal takes (plain text, ANSI or
// AVATAR). door.ClearScreen() clears both screens; door.control moves the cursor and sets
// colours; the text helpers pad, centre and number texts.
#pragma once

#include "door/door.h"
#include "door/term/door_output.h"
#include "door/term/screen_control.h"
#include "door/term/text.h"
