// Fuzz target over the caller link's telnet and UTF-8 layers, on a link in memory: the
// same bytes are taken once as what the caller sends and once as what the door sends.
//
// The first byte chooses the layers (bit 0 telnet, bit 1 UTF-8, both as --telnet
// --charset=utf8 stack them) and the size of the reads and writes the rest is cut into.
// Checked:
//   - bytes without IAC come through the telnet decoder unchanged but for CR NUL and
//     CR LF, which are one CR; every answer is a whole option command;
//   - the door's output never holds a lone IAC, and the caller's telnet reads it back as
//     it was sent;
//   - code page 437 text without AVATAR codes comes back from the UTF-8 encoder and
//     decoder as it was; the decoder never gives more bytes than it took;
//   - over the wrapped link, what the caller receives is the layers' encoding of what
//     was sent, and what the door reads is their decoding of what was typed, in whatever
//     pieces the caller's bytes arrive.
//
// Built with libFuzzer under clang (-DYOXI_FUZZERS=ON); the replay test runs the corpus
// and the regressions through the same entry with any compiler.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/telnet_link.h"
#include "platform/utf8_link.h"
#include "tests/support/fake_link.h"

namespace {

using namespace yoxi::telnet;

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "link layers: %s\n", what);
  std::abort();
}

// CR NUL and CR LF read as one CR.
std::string OneCarriageReturn(std::string_view bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    out.push_back(bytes[i]);
    if (bytes[i] == '\r' && i + 1 < bytes.size() && (bytes[i + 1] == '\0' || bytes[i + 1] == '\n'))
      ++i;
  }
  return out;
}

struct Decoded {
  std::string data;
  std::string reply;
};

Decoded TelnetDecode(std::string_view bytes) {
  yoxi::TelnetDecoder decoder;
  Decoded d;
  for (const char c : bytes) decoder.Feed(static_cast<uint8_t>(c), d.data, d.reply);
  return d;
}

std::string Utf8Encode(std::string_view bytes) {
  yoxi::Utf8Encoder encoder;
  std::string out;
  for (const char c : bytes) encoder.Feed(static_cast<uint8_t>(c), out);
  return out;
}

std::string Utf8Decode(std::string_view bytes) {
  yoxi::Utf8Decoder decoder;
  std::string out;
  for (const char c : bytes) decoder.Feed(static_cast<uint8_t>(c), out);
  return out;
}

void CheckTelnet(std::string_view bytes) {
  const Decoded whole = TelnetDecode(bytes);
  if (bytes.find(static_cast<char>(kIac)) == std::string_view::npos) {
    Require(whole.data == OneCarriageReturn(bytes), "telnet changed data without IAC");
  }
  Require(whole.reply.size() % 3 == 0, "a telnet answer cut short");
  for (size_t i = 0; i + 2 < whole.reply.size(); i += 3) {
    const uint8_t verb = static_cast<uint8_t>(whole.reply[i + 1]);
    Require(static_cast<uint8_t>(whole.reply[i]) == kIac && verb >= kWill && verb <= kDont,
            "a telnet answer that is no option command");
  }

  const std::string escaped = yoxi::TelnetEscape(bytes);
  size_t run = 0;
  for (const char c : escaped + '\0') {
    if (static_cast<uint8_t>(c) == kIac) {
      ++run;
      continue;
    }
    Require(run % 2 == 0, "a lone IAC in the door's output");
    run = 0;
  }
  const Decoded back = TelnetDecode(escaped);
  Require(back.data == OneCarriageReturn(bytes) && back.reply.empty(),
          "the caller's telnet reads the door's output otherwise than it was sent");
}

void CheckUtf8(std::string_view bytes) {
  const std::string decoded = Utf8Decode(bytes);
  Require(decoded.size() <= bytes.size(), "the UTF-8 decoder gave more bytes than it took");
  if (bytes.find('\x16') == std::string_view::npos &&
      bytes.find('\x19') == std::string_view::npos) {
    Require(Utf8Decode(Utf8Encode(bytes)) == bytes, "text does not come back from UTF-8");
  }
}

// Both directions through the wrapped link in pieces.
void CheckLink(std::string_view bytes, bool telnet, bool utf8, size_t piece) {
  auto fake = std::make_unique<yoxi::testing::FakeLink>();
  yoxi::testing::FakeLink& raw = *fake;
  std::unique_ptr<yoxi::Link> link = std::move(fake);
  if (telnet) link = yoxi::WrapTelnet(std::move(link));
  if (utf8) link = yoxi::WrapUtf8(std::move(link));
  link->Flush();
  const std::string greeting = raw.TakeSent();
  Require(greeting == (telnet ? yoxi::TelnetGreeting() : ""), "the link's greeting");

  for (size_t at = 0; at < bytes.size(); at += piece) link->Send(bytes.substr(at, piece));
  link->Flush();
  std::string expected_sent = utf8 ? Utf8Encode(bytes) : std::string(bytes);
  if (telnet) expected_sent = yoxi::TelnetEscape(expected_sent);
  Require(raw.TakeSent() == expected_sent,
          "the caller received other bytes than the layers make of the output");

  std::string read;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    raw.Type(bytes.substr(at, piece));
    while (link->CharWaiting()) read.push_back(static_cast<char>(link->ReceiveChar()));
  }
  Require(link->ReceiveChar() == -1, "a byte read when none is waiting");
  link->Flush();
  std::string expected_read(bytes);
  std::string answers;
  if (telnet) {
    const Decoded d = TelnetDecode(bytes);
    expected_read = d.data;
    answers = d.reply;
  }
  if (utf8) expected_read = Utf8Decode(expected_read);
  Require(raw.sent() == answers, "the telnet answers to the caller's commands");
  Require(read == expected_read, "the door read other bytes than the layers make of the input");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  const size_t piece = (mode >> 2) % 16 + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  CheckTelnet(bytes);
  CheckUtf8(bytes);
  CheckLink(bytes, (mode & 1) != 0, (mode & 2) != 0, piece);
  return 0;
}
