// The report door's main program: start the library, settle the switches, show today's
// callers, who is on line and today's statistics, and return to the BBS.
#pragma once

#include <string>
#include <vector>

namespace yoxi {
class Door;
}

namespace zeb {

// Runs the whole report; always ends by throwing the door's exit (never returns
// normally). words are the command-line words (O, I, M, ALL).
void RunReport(yoxi::Door& door, const std::vector<std::string>& words);

}  // namespace zeb
