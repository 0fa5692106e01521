// The telnet and UTF-8 layers of the caller link: each sequence fed whole and cut at
// every byte must give the same result; the layers over a link in memory.
#include <gtest/gtest.h>

#include <random>

#include "platform/telnet_link.h"
#include "platform/trace_link.h"
#include "platform/utf8_link.h"
#include "tests/support/fake_link.h"
#include "tests/support/temp_dir.h"

namespace yoxi {
namespace {

using testing::FakeLink;

// Everything the link has received so far.
std::string Drain(Link& link) {
  // CharWaiting is asked before each read, so the -1 that ReceiveChar gives for an empty link
  // never lands in the string, where the cast would make it look like a data byte 255.
  std::string got;
  while (link.CharWaiting()) got.push_back(static_cast<char>(link.ReceiveChar()));
  return got;
}

// What the layer reads when the caller's bytes arrive in two reads, cut at cut.
std::string ReadInTwo(Link& link, FakeLink& wire, const std::string& input, size_t cut) {
  wire.Type(input.substr(0, cut));
  // Draining before the second half arrives makes the cut real: the layer has to decode the first
  // half alone and carry any unfinished sequence over. With cut 0 this first drain sees no input.
  std::string got = Drain(link);
  wire.Type(input.substr(cut));
  return got + Drain(link);
}

// Builds a string from byte values, so that zero bytes and bytes above 127 can stand in a case; a
// plain literal turned into a std::string would end at its first zero.
std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// Each case runs once per cut position, both ends included. "CR NUL" cut at 2 delivers x and CR
// first, then a read that starts with the NUL; the layer must remember the CR to drop it and still
// give "x\ry".
TEST(TelnetLink, TakesCommandsOutWhereverTheReadsAreCut) {
  using namespace telnet;
  struct {
    const char* what;
    std::string input;
    std::string data;
    // What the layer sends beyond its greeting. The greeting already offers echo and go-ahead
    // suppression and asks for binary, so the client's agreement to these gets no answer; its own
    // offer of go-ahead suppression is new, and gets one DO even when it is made twice.
    std::string reply;
  } cases[] = {
      {"plain", "abc", "abc", ""},
      {"IAC IAC is 255", B({'a', kIac, kIac, 'b'}), B({'a', 255, 'b'}), ""},
      {"CR NUL", B({'x', '\r', 0, 'y'}), "x\ry", ""},
      {"CR LF", "x\r\ny", "x\ry", ""},
      {"CR CR LF", "\r\r\n", "\r\r", ""},
      {"LF alone stays", "a\nb", "a\nb", ""},
      {"agreement needs no answer", B({kIac, kDo, kEcho, kIac, kDo, kSuppressGoAhead, 'k'}), "k",
       ""},
      {"client's binary accepted", B({kIac, kWill, kBinary}), "", ""},
      {"client's go-ahead suppression taken once",
       B({kIac, kWill, kSuppressGoAhead, 'q', kIac, kWill, kSuppressGoAhead}), "q",
       B({kIac, kDo, kSuppressGoAhead})},
      {"unknown DO refused", B({kIac, kDo, 24, 'z'}), "z", B({kIac, kWont, 24})},
      {"unknown WILL refused", B({kIac, kWill, 31}), "", B({kIac, kDont, 31})},
      {"refusals never answered", B({kIac, kDont, kEcho, kIac, kWont, 24}), "", ""},
      {"subnegotiation skipped",
       B({'a', kIac, kSb, 24, 0, 'V', 'T', kIac, kIac, 1, kIac, kSe, 'b'}), "ab", ""},
      {"NOP and GA vanish", B({'a', kIac, 241, kIac, 249, 'b'}), "ab", ""},
      {"high bytes pass", B({0x80, 0xfe, 0xdb}), B({0x80, 0xfe, 0xdb}), ""},
  };
  for (const auto& c : cases) {
    // The cut may equal the size, since substr accepts that position and returns an empty string;
    // one past it would throw.
    for (size_t cut = 0; cut <= c.input.size(); ++cut) {
      SCOPED_TRACE(::testing::Message() << c.what << ", cut at " << cut);
      auto inner = std::make_unique<FakeLink>();
      // Taken before the move, which leaves inner null. The test reaches the fake through this
      // pointer only while link is alive.
      FakeLink* wire = inner.get();
      auto link = WrapTelnet(std::move(inner));
      const std::string data = ReadInTwo(*link, *wire, c.input, cut);
      link->Flush();
      EXPECT_EQ(data, c.data);
      EXPECT_EQ(wire->sent(), TelnetGreeting() + c.reply);
    }
  }
}

TEST(TelnetLink, GreetsDoublesIacAndDecodesSplitInput) {
  auto inner = std::make_unique<FakeLink>();
  FakeLink* wire = inner.get();
  auto link = WrapTelnet(std::move(inner));
  link->Send(B({'A', 255, 'B'}));
  link->Flush();
  EXPECT_EQ(wire->TakeSent(), TelnetGreeting() + B({'A', 255, 255, 'B'}));
  // Spelled out in numbers because the other cases compare against TelnetGreeting() itself and
  // would follow any change to it: WILL echo, WILL suppress-go-ahead, WILL binary, DO binary.
  EXPECT_EQ(TelnetGreeting(), B({255, 251, 1, 255, 251, 3, 255, 251, 0, 255, 253, 0}));

  wire->Type(B({'h', 255}));
  ASSERT_TRUE(link->CharWaiting());
  EXPECT_EQ(link->ReceiveChar(), 'h');
  EXPECT_FALSE(link->CharWaiting());  // half a command is no data yet
  // The first 255 completes the one left over from the previous read, and the pair is a single
  // data byte 255. ReceiveChar returns it as a positive int, distinct from the -1 that means
  // nothing is waiting.
  wire->Type(B({255, '\r', 0}));
  EXPECT_EQ(link->ReceiveChar(), 255);
  EXPECT_EQ(link->ReceiveChar(), '\r');
  EXPECT_EQ(link->ReceiveChar(), -1);

  wire->Type(B({255, 253, 24}));  // a terminal-type request is refused
  // Looking for data makes the layer decode the request, though there is none to hand over. The
  // greeting was removed by the earlier TakeSent, so only the refusal is left to compare.
  EXPECT_FALSE(link->CharWaiting());
  link->Flush();
  EXPECT_EQ(wire->TakeSent(), B({255, 252, 24}));
}

// A caller who sends without pause cannot keep the door inside one read: each look at
// the link decodes a bounded amount, and the data behind the flood still comes through.
TEST(TelnetLink, AFloodOfCommandsIsReadInBoundedSteps) {
  auto inner = std::make_unique<FakeLink>();
  FakeLink* wire = inner.get();
  auto link = WrapTelnet(std::move(inner));
  std::string flood;
  for (int i = 0; i < 10000; ++i) flood += B({255, 241});  // IAC NOP
  wire->Type(flood + "A");
  EXPECT_FALSE(link->CharWaiting());  // the first step finds only commands
  // Counts the looks that found nothing, beginning with the one just made. The limit of 100 ends
  // the loop should the data never come through; a count above 2 proves that the 20000 flood bytes
  // took at least three empty looks.
  int looks = 1;
  while (!link->CharWaiting() && looks < 100) ++looks;
  EXPECT_GT(looks, 2);
  EXPECT_EQ(link->ReceiveChar(), 'A');
}

// Many cases send the same high byte twice, first as a parameter and then as text. After 22 8 the
// bytes c8 c9 are a position and pass raw, while the next c8 is text and becomes U+255A. A wrong
// parameter count would translate a parameter or leave text raw.
TEST(Utf8Link, TranslatesTextAndLeavesControlSequencesAlone) {
  struct {
    const char* what;
    std::string input;
    std::string output;
  } cases[] = {
      {"ascii", "Hi there", "Hi there"},
      {"box and block", B({0xc9, 0xcd, 0xdb}), "\u2554\u2550\u2588"},
      {"controls pass", B({7, 8, 13, 10, 12, 127}), B({7, 8, 13, 10, 12, 127})},
      {"ANSI colour", "\x1b[1;33;44m" + B({0xb0}), "\x1b[1;33;44m\u2591"},
      {"CSI cut by text", "\x1b[2" + B({0xb1}), "\x1b[2\u2592"},
      {"two-byte escape",
       "\x1b"
       "c" +
           B({0xfe}),
       "\x1b"
       "c\u25a0"},
      {"avatar attribute", B({22, 1, 0x9f, 0x9f}), B({22, 1, 0x9f}) + "\u0192"},
      {"avatar goto", B({22, 8, 0xc8, 0xc9, 0xc8}), B({22, 8, 0xc8, 0xc9}) + "\u255a"},
      {"avatar repeat", B({25, 0xdb, 0x90, 0xdb}), B({25, 0xdb, 0x90}) + "\u2588"},
      {"avatar scroll", B({22, 10, 0x81, 0x82, 0x83, 0x84, 0x85, 0x81}),
       B({22, 10, 0x81, 0x82, 0x83, 0x84, 0x85}) + "\u00fc"},
      {"avatar clear area", B({22, 12, 0xa0, 0xa1, 0xa2, 0xa3}),
       B({22, 12, 0xa0, 0xa1, 0xa2}) + "\u00fa"},
      {"avatar fill area", B({22, 13, 0x9f, 0xdb, 0x90, 0x91, 0xdb}),
       B({22, 13, 0x9f, 0xdb, 0x90, 0x91}) + "\u2588"},
      {"avatar without parameters", B({22, 7, 0xdb}), B({22, 7}) + "\u2588"},
      {"avatar pattern repeat", B({22, 25, 2, 0xdb, 0xb0, 0x90, 0xdb}),
       B({22, 25, 2, 0xdb, 0xb0, 0x90}) + "\u2588"},
      {"avatar pattern of nothing", B({22, 25, 0, 0x90, 0xdb}), B({22, 25, 0, 0x90}) + "\u2588"},
      {"22 with no command is text", B({22, 0xdb, 0xb0}), B({22}) + "\u2588\u2591"},
  };
  for (const auto& c : cases) {
    for (size_t cut = 0; cut <= c.input.size(); ++cut) {
      SCOPED_TRACE(::testing::Message() << c.what << ", cut at " << cut);
      auto inner = std::make_unique<FakeLink>();
      FakeLink* wire = inner.get();
      auto link = WrapUtf8(std::move(inner));
      link->Send(c.input.substr(0, cut));
      // Nothing is flushed between the two sends, and the parser's state must outlast the first.
      // "avatar repeat" cut at 1 sends 25 alone, yet the db that follows is still its parameter.
      link->Send(c.input.substr(cut));
      link->Flush();
      EXPECT_EQ(wire->sent(), c.output);
    }
  }
}

// A bad or unmappable character gives one question mark however many bytes it has, and a broken
// sequence does not swallow the byte after it: c3 'a' gives "?a". When a cut falls inside a valid
// character, its first bytes must be held, not answered with a question mark.
TEST(Utf8Link, GivesTheCodePageByteOrAQuestionMark) {
  struct {
    const char* what;
    std::string input;
    std::string output;
  } cases[] = {
      {"ascii and keys", "ab\x1b[A\r", "ab\x1b[A\r"},
      {"latin", "\u00e9\u00fc", B({0x82, 0x81})},
      {"box drawing", "\u2554\u2588", B({0xc9, 0xdb})},
      {"no such character", "\u20ac", "?"},
      {"four bytes", "\U0001F600", "?"},
      {"stray continuation", B({0x80, 'a'}), "?a"},
      {"cut short", B({0xc3, 'a'}), "?a"},
      {"overlong", B({0xc0, 0xaf}), "?"},
      {"not UTF-8 at all", B({0xff, 'x'}), "?x"},
  };
  for (const auto& c : cases) {
    for (size_t cut = 0; cut <= c.input.size(); ++cut) {
      SCOPED_TRACE(::testing::Message() << c.what << ", cut at " << cut);
      auto inner = std::make_unique<FakeLink>();
      FakeLink* wire = inner.get();
      auto link = WrapUtf8(std::move(inner));
      EXPECT_EQ(ReadInTwo(*link, *wire, c.input, cut), c.output);
    }
  }
}

// Any stream of telnet bytes, handed over in chunks of any size, decodes as it does
// whole: the decoder's state between reads is complete.
TEST(TelnetLink, ChunkingNeverChangesTheResult) {
  // Mostly command, option and line-end bytes, so that random streams often stop a chunk in the
  // middle of a sequence.
  const uint8_t alphabet[] = {255, 250, 240, 251, 252, 253, 254, 13, 10, 0, 'a', 0xfe, 1, 24};
  // A fixed seed, with plain remainders in place of a library distribution, gives the same streams
  // on every platform, so a failure can be repeated.
  std::mt19937 random(1954);
  for (int run = 0; run < 300; ++run) {
    std::string stream;
    for (int i = 0; i < 48; ++i) stream.push_back(static_cast<char>(alphabet[random() % 14]));
    std::string results[2];
    std::string replies[2];
    for (int chunked = 0; chunked < 2; ++chunked) {
      auto inner = std::make_unique<FakeLink>();
      FakeLink* wire = inner.get();
      auto link = WrapTelnet(std::move(inner));
      for (size_t at = 0; at < stream.size();) {
        // A chunk is 1 to 5 bytes. The last may reach past the end: at 46 of 48 with size 5,
        // substr gives the two bytes left, and at becomes 51, which ends the loop.
        const size_t size = chunked ? 1 + random() % 5 : stream.size();
        wire->Type(stream.substr(at, size));
        results[chunked] += Drain(*link);
        at += size;
      }
      link->Flush();
      replies[chunked] = wire->sent();
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(replies[0], replies[1]);
  }
}

// What the door sends reaches a UTF-8 caller and comes back as the same byte when the
// caller's terminal sends that character: the two directions agree for every printable
// byte of the code page.
TEST(Utf8Link, EveryPrintableByteGoesThereAndBack) {
  auto door_side = std::make_unique<FakeLink>();
  FakeLink* to_caller = door_side.get();
  auto out = WrapUtf8(std::move(door_side));
  auto in_side = std::make_unique<FakeLink>();
  FakeLink* from_caller = in_side.get();
  auto in = WrapUtf8(std::move(in_side));
  for (int b = 32; b < 256; ++b) {
    if (b == 127) continue;
    out->Send(std::string(1, static_cast<char>(b)));
    out->Flush();
    // TakeSent empties the fake, so each round types just one character: db goes out as e2 96 88
    // and must come back as 219.
    from_caller->Type(to_caller->TakeSent());
    ASSERT_TRUE(in->CharWaiting()) << b;
    EXPECT_EQ(in->ReceiveChar(), b);
  }
}

TEST(TraceLink, AppendsBothDirectionsWithTimeHexAndText) {
  testing::TempDir dir;
  FakeClock clock({2026, 12, 22, 2, 17, 20, 1, 12});
  auto inner = std::make_unique<FakeLink>();
  FakeLink* wire = inner.get();
  std::string error;
  auto link = WrapTrace(std::move(inner), dir.Path("trace.txt"), clock, &error);
  ASSERT_NE(link, nullptr) << error;
  wire->Type("y\r");
  while (link->CharWaiting()) link->ReceiveChar();
  link->Send("\x1b[2JHi");
  link->Flush();
  EXPECT_EQ(wire->sent(), "\x1b[2JHi");
  // The link is destroyed before the file is read, so the comparison does not depend on what it
  // might still hold back.
  link.reset();
  // A line has room for 16 bytes at three columns each, so two bytes leave 14 * 3 blanks and six
  // leave 10 * 3. The two characters read one by one share a line, and control bytes show as dots.
  EXPECT_EQ(dir.Read("trace.txt"), "2026-12-22 17:20:01.12 < 79 0d " + std::string(14 * 3, ' ') +
                                       " |y.|\n"
                                       "2026-12-22 17:20:01.12 > 1b 5b 32 4a 48 69 " +
                                       std::string(10 * 3, ' ') + " |.[2JHi|\n");
  // A trace file that cannot be opened yields no link at all, not an untraced one, so a caller
  // must check for null.
  EXPECT_EQ(WrapTrace(std::make_unique<FakeLink>(), dir.Path("no/such/dir/t"), clock, &error),
            nullptr);
}

}  // namespace
}  // namespace yoxi
