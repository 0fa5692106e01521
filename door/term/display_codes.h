// Display codes: the BBS's Ctrl-K and Ctrl-F macros and single control bytes in prompts,
// files and node messages, expanded at display time. The display-code part of the
// per-character expander; its states live across writes.
#pragma once

#include <cstdint>
#include <string>

namespace yoxi {

class Door;

class DisplayCodes {
 public:
  explicit DisplayCodes(Door& door) : door_(door) {}

  // Whether a display-code state (colour or prompt accumulator, Ctrl-K or Ctrl-F
  // pending) takes the next character before the tick codes see it.
  bool Pending() const;
  // The pending state's result for this character.
  std::string ExpandPending(uint8_t ch);
  // A character no tick code took: the single control bytes, or the character itself.
  std::string ExpandControl(uint8_t ch);
  // The text a display-code pair (6 or 11 and its letter) stands for, without side
  // effects on the screen (used by centring).
  std::string PairText(uint8_t lead, uint8_t letter);

 private:
  Door& door_;
  bool ctrl_k_ = false;
  bool ctrl_f_ = false;
  std::string colour_;
  std::string prompt_;
};

}  // namespace yoxi
