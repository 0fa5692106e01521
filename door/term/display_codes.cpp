// Placeholder until the display codes arrive: no code is ever pending and every
// character passes as it is.
#include "door/term/display_codes.h"

namespace yoxi {

bool DisplayCodes::Pending() const { return false; }
std::string DisplayCodes::ExpandPending(uint8_t ch) { return std::string(1, static_cast<char>(ch)); }
std::string DisplayCodes::ExpandControl(uint8_t ch) { return std::string(1, static_cast<char>(ch)); }
std::string DisplayCodes::PairText(uint8_t, uint8_t) { return {}; }

}  // namespace yoxi
