// The sysop's hotkeys: one optional action per extended key code 0-150.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace yoxi {

class Door;

// Extended key codes of the sysop's keyboard that the door gives a meaning.
namespace scan {
inline constexpr uint8_t kAltQ = 16;
inline constexpr uint8_t kAltE = 18;
inline constexpr uint8_t kAltO = 24;
inline constexpr uint8_t kAltS = 31;
inline constexpr uint8_t kAltG = 34;
inline constexpr uint8_t kAltH = 35;
inline constexpr uint8_t kAltJ = 36;
inline constexpr uint8_t kAltL = 38;
inline constexpr uint8_t kAltC = 46;
inline constexpr uint8_t kAltN = 49;
inline constexpr uint8_t kF1 = 59;
inline constexpr uint8_t kF7 = 65;
inline constexpr uint8_t kF8 = 66;
inline constexpr uint8_t kF9 = 67;
inline constexpr uint8_t kF10 = 68;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kDown = 80;
}  // namespace scan

class SysopKeys {
 public:
  // The table is filled when the door is made (at program load).
  explicit SysopKeys(Door& door);

  static constexpr int kCodes = 151;
  std::array<std::function<void()>, kCodes> Actions{};

  // Runs an action or switches the status page; true when the key is to be queued as
  // an ordinary extended key.
  bool DispatchExtendedKey(uint8_t code);
  // Empties the table and installs the door's hotkeys.
  void InstallDefaults();

  // The actions of the table.
  void Quit();
  void HangUp();
  void LockOut();
  void ToggleSysopNext();
  void NewSecurity();
  void PagingOptions();
  void MoreTime();
  void LessTime();
  void LineNoise();

 private:
  // A key from the sysop's keyboard alone, waiting as long as needed (an extended key
  // gives 0; its scan code is dropped).
  uint8_t ReadSysopKey();

  Door& door_;
};

}  // namespace yoxi
