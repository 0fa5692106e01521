#include "platform/utf8_link.h"

#include "platform/cp437.h"
#include "platform/link_layer.h"

namespace yoxi {

namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kAvatarCommand = 22;  // ^V
constexpr uint8_t kAvatarRepeat = 25;   // ^Y c n

// Parameter bytes after ^V and the command byte.
int AvatarParameters(uint8_t command) {
  switch (command) {
    case 1: return 1;    // ^V^A attribute
    case 8: return 2;    // ^V^H row column
    case 10: return 5;   // ^V^J lines top left bottom right (scroll up)
    case 11: return 5;   // ^V^K the same (scroll down)
    case 12: return 3;   // ^V^L attribute rows columns (clear area)
    case 13: return 4;   // ^V^M attribute character rows columns (fill area)
    default: return 0;
  }
}

}  // namespace

void Utf8Encoder::Feed(uint8_t byte, std::string& out) {
  switch (state_) {
    case State::kEscape:
      state_ = byte == '[' ? State::kControlSequence : State::kText;
      // No escape sequence goes on with a byte from 128 up: it is a character of the
      // text, sent in its UTF-8 form like any other.
      if (byte >= 0x80) break;
      out.push_back(static_cast<char>(byte));
      return;
    case State::kControlSequence:
      if (byte >= 0x20 && byte <= 0x3f) {  // parameters and intermediates
        out.push_back(static_cast<char>(byte));
        return;
      }
      state_ = State::kText;
      if (byte >= 0x40 && byte <= 0x7e) {  // the final byte
        out.push_back(static_cast<char>(byte));
        return;
      }
      break;  // not a sequence after all: the byte is text
    case State::kAvatar:
      out.push_back(static_cast<char>(byte));
      parameters_left_ = AvatarParameters(byte);
      state_ = parameters_left_ > 0 ? State::kParameters : State::kText;
      return;
    case State::kParameters:
      out.push_back(static_cast<char>(byte));
      if (--parameters_left_ == 0) state_ = State::kText;
      return;
    case State::kText:
      break;
  }
  if (byte < 0x80) {
    out.push_back(static_cast<char>(byte));
    if (byte == kEsc) {
      state_ = State::kEscape;
    } else if (byte == kAvatarCommand) {
      state_ = State::kAvatar;
    } else if (byte == kAvatarRepeat) {
      state_ = State::kParameters;
      parameters_left_ = 2;
    }
    return;
  }
  AppendUtf8(kCp437ToUnicode[byte], out);
}

void Utf8Decoder::Feed(uint8_t byte, std::string& out) {
  if (continuation_left_ > 0) {
    if ((byte & 0xc0) == 0x80) {
      code_ = (code_ << 6) | (byte & 0x3f);
      if (--continuation_left_ == 0) {
        const bool valid = code_ >= minimum_ && code_ <= 0x10ffff &&
                           !(code_ >= 0xd800 && code_ <= 0xdfff);
        const int pc = valid ? UnicodeToCp437(code_) : -1;
        out.push_back(pc >= 0 ? static_cast<char>(pc) : '?');
      }
      return;
    }
    // Cut short: what came so far has no character; the new byte starts afresh.
    continuation_left_ = 0;
    out.push_back('?');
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

namespace {

class Utf8Link : public DecodingLayer {
 public:
  explicit Utf8Link(std::unique_ptr<Link> link) : DecodingLayer(std::move(link)) {}
  void Send(std::string_view bytes) override {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes) encoder_.Feed(static_cast<uint8_t>(c), out);
    inner().Send(out);
  }

 protected:
  void Decode(uint8_t byte, std::string& data, std::string&) override {
    decoder_.Feed(byte, data);
  }

 private:
  Utf8Encoder encoder_;
  Utf8Decoder decoder_;
};

}  // namespace

std::unique_ptr<Link> WrapUtf8(std::unique_ptr<Link> inner) {
  return std::make_unique<Utf8Link>(std::move(inner));
}

}  // namespace yoxi
