#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace yoxi {
namespace {

// Everything the decoder gives, as a text of key bytes; "S" after the scan code of an
// extended key read with Shift held.
std::string Drain(KeyDecoder& decoder) {
  std::string keys;
  bool extended = false;
  for (int c = decoder.ReadKey(); c >= 0; c = decoder.ReadKey()) {
    keys.push_back(static_cast<char>(c));
    if (extended && decoder.ShiftHeld()) keys.push_back('S');
    extended = !extended && c == 0;
  }
  return keys;
}

std::string Ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }
std::string Shifted(int scan) { return Ext(scan) + "S"; }

struct Case {
  std::string bytes;
  std::string keys;
};

const Case kCases[] = {
    // Ordinary keys, the Backspace key, Ctrl-@.
    {"aZ 9\r", "aZ 9\r"},
    {"\x7f", "\b"},
    {std::string(1, '\0'), Ext(3)},
    // Alt with a letter or digit; Shift held with a capital.
    {"\x1bq", Ext(16)},
    // clang-format off
    {"\x1b" "c", Ext(46)},
    {"\x1b" "C", Shifted(46)},
    {"\x1bm", Ext(50)},
    {"\x1bz", Ext(44)},
    {"\x1b" "1", Ext(120)},
    {"\x1b" "0", Ext(129)},
    // clang-format on
    // Arrows, Home, End: xterm normal and application modes, with modifiers.
    {"\x1b[A", Ext(72)},
    {"\x1bOB", Ext(80)},
    {"\x1b[C", Ext(77)},
    {"\x1bOD", Ext(75)},
    {"\x1b[H", Ext(71)},
    {"\x1b[F", Ext(79)},
    {"\x1bOH", Ext(71)},
    {"\x1b[1;2A", Shifted(72)},
    {"\x1b[1;5D", Ext(115)},
    {"\x1b[1;5C", Ext(116)},
    {"\x1b[1;3B", Ext(160)},
    // VT220 editing keys and rxvt's Home and End.
    {"\x1b[1~", Ext(71)},
    {"\x1b[2~", Ext(82)},
    {"\x1b[3~", Ext(83)},
    {"\x1b[4~", Ext(79)},
    {"\x1b[5~", Ext(73)},
    {"\x1b[6~", Ext(81)},
    {"\x1b[7~", Ext(71)},
    {"\x1b[8~", Ext(79)},
    {"\x1b[5;5~", Ext(132)},
    {"\x1b[3$", Shifted(83)},
    {"\x1b[6^", Ext(118)},
    // Function keys: VT220/rxvt, xterm, Linux console, with Shift and Alt.
    {"\x1b[11~", Ext(59)},
    {"\x1b[15~", Ext(63)},
    {"\x1b[17~", Ext(64)},
    {"\x1b[21~", Ext(68)},
    {"\x1bOP", Ext(59)},
    {"\x1bOS", Ext(62)},
    {"\x1b[[A", Ext(59)},
    {"\x1b[[E", Ext(63)},
    {"\x1b[1;2P", Shifted(84)},
    {"\x1bO2Q", Shifted(85)},
    {"\x1b[21;3~", Ext(113)},
    {"\x1b[24~", Ext(134)},
    {"\x1b[Z", Shifted(15)},
    // rxvt's Shift and Ctrl arrows; the keypad in application mode.
    {"\x1b[a", Shifted(72)},
    {"\x1bOd", Ext(115)},
    {"\x1bOM", "\r"},
    {"\x1bOq", "1"},
    // UTF-8 typed on the terminal becomes code page 437.
    {"\xc3\xa9", "\x82"},
    {"\xe2\x96\x91", "\xb0"},
    {"\xe2\x82\xac", "?"},
    {"\xf0\x9f\x98\x80", "?"},
    // Sequences that are no key are dropped whole; the keys around them stay.
    {"a\x1b[?1;2cb", "ab"},
    {"\x1b[I\x1b[O", ""},
    {"\x1b[99~x", "x"},
    {"\x1b[1;2;3;4;5;6;7;8;9A", ""},
    {"\x1b[[Z", ""},
    {"\x1bO5z", ""},
    // ESC with something that is no Alt key: ESC and the key.
    {"\x1b\r", "\x1b\r"},
    {"\x1b\x1b[B", "\x1b" + Ext(80)},
    // A control byte inside a sequence ends it and counts.
    {"\x1b[1\r", "\r"},
    // What is no UTF-8 is one "?" each; the byte that cuts a character short counts.
    {"\xc3z", "?z"},
    {"\xb0", "?"},
    {"\xe2\x96\x1b[A", "?" + Ext(72)},
};

