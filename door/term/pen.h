// The pen both screens are drawn with.
#pragma once

#include <cstdint>

namespace yoxi {

// The colour wanted, the colour the caller's terminal has, the AVATAR insert mode
// (22, 9) that both terminals are in, and whether both are reading an ANSI escape
// sequence.
struct Pen {
  uint8_t CurrentAttr = 7;  // the attribute wanted now (the local screen writes with it)
  uint8_t RemoteAttr = 7;   // the attribute the caller's terminal has
  bool InsertMode = false;  // printable characters are inserted on the local screen
  bool InEscape = false;    // an escape sequence is open (the local ANSI step reads it)
};

}  // namespace yoxi
