// The PC keyboard's scan codes: the second byte of an extended key (0 and the scan code),
// in which every key of the sysop and of the caller reaches the door.
#pragma once

#include <cstdint>

namespace yoxi::scan {

// The scan codes of the letter keys a-z, which Alt-letter gives.
inline constexpr uint8_t kLetters[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a-m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n-z
};
// Alt with a letter key (letter a-z).
constexpr uint8_t Alt(char letter) { return kLetters[letter - 'a']; }

inline constexpr uint8_t kCtrlAt = 3;  // Ctrl-@, which a PC gives as 0, 3
inline constexpr uint8_t kShiftTab = 15;

inline constexpr uint8_t kAltQ = Alt('q');
inline constexpr uint8_t kAltE = Alt('e');
inline constexpr uint8_t kAltO = Alt('o');
inline constexpr uint8_t kAltS = Alt('s');
inline constexpr uint8_t kAltG = Alt('g');
inline constexpr uint8_t kAltH = Alt('h');
inline constexpr uint8_t kAltJ = Alt('j');
inline constexpr uint8_t kAltL = Alt('l');
inline constexpr uint8_t kAltC = Alt('c');
inline constexpr uint8_t kAltN = Alt('n');

// F1-F10: 59-68; Shift, Ctrl and Alt with them follow in blocks of ten.
inline constexpr uint8_t kF1 = 59;
inline constexpr uint8_t kF7 = 65;
inline constexpr uint8_t kF8 = 66;
inline constexpr uint8_t kF9 = 67;
inline constexpr uint8_t kF10 = 68;
inline constexpr uint8_t kShiftF1 = 84;
inline constexpr uint8_t kCtrlF1 = 94;
inline constexpr uint8_t kAltF1 = 104;
// F11 and F12 of the enhanced keyboard, plain, with Shift, Ctrl and Alt.
inline constexpr uint8_t kF11 = 133;
inline constexpr uint8_t kShiftF11 = 135;
inline constexpr uint8_t kCtrlF11 = 137;
inline constexpr uint8_t kAltF11 = 139;
// Alt with the digits 1-9 and 0, "-" and "=" of the top row.
inline constexpr uint8_t kAlt1 = 120;
inline constexpr uint8_t kAlt0 = 129;
inline constexpr uint8_t kAltMinus = 130;
inline constexpr uint8_t kAltEquals = 131;

// The cursor and editing keys.
inline constexpr uint8_t kHome = 71;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kPageUp = 73;
inline constexpr uint8_t kLeft = 75;
inline constexpr uint8_t kRight = 77;
inline constexpr uint8_t kEnd = 79;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kPageDown = 81;
inline constexpr uint8_t kInsert = 82;
inline constexpr uint8_t kDelete = 83;
inline constexpr uint8_t kCtrlLeft = 115;
inline constexpr uint8_t kCtrlRight = 116;

}  // namespace yoxi::scan
