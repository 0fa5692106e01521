#include "platform/telnet_link.h"

#include "platform/link_layer.h"

namespace yoxi {

using namespace telnet;

namespace {

bool Offered(uint8_t option) {
  return option == kEcho || option == kSuppressGoAhead || option == kBinary;
}

void Answer(uint8_t verb, uint8_t option, std::string& reply) {
  reply.push_back(static_cast<char>(kIac));
  reply.push_back(static_cast<char>(verb));
  reply.push_back(static_cast<char>(option));
}

}  // namespace

void TelnetDecoder::Feed(uint8_t byte, std::string& data, std::string& reply) {
  switch (state_) {
    case State::kCarriageReturn:
      state_ = State::kData;
      if (byte == 0 || byte == '\n') return;  // CR NUL and CR LF are one CR
      [[fallthrough]];
    case State::kData:
      if (byte == kIac) {
        state_ = State::kCommand;
      } else {
        data.push_back(static_cast<char>(byte));
        if (byte == '\r') state_ = State::kCarriageReturn;
      }
      return;
    case State::kCommand:
      if (byte == kIac) {
        data.push_back(static_cast<char>(byte));  // IAC IAC is the data byte 255
        state_ = State::kData;
      } else if (byte >= kWill && byte <= kDont) {
        verb_ = byte;
        state_ = State::kOption;
      } else if (byte == kSb) {
        state_ = State::kSub;
      } else {
        state_ = State::kData;  // NOP, GA, AYT and the like: nothing to do
      }
      return;
    case State::kOption:
      // Agreement to what was offered needs no answer; a refusal is never answered;
      // anything else asked for is refused.
      if (verb_ == kDo && !Offered(byte)) Answer(kWont, byte, reply);
      if (verb_ == kWill) {
        if (byte == kSuppressGoAhead) {
          // The client's offer to stop sending go-aheads is taken, once.
          if (!client_suppresses_go_ahead_) Answer(kDo, byte, reply);
          client_suppresses_go_ahead_ = true;
        } else if (byte != kBinary) {  // binary answers the door's own request
          Answer(kDont, byte, reply);
        }
      }
      state_ = State::kData;
      return;
    case State::kSub:
      if (byte == kIac) state_ = State::kSubCommand;
      return;
    case State::kSubCommand:
      state_ = byte == kSe ? State::kData : State::kSub;  // IAC IAC inside stays inside
      return;
  }
}

std::string TelnetGreeting() {
  std::string g;
  Answer(kWill, kEcho, g);
  Answer(kWill, kSuppressGoAhead, g);
  Answer(kWill, kBinary, g);
  Answer(kDo, kBinary, g);
  return g;
}

std::string TelnetEscape(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    out.push_back(c);
    if (static_cast<uint8_t>(c) == kIac) out.push_back(c);
  }
  return out;
}

namespace {

class TelnetLink : public DecodingLayer {
 public:
  explicit TelnetLink(std::unique_ptr<Link> link) : DecodingLayer(std::move(link)) {
    inner().Send(TelnetGreeting());
  }
  void Send(std::string_view bytes) override {
    if (bytes.find(static_cast<char>(kIac)) == std::string_view::npos) {
      inner().Send(bytes);
    } else {
      inner().Send(TelnetEscape(bytes));
    }
  }

 protected:
  void Decode(uint8_t byte, std::string& data, std::string& reply) override {
    decoder_.Feed(byte, data, reply);
  }

 private:
  TelnetDecoder decoder_;
};

}  // namespace

std::unique_ptr<Link> WrapTelnet(std::unique_ptr<Link> inner) {
  return std::make_unique<TelnetLink>(std::move(inner));
}

}  // namespace yoxi
