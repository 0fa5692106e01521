/*
 * Works out an AVATAR code's full length from at most its first three bytes, so input arriving
 * bytewise can be asked about again after a 0.
 */
#include "platform/avatar_codes.h"

namespace yoxi {

size_t AvatarCodeLength(std::string_view code) {
  if (code.empty()) return 0;
  const auto at = [&](size_t i) { return static_cast<uint8_t>(code[i]); };
  switch (at(0)) {
    case kAvatarClear:
      return 1;
    case kAvatarRepeat:
      return 3;
    default:
      break;
  }
  if (code.size() < 2) return 0;
  switch (at(1)) {
    case 1:
      return 3;
    case 8:
      return 4;
    case 10:
    case 11:
      return 7;
    case 12:
      return 5;
    case 13:
      return 6;
    case kAvatarRepeat:
      // The 4 counts the 22, the 25, k itself and the closing n, so k = 3 gives 7; k is the third
      // byte, hence 0 before it arrives.
      return code.size() < 3 ? 0 : at(2) + 4u;
    default:
      return 2;
  }
}

}  // namespace yoxi
