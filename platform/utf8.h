// UTF-8 typed by a caller or the sysop, read as code page 437 bytes: the one decoder of
// the door, for the caller's UTF-8 layer and the sysop's console keys.
//
// A character becomes its code page 437 byte, "?" when the code page has none. What is
// no UTF-8 becomes one "?" each, the way Unicode advises: a byte that starts no
// character, an overlong form, a surrogate or a code past U+10FFFF, and a sequence cut
// short, whose byte that cut it starts afresh.
// A state machine: it keeps its state between bytes.
#pragma once

#include <cstdint>
#include <string>

namespace yoxi {

class Utf8Decoder {
 public:
  // Appends to out what the byte completes: nothing, or one byte (two when a cut
  // sequence's "?" comes before the byte that cut it).
  void Feed(uint8_t byte, std::string& out);
  // Whether a character has begun and waits for its next byte.
  bool Pending() const { return continuation_left_ > 0; }
  // Ends a character that has begun without its last bytes ("?").
  void Cut(std::string& out);

 private:
  char32_t code_ = 0;
  int continuation_left_ = 0;
  char32_t minimum_ = 0;  // the smallest code point the sequence's length may carry
};

}  // namespace yoxi
