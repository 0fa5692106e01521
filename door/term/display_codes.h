// Display codes: the BBS's Ctrl-K and Ctrl-F macros and single control bytes in prompts,
// files and node messages, expanded at display time. The display-code part of the
// per-character expander; its states live across writes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "door/session/record_view.h"
#include "door/term/device_context.h"

namespace yoxi {

class DisplayCodes {
 public:
  explicit DisplayCodes(const DeviceContext& door) : door_(door) {}

  // Whether a display-code state (colour or prompt accumulator, Ctrl-K or Ctrl-F
  // pending) takes the next character before the tick codes see it.
  bool Pending() const { return collecting_ != Collecting::kNothing; }
  // The pending state's result for this character, appended to out.
  void ExpandPending(uint8_t ch, std::string& out);
  // Whether the character is one of the single control bytes that act: Ctrl-A (wait for
  // Enter), Ctrl-F and Ctrl-K (macros), bell, form feed, Ctrl-W (a second's pause) and
  // Ctrl-Z (dropped). Every other character that reaches ExpandControl shows as itself.
  static constexpr bool Acts(uint8_t ch) {
    return ch == 1 || ch == 6 || ch == 7 || ch == 11 || ch == 12 || ch == 23 || ch == 26;
  }
  // A character no tick code took: the single control bytes, or the character itself
  // (appended to out).
  void ExpandControl(uint8_t ch, std::string& out);
  // The text a display-code pair (6 or 11 and its letter) stands for, without side
  // effects on the screen (used by centring).
  std::string PairText(uint8_t lead, uint8_t letter);

 private:
  // The Ctrl-K table; act = false gives the text without hanging up, clearing or
  // starting an accumulator.
  std::string CtrlKText(uint8_t letter, bool act);
  std::string CtrlFText(uint8_t letter);
  std::string YesNo(bool set);
  std::string DayName();
  // MSGINFO.BBS and USERS.BBS, opened afresh for every code.
  std::string MessageBaseValue(U16Field field);
  std::string UserCount();

  // What the next characters belong to: the letter after Ctrl-K or Ctrl-F, the two hex
  // digits of a colour (Ctrl-K [) or the three of a prompt number (Ctrl-K ]).
  enum class Collecting : uint8_t { kNothing, kCtrlK, kCtrlF, kColour, kPrompt };
  void Collect(Collecting code) {
    collecting_ = code;
    digit_count_ = 0;
  }
  // A colour's or prompt number's last digit came: the code is carried out.
  [[gnu::noinline]] void CodeCollected(std::string& out);
  [[gnu::noinline]] void AppendCtrlK(uint8_t letter, std::string& out);
  [[gnu::noinline]] void AppendCtrlF(uint8_t letter, std::string& out);

  DeviceContext door_;
  Collecting collecting_ = Collecting::kNothing;
  std::array<char, 3> digits_{};
  uint8_t digit_count_ = 0;
};

}  // namespace yoxi
