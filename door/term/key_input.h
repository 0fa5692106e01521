// Key input and the idle loop: the sysop's keyboard and the caller's terminal merged into
// one stream of PC key codes (an ordinary byte, or 0 and a scan code). Every wait, delay
// and write runs the idle step, which also runs the time watch and dispatches the
// sysop's hotkeys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace yoxi {

class Door;

class KeyInput {
 public:
  explicit KeyInput(Door& door) : door_(door) {}

  std::string LocalKeys;   // at most 255 bytes; keys are added while it holds < 250
  std::string RemoteKeys;
  bool LastKeyLocal = false;

  // The idle step; true when either queue holds a key.
  bool KeyWaiting();
  // Waits for a key and takes it.
  uint8_t ReadKey();
  // Reads keys until one is in allowed (an extended key counts as byte 0).
  uint8_t WaitForKeyIn(std::string_view allowed);
  void FlushKeys();
  // Waits that long while running the idle step.
  void IdleDelay(int milliseconds);
  // Puts a key back at the front of the queue it came from (a stop key).
  void PutBack(uint8_t key, bool local);

 private:
  Door& door_;
  bool remote_extended_pending_ = false;
};

}  // namespace yoxi
