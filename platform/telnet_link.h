// The telnet layer over a raw accepted socket (--telnet), after RFC 854 (commands,
// IAC IAC, subnegotiation SB ... SE, CR NUL and CR LF) and RFC 1143's rule of never
// answering a refusal.
//
// Where ours differs: the door offers WILL ECHO, WILL SUPPRESS-GO-AHEAD, WILL BINARY and
// DO BINARY at once, takes the client's SUPPRESS-GO-AHEAD, refuses every other option
// asked for, and reads a CR followed by NUL or LF as one CR (what a door's line input
// expects, whatever the client's newline mode). Subnegotiations are skipped whole; no
// go-ahead is ever sent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/link.h"

namespace yoxi {

namespace telnet {
inline constexpr uint8_t kSe = 240;
inline constexpr uint8_t kSb = 250;
inline constexpr uint8_t kWill = 251;
inline constexpr uint8_t kWont = 252;
inline constexpr uint8_t kDo = 253;
inline constexpr uint8_t kDont = 254;
inline constexpr uint8_t kIac = 255;
inline constexpr uint8_t kBinary = 0;
inline constexpr uint8_t kEcho = 1;
inline constexpr uint8_t kSuppressGoAhead = 3;
}  // namespace telnet

// The caller's bytes with the telnet commands taken out. Keeps its state between
// bytes, so a command may be cut anywhere across reads.
class TelnetDecoder {
 public:
  // Takes one received byte: data goes to data, answers to the caller go to reply.
  void Feed(uint8_t byte, std::string& data, std::string& reply);

 private:
  enum class State { kData, kCarriageReturn, kCommand, kOption, kSub, kSubCommand };
  State state_ = State::kData;
  uint8_t verb_ = 0;  // WILL, WONT, DO or DONT waiting for its option
  bool client_suppresses_go_ahead_ = false;
};

// What the door offers when the link opens.
std::string TelnetGreeting();
// Output with byte 255 doubled.
std::string TelnetEscape(std::string_view bytes);

// Wraps a link carrying telnet. The greeting is queued at once and goes out at the
// first Flush.
std::unique_ptr<Link> WrapTelnet(std::unique_ptr<Link> inner);

}  // namespace yoxi
