// Text files for the caller: ShowTextFile shows NAME.AVT, NAME.ANS or NAME.ASC as his
// terminal takes them, with a more prompt every screenful and stop keys.
#pragma once

#include "door/chat/text_file.h"
#include "door/door.h"
