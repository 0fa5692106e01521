// --charset=auto: the door asks the caller's terminal whether it speaks UTF-8 or code
// page 437, once, at the start of the call.
#pragma once

namespace yoxi {

class Door;

// When the caller's link waits for the choice: an ANSI or AVATAR terminal gets a return,
// one line-drawing character in its UTF-8 form and a cursor-position request. A UTF-8
// terminal shows one character and answers column 2; a code page 437 terminal shows
// three (column 4), and a terminal that does not answer within a second is taken for
// one too. What was drawn is blanked again, the choice goes to the link and the BBS log.
// A plain terminal is not asked: code page 437. Bytes the caller types meanwhile are lost.
void ChooseCallerCharset(Door& door);

}  // namespace yoxi
