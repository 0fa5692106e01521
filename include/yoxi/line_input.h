// Line input: door.editor.EditLine edits a text in a field of the given width on both
// screens, with the characters allowed and the keys that end the input (CharRange makes a
// set); it gives back the key that ended it.
#pragma once

#include "door/door.h"
#include "door/term/line_editor.h"
