// The numbers of the language prompts the library shows itself (the caller's .RAL file
// gives their texts, with built-in English ones in its place).
#pragma once

#include <cstdint>
#include <string_view>

namespace yoxi {

// The built-in English text of prompt n, or the empty text.
std::string_view BuiltInText(uint16_t n);

}  // namespace yoxi

namespace yoxi::prompt {

inline constexpr uint16_t kLockOut = 37;  // "Sorry, but your access to this system has been ..."
inline constexpr uint16_t kMinutes = 40;  // "minutes"
inline constexpr uint16_t kTimeExceeded = 64;       // "Sorry, daily time limit exceeded ..."
inline constexpr uint16_t kTimeWarning = 65;        // "WARNING -- Time remaining:"
inline constexpr uint16_t kInactivityTimeout = 66;  // "* User Inactivity Timeout, Disconnecting *"
inline constexpr uint16_t kInactivityWarning = 67;  // "You are about to be disconnected ..."
inline constexpr uint16_t kMorePrompt = 68;  // "YN= Continue? [Yes/no/=]": keys, separator, text
inline constexpr uint16_t kChatBreakIn = 69;
inline constexpr uint16_t kChatEnded = 71;
inline constexpr uint16_t kShellStarts = 72;  // to the caller before the sysop's DOS shell
inline constexpr uint16_t kShellEnded = 73;   // and after it
inline constexpr uint16_t kChooseLine = 98;
inline constexpr uint16_t kNobodyThere = 99;
inline constexpr uint16_t kNotDisturb = 100;
inline constexpr uint16_t kMessageTo = 102;
inline constexpr uint16_t kAborted = 104;
inline constexpr uint16_t kProcessing = 105;
inline constexpr uint16_t kMessageSent = 106;
inline constexpr uint16_t kOn = 117;   // "ON " (a setting of the caller's, shown by a display code)
inline constexpr uint16_t kOff = 118;  // "OFF"
inline constexpr uint16_t kListTitle = 168;
inline constexpr uint16_t kListHeading = 169;
inline constexpr uint16_t kFirstLineStatus = 170;      // 170-175: the statuses 0-5 of a line
inline constexpr uint16_t kFirstDayName = 251;         // 251-257: Sunday to Saturday
inline constexpr uint16_t kPressEnter = 258;           // "Press (Enter) to continue:"
inline constexpr uint16_t kFirstMonthName = 383;       // 383 + the month: its name (384 January)
inline constexpr uint16_t kFirstDateFormatName = 476;  // 476 + the caller's date format
inline constexpr uint16_t kNobody = 489;               // "Nobody"

}  // namespace yoxi::prompt
