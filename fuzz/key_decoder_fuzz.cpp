// Fuzz target over the sysop's key decoder: bytes from the console terminal, read at
// times the input chooses, become PC key codes.
//
// The first byte is the escape delay (0-63 ms; bit 6 also teaches the decoder a few
// sequences of the terminal database's kind). Then each read is a header byte and its
// bytes: the low three bits are the number of bytes read at once (0: no byte came, the
// decoder only settles), the high five bits the milliseconds (times two) since the read
// before. After every read a pending sequence must settle within the escape delay; at the
// end, once the delay has passed, nothing may be left unfinished. Every 0 the decoder
// gives is the start of an extended key and has its scan code after it, there are never
// more key bytes than twice the bytes read, and printable ASCII with no ESC comes through
// as it is.
//
// Built with libFuzzer under clang (-DYOXI_FUZZERS=ON); the replay test runs the corpus
// and the regressions through the same entry with any compiler.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/key_decoder.h"

namespace {

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "key decoder: %s\n", what);
  std::abort();
}

// Takes every key waiting; checks that each extended key is whole.
void TakeKeys(yoxi::KeyDecoder& decoder, std::string& keys, bool& scan_expected) {
  while (decoder.KeyWaiting()) {
    const int key = decoder.ReadKey();
    Require(key >= 0 && key <= 255, "a key outside a byte");
    if (scan_expected) {
      Require(key != 0, "an extended key with scan code 0");
      scan_expected = false;
    } else if (key == 0) {
      scan_expected = true;
    }
    keys.push_back(static_cast<char>(key));
  }
  Require(decoder.ReadKey() == -1, "a key read from an empty queue");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int delay = data[0] % 64;
  yoxi::KeyDecoder decoder(delay);
  if (data[0] & 0x40) {
    // Sequences a terminal database may teach: the keypad centre and a private form.
    decoder.AddSequence("\x1b[E", 76);
    decoder.AddSequence("\x1bOu", 76);
    decoder.AddSequence("\x1b[>1;2q", 133);
  }
  int64_t now = 1000;
  std::string fed;
  std::string keys;
  bool scan_expected = false;
  size_t at = 1;
  while (at < size) {
    const uint8_t header = data[at++];
    now += (header >> 3) * 2;
    const size_t count = std::min<size_t>(header & 7, size - at);
    if (count == 0) {
      decoder.Settle(now);
    } else {
      const std::string_view bytes(reinterpret_cast<const char*>(data + at), count);
      decoder.Feed(bytes, now);
      fed += bytes;
      at += count;
    }
    const int64_t settle = decoder.SettleTime();
    Require(settle == -1 || (settle >= now - delay && settle <= now + delay),
            "an unfinished sequence not settled within the escape delay");
    // Keys are taken after some reads only, so the queue also holds more than one.
    if (header & 0x80) TakeKeys(decoder, keys, scan_expected);
  }
  now += delay;
  decoder.Settle(now);
  Require(decoder.SettleTime() == -1, "a sequence left unfinished after the escape delay");
  TakeKeys(decoder, keys, scan_expected);
  Require(!scan_expected, "an extended key without its scan code");
  Require(keys.size() <= 2 * fed.size(), "more key bytes than twice the bytes read");

  bool plain = true;
  for (const char c : fed) plain = plain && c >= 0x20 && c < 0x7f;
  if (plain) Require(keys == fed, "printable ASCII changed on its way");
  return 0;
}
