// The PC's colour numbers and the terminal's (ANSI) colour numbers differ in the order of
// red and blue: PC 1 is blue, ANSI 1 is red. One table turns either into the other (it is
// its own inverse).
#pragma once

#include <cstdint>

namespace yoxi {

inline constexpr uint8_t kColourOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace yoxi
