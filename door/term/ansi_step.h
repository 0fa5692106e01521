// The local ANSI interpreter (the ECMA-48 subset that BBS screens use): the last step of
// every character written. It draws the character on the local screen or takes it as
// part of an escape sequence; the sequence being read lives across writes.
//
// Where ours differs from ECMA-48: a parameter above 255, an intermediate byte or a
// private marker ("?") makes the whole sequence, up to its final character, have no
// effect; a bell inside a sequence does not end it; only "[" starts a parameter list,
// so ESC and another byte is taken as a final character with the parameters left from
// before; a move up or left that would pass the first row or column does not move at
// all, and a move down or right off the window is ignored; SGR 4 is blue, 7 black on
// white and 8 black on black, as on the PC's screen.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "door/term/pen.h"

namespace yoxi {

class LocalScreen;

class AnsiInterpreter {
 public:
  AnsiInterpreter(LocalScreen& screen, Pen& pen) : screen_(screen), pen_(pen) {}

  static constexpr int kMaxParameters = 100;

  void AnsiStep(uint8_t ch);
  // AnsiStep for each character of the text; what lies between escape sequences goes to
  // the screen as a run when insert mode is off.
  void Draw(std::string_view text);
  bool InEscape() const { return pen_.InEscape; }

 private:
  void Final(uint8_t ch);
  void SelectGraphicRendition();
  LocalScreen& screen_;
  Pen& pen_;  // its InEscape: a sequence is being read
  std::array<uint8_t, kMaxParameters> parameters_{};
  int count_ = 0;          // 0: no parameter given
  bool overflow_ = false;  // a number above 255 or a private marker: no effect
  int saved_column_ = 1;
  int saved_row_ = 1;
};

}  // namespace yoxi
