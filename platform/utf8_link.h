// The UTF-8 layer (--charset=utf8) for callers whose terminal speaks UTF-8 rather than
// code page 437.
//
// Output: each code page 437 character from 128 up becomes its UTF-8 form; control
// bytes (below 32, and 127), ESC sequences (ECMA-48 CSI and two-byte escapes) and the
// AVATAR/0+ codes with all their parameter bytes (platform/avatar_codes.h) pass
// untouched, so attributes, positions and counts keep their values. Where ours differs:
// the characters of a repeat (^Y c n, ^V^Y k pattern n) are parameters too and are sent
// as the bytes they are.
// Input: UTF-8 becomes the code page 437 byte of the character (platform/utf8.h).
// Both are state machines that keep their state between writes and reads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/link.h"
#include "platform/utf8.h"

namespace yoxi {

class Utf8Encoder {
 public:
  void Feed(uint8_t byte, std::string& out);

 private:
  enum class State { kText, kEscape, kControlSequence, kAvatar };
  State state_ = State::kText;
  std::string avatar_;      // an AVATAR code's first bytes, until they tell its length
  size_t avatar_left_ = 0;  // the code's bytes still to pass, once its length is known
};

std::unique_ptr<Link> WrapUtf8(std::unique_ptr<Link> inner);
// --charset=auto: the same layer, passing the bytes as they are until the door chooses
// (Link::ChooseCharset).
std::unique_ptr<Link> WrapChosenCharset(std::unique_ptr<Link> inner);

}  // namespace yoxi
