// The sysop's hotkeys: one optional action per extended key code 0-150.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/pc_keys.h"

namespace yoxi {

class Door;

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
  // The door's own hotkeys into the table.
  void InstallHotkeys();
  // Shows the status page of F1-F10 unless hotkeys are suspended.
  void ShowPageOfKey(uint8_t code);
  void RunAction(const std::function<void()>& action);
  // A key from the sysop's keyboard alone, waiting as long as needed (an extended key
  // gives 0; its scan code is dropped).
  uint8_t ReadSysopKey();

  Door& door_;
};

}  // namespace yoxi
