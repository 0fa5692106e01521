// Node-to-node messages: a one-line message to the caller on another line through that
// line's NODEn.RA, and this line's messages shown at the next screen clear.
#pragma once

#include <cstdint>

namespace yoxi {

class Door;

class NodeMessages {
 public:
  explicit NodeMessages(Door& door) : door_(door) {}

  // 0: list and ask; 255: list only; 1-254: send to that line.
  void SendNodeMessage(uint8_t line);
  void ShowNodeMessages();

 private:
  Door& door_;
  bool showing_ = false;
};

}  // namespace yoxi
