// The local AVATAR interpreter (AVATAR/0+ codes as BBS screens use them): the first step
// of every character written. A complete code is carried out on the local screen and
// sent to the caller as one piece; the code being collected lives across writes.
//
// Where ours differs from AVATAR/0+: a pattern repeat (22, 25) begun while a pattern is
// being written is dropped (wherever its last bytes come from), so a screen file cannot
// nest repeats without bound; a
// pattern repeat leaves insert mode as it was (the caller receives only the pattern, so
// its terminal's insert mode stays); a code that outgrows its 255-byte collector is
// dropped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "door/term/pen.h"

namespace yoxi {

class LocalScreen;

// What the AVATAR step made of one character, and what it left in out.
enum class AvatarResult {
  kText,        // out: the character, for the tick codes and display codes
  kLiteral,     // out: the two bytes of an invalid 22 code, a pending code that turned
                // out ordinary text: no tick or display code may take them, and the
                // caller gets them together
  kHeld,        // the character belongs to a code still being collected (or dropped)
  kCarriedOut,  // a code carried out on the local screen; out: what the caller is sent
  kPattern,     // a pattern repeat (22, 25); out: the pattern once, to be written as text
                // as often as PatternRepeats() says (the caller is sent the text, never
                // the code)
};

// Whether the characters stepped are ordinary text or a pattern being written out.
enum class AvatarSource { kText, kPattern };

class AvatarInterpreter {
 public:
  // The codes draw on the screen with the pen (colours, insert mode) in the window
  // the screen has.
  AvatarInterpreter(LocalScreen& screen, Pen& pen) : screen_(screen), pen_(pen) {
    sequence_.reserve(kCapacity);
  }

  static constexpr size_t kCapacity = 255;

  // Steps one character (out is appended to). A pattern repeat begun inside a pattern
  // is dropped.
  AvatarResult AvatarStep(uint8_t ch, std::string& out, AvatarSource source = AvatarSource::kText);
  bool Pending() const { return !sequence_.empty(); }
  // Takes the first bytes that go on with the code being collected as long as they
  // neither complete it nor outgrow the collector (as AvatarStep would, each giving
  // kHeld); gives how many it took (none while no code of known length is open).
  size_t Collect(std::string_view bytes, AvatarSource source = AvatarSource::kText);
  // How often the pattern of the last kPattern is written.
  size_t PatternRepeats() const { return pattern_repeats_; }

 private:
  // Carries out a complete code (the pending sequence is emptied by the caller).
  AvatarResult Execute(std::string_view code, std::string& out);
  void Clear() {
    sequence_.clear();
    length_ = 0;
  }
  LocalScreen& screen_;
  Pen& pen_;
  std::string sequence_;
  size_t length_ = 0;           // the whole code's, once its first bytes tell it (0 before)
  size_t pattern_repeats_ = 0;  // how often the last pattern repeat writes its pattern
  bool in_pattern_ = false;     // a byte of the code came from a pattern being written
};

}  // namespace yoxi
