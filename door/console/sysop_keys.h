// The sysop's hotkeys: one optional action per extended key code 0-150.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace yoxi {

class Door;

class SysopKeys {
 public:
  explicit SysopKeys(Door& door) : door_(door) {}

  static constexpr int kCodes = 151;
  std::array<std::function<void()>, kCodes> Actions{};

  // Runs an action or switches the status page; true when the key is to be queued as
  // an ordinary extended key.
  bool DispatchExtendedKey(uint8_t code);
  // Empties the table and installs the door's hotkeys.
  void InstallDefaults();

 private:
  Door& door_;
};

}  // namespace yoxi
