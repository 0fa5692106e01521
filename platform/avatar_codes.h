// The lengths of the AVATAR/0+ codes a BBS screen may carry: what the door's own AVATAR
// interpreter collects, and what the UTF-8 layer passes untouched to the caller.
//
//   12                          clear the screen                1 byte
//   25 c n                      repeat character c n times      3
//   22 1 a                      attribute                       3
//   22 8 r c                    cursor to row r, column c       4
//   22 10|11 n t l b r          scroll an area up or down       7
//   22 12 a rows cols           clear an area                   5
//   22 13 a c rows cols         fill an area with c             6
//   22 25 k p1 ... pk n         repeat a k-byte pattern n times k + 4
//   22 2-7, 9, 14               the rest                        2
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace yoxi {

inline constexpr uint8_t kAvatarClear = 12;
inline constexpr uint8_t kAvatarLead = 22;
inline constexpr uint8_t kAvatarRepeat = 25;

// Whether the byte begins an AVATAR code.
constexpr bool StartsAvatarCode(uint8_t byte) {
  return byte == kAvatarClear || byte == kAvatarLead || byte == kAvatarRepeat;
}

// Whether the byte after 22 names a code (1-14, or 25 for the pattern repeat); 22 with
// any other byte is no code, and both bytes are ordinary text.
constexpr bool IsAvatarCommand(uint8_t command) {
  return (command >= 1 && command <= 14) || command == kAvatarRepeat;
}

// The length of the whole code that begins code, once its first bytes tell it; 0 while
// they do not yet. code begins with a byte that StartsAvatarCode, and a 22 is followed
// by an IsAvatarCommand byte. Inlined where it is used: each of its users (the door's
// AVATAR step, the UTF-8 layer) then has its own copy, compiled as that user is.
[[gnu::always_inline]] constexpr size_t AvatarCodeLength(std::string_view code) {
  // The bytes are read through a plain pointer taken once: in the checked build a call of
  // the view's accessors on a rarely taken branch is left out of line, and the view then
  // needs a stack frame in every caller.
  const char* const bytes = code.data();
  const size_t size = code.size();
  if (size == 0) return 0;
  switch (static_cast<uint8_t>(bytes[0])) {
    case kAvatarClear:
      return 1;
    case kAvatarRepeat:
      return 3;
    default:
      break;
  }
  if (size < 2) return 0;
  switch (static_cast<uint8_t>(bytes[1])) {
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
      return size < 3 ? 0 : static_cast<uint8_t>(bytes[2]) + 4u;
    default:
      return 2;
  }
}

}  // namespace yoxi