TEST(KeyDecoder, DecodesSequencesFedWhole) {
  for (const Case& c : kCases) {
    KeyDecoder decoder;
    decoder.Feed(c.bytes, 0);
    EXPECT_EQ(Drain(decoder), c.keys) << testing::PrintToString(c.bytes);
    EXPECT_EQ(decoder.SettleTime(), -1) << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, DecodesSequencesCutAtEveryByte) {
  for (const Case& c : kCases) {
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
      KeyDecoder decoder;
      decoder.Feed(c.bytes.substr(0, cut), 100);
      std::string keys = Drain(decoder);
      decoder.Settle(110);  // within the escape delay: nothing is settled yet
      decoder.Feed(c.bytes.substr(cut), 120);
      keys += Drain(decoder);
      EXPECT_EQ(keys, c.keys) << testing::PrintToString(c.bytes) << " cut at " << cut;
    }
    KeyDecoder decoder;
    for (size_t i = 0; i < c.bytes.size(); ++i) decoder.Feed(c.bytes.substr(i, 1), 100 + int(i));
    EXPECT_EQ(Drain(decoder), c.keys) << testing::PrintToString(c.bytes) << " byte by byte";
  }
}

TEST(KeyDecoder, LoneEscapeAfterTheDelay) {
  KeyDecoder decoder(25);
  decoder.Feed("\x1b", 1000);
  EXPECT_EQ(decoder.SettleTime(), 1025);
  decoder.Settle(1024);
  EXPECT_FALSE(decoder.KeyWaiting());
  decoder.Settle(1025);
  EXPECT_EQ(Drain(decoder), "\x1b");
  EXPECT_EQ(decoder.SettleTime(), -1);

  // A letter that comes after the delay is a key of its own, not Alt with it.
  decoder.Feed("\x1b", 2000);
  decoder.Feed("x", 2030);
  EXPECT_EQ(Drain(decoder), "\x1bx");

  // ESC O alone is Alt with a capital O; a cut sequence is dropped, never held.
  struct {
    std::string bytes;
    std::string keys;
  } cut[] = {
      // clang-format off
      {"\x1bO", Shifted(24)},
      {"\x1b[", ""},
      {"\x1b[1;5", ""},
      {"\x1b[[", ""},
      {"\xe2\x96", "?"},
      // clang-format on
  };
  for (const auto& c : cut) {
    KeyDecoder d(25);
    d.Feed(c.bytes, 0);
    EXPECT_EQ(Drain(d), "");
    d.Settle(25);
    EXPECT_EQ(Drain(d), c.keys) << testing::PrintToString(c.bytes);
    d.Feed("\x1b[A", 26);
    EXPECT_EQ(Drain(d), Ext(72)) << "after " << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, LearnsTheTerminalsOwnSequences) {
  KeyDecoder decoder;
  // clang-format off
  decoder.AddSequence("\x1b[M", 59);    // F1 on a SCO console
  decoder.AddSequence("\x1b[2J", 68);   // a sequence of our own
  decoder.AddSequence("\x1b[A", 80);    // the common forms come first
  decoder.AddSequence("\x1b", 1);       // not a sequence: ignored
  // clang-format on
  struct {
    std::string bytes;
    std::string keys;
  } cases[] = {
      {"\x1b[M", Ext(59)},
      {"\x1b[2J", Ext(68)},
      {"\x1b[A", Ext(72)},
      {"\x1b[N", ""},
  };
  for (const auto& c : cases) {
    for (size_t cut = 0; cut < c.bytes.size(); ++cut) {
      decoder.Feed(c.bytes.substr(0, cut), 0);
      decoder.Feed(c.bytes.substr(cut), 1);
      EXPECT_EQ(Drain(decoder), c.keys) << testing::PrintToString(c.bytes);
    }
  }
  decoder.Feed("\x1b", 0);
  decoder.Settle(100);
  EXPECT_EQ(Drain(decoder), "\x1b");
}

// Streams made of sequence fragments and stray bytes: however they are cut, the keys are
// the same, and after the delay nothing is left unfinished.
TEST(KeyDecoder, AnyStreamDecodesTheSameWhereverItIsCut) {
  const char* fragments[] = {"\x1b", "[",    "O",    "[[",       "1;",   "5",  "~", "A", "$",   "c",
                             "C",    "\xc3", "\xa9", "\xe2\x96", "\x7f", "\r", "?", "2", "\x18"};
  std::mt19937 random(437);
  for (int run = 0; run < 600; ++run) {
    const auto table = run % 2 ? KeyDecoder::Table::kCaller : KeyDecoder::Table::kConsole;
    std::string bytes;
    const int parts = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < parts; ++i) {
      if (random() % 5 == 0) {
        bytes.push_back(static_cast<char>(random() % 256));
      } else {
        bytes += fragments[random() % std::size(fragments)];
      }
    }
    KeyDecoder whole(kDefaultEscapeDelayMs, table);
    whole.Feed(bytes, 0);
    whole.Settle(1000);
    KeyDecoder pieces(kDefaultEscapeDelayMs, table);
    for (size_t i = 0; i < bytes.size();) {
      const size_t n = 1 + random() % 3;
      pieces.Feed(bytes.substr(i, n), 0);
      i += n;
    }
    pieces.Settle(1000);
    EXPECT_EQ(Drain(pieces), Drain(whole)) << testing::PrintToString(bytes);
    EXPECT_EQ(whole.SettleTime(), -1) << testing::PrintToString(bytes);
  }
}

