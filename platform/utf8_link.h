// The UTF-8 layer (--charset=utf8) for callers whose terminal speaks UTF-8 rather than
// code page 437.
//
// Output: each code page 437 character from 128 up becomes its UTF-8 form; control
// bytes (below 32, and 127), ESC sequences (ECMA-48 CSI and two-byte escapes) and the
// parameter bytes of AVATAR/0+ codes (^V^A a, ^V^H r c, ^V^J..^V^M with their fixed
// lengths, ^Y c n) pass untouched, so attributes, positions and counts keep their
// values. Where ours differs: the character of ^Y c n is a parameter too and is sent
// as the byte it is.
// Input: UTF-8 becomes the code page 437 byte of the character, "?" when there is none
// (and for bytes that are not UTF-8).
// Both are state machines that keep their state between writes and reads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/link.h"

namespace yoxi {

class Utf8Encoder {
 public:
  void Feed(uint8_t byte, std::string& out);

 private:
  enum class State { kText, kEscape, kControlSequence, kAvatar, kParameters };
  State state_ = State::kText;
  int parameters_left_ = 0;
};

class Utf8Decoder {
 public:
  void Feed(uint8_t byte, std::string& out);

 private:
  char32_t code_ = 0;
  int continuation_left_ = 0;
  char32_t minimum_ = 0;  // the smallest code point the sequence's length may carry
};

std::unique_ptr<Link> WrapUtf8(std::unique_ptr<Link> inner);

}  // namespace yoxi
