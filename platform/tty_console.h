// The sysop's console on a terminal: the door's video memory drawn with ncursesw, the
// sysop's keys read raw from the terminal and decoded into PC key codes.
#pragma once

#include <memory>
#include <string>

#include "platform/console.h"

namespace yoxi {

// Opens the console on a terminal device: "" is the controlling terminal (/dev/tty),
// anything else that terminal device (a sysop watching from another window,
// /dev/pts/N). Standard input and output, which may be the caller's link, are never
// touched. A terminal that cannot be opened (missing, not a terminal, a terminal type
// ncurses does not know) sets *error to the reason and gives nullptr.
std::unique_ptr<Console> OpenTtyConsole(const std::string& device, std::string* error);
// Why OpenTtyConsole could not open the console on device ("" = the controlling
// terminal), as far as it can be told without taking the terminal over; "" when nothing
// stands in its way.
std::string TtyConsoleProblem(const std::string& device);

}  // namespace yoxi