// A caller's terminal has a table of its own: the keys BBS callers' terminals send, and
// nothing of the sysop's Alt keys or UTF-8.
const Case kCallerCases[] = {
    {"aZ 9\r\xb0", "aZ 9\r\xb0"},
    // The arrows, Home and End in the ANSI forms; Home, Ins, Del, End in the VT220 form
    // (PuTTY); the arrows in application mode.
    {"\x1b[A\x1b[B\x1b[C\x1b[D", Ext(72) + Ext(80) + Ext(77) + Ext(75)},
    {"\x1b[H\x1b[K", Ext(71) + Ext(79)},
    {"\x1b[1~\x1b[2~\x1b[3~\x1b[4~", Ext(71) + Ext(82) + Ext(83) + Ext(79)},
    {"\x1bOA\x1bOD", Ext(72) + Ext(75)},
    // The control keys, and an extended key sent as NUL and its scan code.
    {"\x01\x03\x06\x07\x12\x16\x7f",
     Ext(115) + Ext(81) + Ext(116) + Ext(83) + Ext(73) + Ext(82) + Ext(83)},
    {std::string("\0;", 2), Ext(59)},
    // Whole sequences that are no key of his are dropped; the keys around them stay.
    {"a\x1b[Zb", "ab"},
    {"\x1b[5~\x1b[1;5D\x1b[?1;2c\x1bOP\x1bO5A", ""},
    // ESC with a byte that starts no sequence: both, as typed (no Alt keys).
    {"\x1bx", "\x1bx"},
    {"\x1b\r", "\x1b\r"},
    {"\x1b\x1b[A", "\x1b" + Ext(72)},
    {std::string("\x1b\0;", 3), "\x1b" + Ext(59)},
    // A control byte cuts a sequence short: what came before it as typed, then the key.
    {"\x1b[1\r", "\x1b[1\r"},
    {"\x1bO\x01", "\x1bO" + Ext(115)},
};

