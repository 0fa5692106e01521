#include "platform/utf8.h"

#include "platform/cp437.h"

namespace yoxi {

void Utf8Decoder::Cut(std::string& out) {
  if (continuation_left_ == 0) return;
  continuation_left_ = 0;
  out.push_back('?');
}

void Utf8Decoder::Feed(uint8_t byte, std::string& out) {
  if (continuation_left_ > 0) {
    if ((byte & 0xc0) == 0x80) {
      code_ = (code_ << 6) | (byte & 0x3f);
      if (--continuation_left_ == 0) {
        const bool valid =
            code_ >= minimum_ && code_ <= 0x10ffff && !(code_ >= 0xd800 && code_ <= 0xdfff);
        const int pc = valid ? UnicodeToCp437(code_) : -1;
        out.push_back(pc >= 0 ? static_cast<char>(pc) : '?');
      }
      return;
    }
    Cut(out);  // what came so far has no character; the new byte starts afresh
  }
  if (byte < 0x80) {
    out.push_back(static_cast<char>(byte));
  } else if ((byte & 0xe0) == 0xc0) {
    code_ = byte & 0x1f;
    continuation_left_ = 1;
    minimum_ = 0x80;
  } else if ((byte & 0xf0) == 0xe0) {
    code_ = byte & 0x0f;
    continuation_left_ = 2;
    minimum_ = 0x800;
  } else if ((byte & 0xf8) == 0xf0) {
    code_ = byte & 0x07;
    continuation_left_ = 3;
    minimum_ = 0x10000;
  } else {
    out.push_back('?');  // a stray continuation byte or no UTF-8 at all
  }
}

}  // namespace yoxi
