// How the report's rows reach the door output. Names, cities, times and activity texts
// come from files that other programs write; they are shown as stored, so they must not
// be taken for the door's own mark-up: a back-tick is doubled (the tick-code step shows
// two as one) and a control byte, which the output would carry out (a pause, a hang-up
// code, an AVATAR or ANSI sequence for the caller's terminal), is shown as "?".
#pragma once

#include <string>
#include <string_view>

namespace yoxi {
class Door;
}

namespace zeb {

// The text as it is to be shown, made safe for the door output.
std::string LiteralText(std::string_view text);

// Moves to column of the cursor's row and writes code (a colour tick code of ours) and the
// stored text. The text is cut so that nothing reaches column 80: writing there would move
// the sysop's cursor on to the next row while the caller's terminal stays at the end of
// the row, and the two screens would part.
void WriteAt(yoxi::Door& door, int column, std::string_view code, std::string_view stored = {});

}  // namespace zeb