TEST(KeyDecoder, CallersKeysWholeCutAtEveryByteAndByteByByte) {
  const auto caller = KeyDecoder::Table::kCaller;
  for (const Case& c : kCallerCases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    KeyDecoder whole(100, caller);
    whole.Feed(c.bytes, 0);
    EXPECT_EQ(Drain(whole), c.keys);
    EXPECT_EQ(whole.SettleTime(), -1);
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
      KeyDecoder decoder(100, caller);
      decoder.Feed(c.bytes.substr(0, cut), 0);
      std::string keys = Drain(decoder);
      decoder.Feed(c.bytes.substr(cut), 90);  // within the delay
      keys += Drain(decoder);
      EXPECT_EQ(keys, c.keys) << "cut at " << cut;
    }
    KeyDecoder decoder(100, caller);
    for (size_t i = 0; i < c.bytes.size(); ++i) decoder.Feed(c.bytes.substr(i, 1), 10 * int(i));
    EXPECT_EQ(Drain(decoder), c.keys) << "byte by byte";
  }
}

// A caller whose terminal sends DEL for Backspace (a Linux telnet or SSH client, PuTTY):
// his 127 is Backspace and his Delete key, ESC [ 3 ~, stays Del; the sysop's own DEL
// is Backspace whatever the caller's setting.
TEST(KeyDecoder, CallersDelAsBackspace) {
  const auto backspace = KeyDecoder::DelKey::kBackspace;
  const Case cases[] = {
      {"Helo\x7f\x7flo", "Helo\b\blo"},
      {"\x1b[3~\x7f\x07", Ext(83) + "\b" + Ext(83)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    KeyDecoder whole(100, KeyDecoder::Table::kCaller, backspace);
    whole.Feed(c.bytes, 0);
    whole.Settle(1000);
    EXPECT_EQ(Drain(whole), c.keys);
    KeyDecoder decoder(100, KeyDecoder::Table::kCaller, backspace);
    for (size_t i = 0; i < c.bytes.size(); ++i) decoder.Feed(c.bytes.substr(i, 1), 10 * int(i));
    decoder.Settle(1000);
    EXPECT_EQ(Drain(decoder), c.keys) << "byte by byte";
  }
  KeyDecoder console(100, KeyDecoder::Table::kConsole, backspace);
  console.Feed("\x7f", 0);
  EXPECT_EQ(Drain(console), "\b");
}

TEST(KeyDecoder, CallersCutSequencesAreTheBytesHeTypedAfterTheDelay) {
  struct {
    std::string bytes;
    std::string keys;
  } cases[] = {
      {"\x1b", "\x1b"},
      {"\x1b[", "\x1b["},
      {"\x1bO", "\x1bO"},
      {"\x1b[1", "\x1b[1"},
      {std::string(1, '\0'), ""},    // a NUL with nothing behind it
      {"\x1b[111111111111111", ""},  // past any key's length
  };
  for (const auto& c : cases) {
    KeyDecoder decoder(100, KeyDecoder::Table::kCaller);
    decoder.Feed(c.bytes, 0);
    EXPECT_EQ(Drain(decoder), "");
    decoder.Settle(100);
    EXPECT_EQ(Drain(decoder), c.keys) << testing::PrintToString(c.bytes);
    // Bytes after the delay are keys of their own.
    decoder.Feed(c.bytes, 200);
    decoder.Feed("A", 300);
    EXPECT_EQ(Drain(decoder), c.keys + "A") << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, ShiftStateBelongsToTheKeyRead) {
  KeyDecoder decoder;
  decoder.Feed(
      "\x1b"
      "Cx\x1b"
      "c",
      0);
  EXPECT_EQ(decoder.ReadKey(), 0);
  EXPECT_TRUE(decoder.ShiftHeld());
  EXPECT_EQ(decoder.ReadKey(), 46);
  EXPECT_TRUE(decoder.ShiftHeld());
  EXPECT_EQ(decoder.ReadKey(), 'x');
  EXPECT_FALSE(decoder.ShiftHeld());
  EXPECT_EQ(decoder.ReadKey(), 0);
  EXPECT_EQ(decoder.ReadKey(), 46);
  EXPECT_FALSE(decoder.ShiftHeld());
  EXPECT_EQ(decoder.ReadKey(), -1);
}

}  // namespace
}  // namespace yoxi
