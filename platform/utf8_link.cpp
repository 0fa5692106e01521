#include "platform/utf8_link.h"

#include "platform/avatar_codes.h"
#include "platform/cp437.h"
#include "platform/link_layer.h"

namespace yoxi {

namespace {

constexpr uint8_t kEsc = 27;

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
      if (avatar_left_ == 0) {
        // The code's first bytes, until they tell its length.
        if (!IsAvatarCommand(byte) && avatar_.size() == 1 && avatar_[0] == char(kAvatarLead)) {
          state_ = State::kText;  // 22 and no command: the byte is text
          break;
        }
        avatar_.push_back(static_cast<char>(byte));
        out.push_back(static_cast<char>(byte));
        const size_t length = AvatarCodeLength(avatar_);
        if (length == 0) return;
        avatar_left_ = length - avatar_.size();
        if (avatar_left_ == 0) state_ = State::kText;
        return;
      }
      out.push_back(static_cast<char>(byte));
      if (--avatar_left_ == 0) state_ = State::kText;
      return;
    case State::kText:
      break;
  }
  if (byte < 0x80) {
    out.push_back(static_cast<char>(byte));
    if (byte == kEsc) {
      state_ = State::kEscape;
    } else if (byte == kAvatarLead || byte == kAvatarRepeat) {
      state_ = State::kAvatar;
      avatar_.assign(1, static_cast<char>(byte));
      const size_t length = AvatarCodeLength(avatar_);
      avatar_left_ = length == 0 ? 0 : length - 1;
    }
    return;
  }
  AppendUtf8(kCp437ToUnicode[byte], out);
}

namespace {

class Utf8Link : public DecodingLayer {
 public:
  Utf8Link(std::unique_ptr<Link> link, bool chosen)
      : DecodingLayer(std::move(link)), choose_(!chosen), on_(chosen) {}
  void Send(std::string_view bytes) override {
    if (!on_) {
      inner().Send(bytes);
      return;
    }
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes) encoder_.Feed(static_cast<uint8_t>(c), out);
    inner().Send(out);
  }

 protected:
  void Decode(uint8_t byte, std::string& data, std::string&) override {
    if (on_) {
      decoder_.Feed(byte, data);
    } else {
      data += static_cast<char>(byte);
    }
  }

 public:
  Charset CallerCharset() const override {
    return choose_ ? Charset::kChoose : on_ ? Charset::kUtf8 : Charset::kCp437;
  }
  void ChooseCharset(bool utf8) override {
    if (!choose_) return;
    choose_ = false;
    on_ = utf8;
  }

 private:
  bool choose_;  // --charset=auto, before the door's choice
  bool on_;
  Utf8Encoder encoder_;
  Utf8Decoder decoder_;
};

}  // namespace

std::unique_ptr<Link> WrapUtf8(std::unique_ptr<Link> inner) {
  return std::make_unique<Utf8Link>(std::move(inner), true);
}

std::unique_ptr<Link> WrapChosenCharset(std::unique_ptr<Link> inner) {
  return std::make_unique<Utf8Link>(std::move(inner), false);
}

}  // namespace yoxi
