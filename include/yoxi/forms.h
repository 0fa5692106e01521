// Forms of a door's own: FieldEditors edits one value at a fixed place of the screen
// (texts, characters, numbers, dates, flags) and leaves the key that ended it in
// LastFieldKey; DrawScreenFrame draws a form's frame from its run-length bytes (EncodeFrame
// makes them from a picture); PasswordChecksum gives the BBS's checksum of a password.
#pragma once

#include "door/door.h"
#include "door/editor/field_editors.h"
#include "door/editor/password_checksum.h"
#include "door/editor/screen_frame.h"
