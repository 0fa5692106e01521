// The caller's and the sysop's keys as one stream: the caller's sequences and control
// keys, the order of keys from both sides, the queues' room, the waits and delays.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/console/console_door.h"

namespace yoxi::testing {
namespace {

using namespace std::literals;

std::string Ext(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

class KeyInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bbs.caller.minutes_left = 200;
    door = &bbs.Start();
  }
  // Runs the idle step until the caller's bytes are all taken in.
  void Poll() {
    for (int pass = 0; pass < 20; ++pass) door->keys.KeyWaiting();
  }
  // Every key taken by ReadKey while one is queued.
  std::string Drain() {
    std::string keys;
    while (!door->keys.LocalKeys.empty() || !door->keys.RemoteKeys.empty()) {
      keys += static_cast<char>(door->keys.ReadKey());
    }
    return keys;
  }

  ConsoleDoor bbs;
  Door* door = nullptr;
};

TEST_F(KeyInputTest, CallerBytesBecomePcKeyCodes) {
  struct {
    std::string typed;
    std::string queued;
  } cases[] = {
      // clang-format off
      {"a", "a"},           {"\x1b[A", Ext(72)}, {"\x1b[B", Ext(80)},
      {"\x1b[C", Ext(77)},  {"\x1b[D", Ext(75)}, {"\x1b[H", Ext(71)},
      {"\x1b[K", Ext(79)},  {"\x1b", "\x1b"},    {"\x1bx", "\x1bx"},
      {"\x1b[", "\x1b["},  // the caller dropped off after ESC [
      {"\x01", Ext(115)},   {"\x03", Ext(81)},   {"\x06", Ext(116)},
      {"\x07", Ext(83)},    {"\x12", Ext(73)},   {"\x16", Ext(82)},
      {"\x7f", Ext(83)},    {"\0;"s, Ext(59)},  // an extended key sent as NUL and scan code
      {"\0"s, ""},                              // a NUL with nothing behind it is dropped
      // clang-format on
      {"\r", "\r"},
      // Home, End, Ins and Del as VT220 terminals (PuTTY) send them; the arrows in
      // application mode.
      // clang-format off
      {"\x1b[1~", Ext(71)}, {"\x1b[4~", Ext(79)}, {"\x1b[2~", Ext(82)}, {"\x1b[3~", Ext(83)},
      {"\x1bOA", Ext(72)},  {"\x1bOD", Ext(75)},
      // Any other whole sequence is dropped, the keys around it stay: Shift-Tab, PgUp,
      // F1, a terminal's answer.
      {"\x1b[Z", ""}, {"a\x1b[5~b", "ab"}, {"\x1bOP", ""}, {"\x1b[?1;2c", ""},
      // ESC with what starts no sequence, or cut short: the bytes as typed.
      {"\x1b\x1b", "\x1b\x1b"}, {"\x1bO", "\x1bO"}, {"\x1b[1", "\x1b[1"},
      // clang-format on
      {"\x1b[1\r", "\x1b[1\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    bbs.link()->Type(c.typed);
    Poll();
    EXPECT_EQ(door->keys.RemoteKeys.str(), c.queued);
    EXPECT_TRUE(door->keys.LocalKeys.empty());
    door->keys.RemoteKeys.clear();
  }
}

TEST_F(KeyInputTest, LoneEscIsQueuedAfterTheBoundedWait) {
  const uint32_t before = bbs.clock.Ticks();
  bbs.link()->Type("\x1b");
  door->keys.KeyWaiting();
  EXPECT_EQ(door->keys.RemoteKeys.str(), "\x1b");
  // Ten checks ten milliseconds apart: about two ticks, never the caller's whole time.
  EXPECT_LE(bbs.clock.Ticks() - before, 2u);
}

// A caller whose bytes arrive at given moments of the fake clock.
class LateLink : public FakeLink {
 public:
  explicit LateLink(FakeClock& clock) : clock_(clock) {}
  void TypeAfter(int milliseconds, std::string bytes) {
    late_.push_back({Now() + milliseconds, std::move(bytes)});
  }
  bool CharWaiting() override {
    Arrive();
    return FakeLink::CharWaiting();
  }
  // The milliseconds until the next bytes arrive, -1 when none are to come.
  int NextArrival() const {
    return late_.empty() ? -1 : static_cast<int>(std::max<int64_t>(0, late_.front().first - Now()));
  }
  int ReceiveChar() override {
    Arrive();
    return FakeLink::ReceiveChar();
  }

 private:
  int64_t Now() const {
    const LocalTime t = clock_.Now();
    return ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.hundredths * 10;
  }
  void Arrive() {
    while (!late_.empty() && late_.front().first <= Now()) {
      Type(late_.front().second);
      late_.erase(late_.begin());
    }
  }
  FakeClock& clock_;
  std::vector<std::pair<int64_t, std::string>> late_;
};

TEST_F(KeyInputTest, SequenceBytesBelongTogetherOnlyWithinTheEscWait) {
  struct {
    std::string first;
    int gap_ms;
    std::string rest;
    std::string queued;
  } cases[] = {
      // clang-format off
      {"\x1b", 30, "[A", Ext(72)},
      {"\x1b", 150, "[A", "\x1b[A"},  // too late: ESC, "[" and "A" as three keys
      {"\x1b[", 30, "D", Ext(75)},
      {"\x1b[", 150, "D", "\x1b[D"},
      {"\x1b[1", 30, "~", Ext(71)},
      {"\x1b[1", 150, "~", "\x1b[1~"},
      {"\0"s, 30, ";", ";"},  // a NUL is not waited for
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap_ms);
    auto link = std::make_unique<LateLink>(bbs.clock);
    link->TypeAfter(0, c.first);
    link->TypeAfter(c.gap_ms, c.rest);
    const LateLink* late = link.get();
    bbs.waiter.WakeForBytes([late] { return late->NextArrival(); });
    door->port.AttachLink(std::move(link));
    door->keys.IdleDelay(300);
    bbs.waiter.WakeForBytes(nullptr);
    EXPECT_EQ(door->keys.RemoteKeys.str(), c.queued);
    door->keys.RemoteKeys.clear();
  }
}

TEST_F(KeyInputTest, CallerArrowReadsLikeTheSysopsArrow) {
  door->hotkeys.Actions[72] = nullptr;  // Up is a hotkey: the test frees it
  bbs.link()->Type("\x1b[A");
  bbs.console.PressExtended(72);
  Poll();
  EXPECT_EQ(Drain(), Ext(72) + Ext(72));
}

TEST_F(KeyInputTest, ExtendedKeysAreNeverSplitByTheOtherSide) {
  // The caller's extended key is half taken when the sysop types: its scan code comes
  // before the sysop's key.
  bbs.link()->Type("\x1b[D");
  Poll();
  EXPECT_EQ(door->keys.ReadKey(), 0);
  EXPECT_FALSE(door->keys.LastKeyLocal);
  bbs.console.Press("x");
  Poll();
  EXPECT_EQ(door->keys.ReadKey(), 75);
  EXPECT_EQ(door->keys.ReadKey(), 'x');
  EXPECT_TRUE(door->keys.LastKeyLocal);

  // The sysop's extended key comes whole before the caller's key.
  bbs.console.PressExtended(75);
  bbs.link()->Type("b");
  Poll();
  EXPECT_EQ(Drain(), Ext(75) + "b");

  // Keys from both sides around extended keys, in the order the rules give.
  bbs.link()->Type(
      "1\x1b[B"
      "2");
  bbs.console.Press("L");
  bbs.console.PressExtended(77);
  Poll();
  EXPECT_EQ(Drain(), "L"s + Ext(77) + "1" + Ext(80) + "2");
}

TEST_F(KeyInputTest, QueuesTakeKeysOnlyWhileTheyHaveRoom) {
  bbs.link()->Type(std::string(300, 'r'));
  bbs.console.Press(std::string(300, 'l'));
  for (int pass = 0; pass < 400; ++pass) door->keys.KeyWaiting();
  EXPECT_EQ(door->keys.RemoteKeys.size(), KeyInput::kQueueRoom);
  EXPECT_EQ(door->keys.LocalKeys.size(), KeyInput::kQueueRoom);
  // The rest waited with the link and the keyboard and is read later.
  door->keys.RemoteKeys.clear();
  door->keys.LocalKeys.clear();
  for (int pass = 0; pass < 100; ++pass) door->keys.KeyWaiting();
  EXPECT_EQ(door->keys.RemoteKeys.str(), std::string(50, 'r'));
  EXPECT_EQ(door->keys.LocalKeys.str(), std::string(50, 'l'));
}

// The queues are rings: keys come out in their order wherever the ring's end falls, a key
// put back in front goes before the rest, and a full queue takes no more.
TEST(KeyQueue, KeysComeOutInTheirOrderAcrossTheRingsEnd) {
  KeyQueue queue;
  queue.PushFront('b');  // in front of the ring's first byte: its last
  queue.PushFront('a');
  queue.PushBack('c');
  EXPECT_EQ(queue.str(), "abc");
  std::string out;
  for (int i = 0; i < 1000; ++i) {
    queue.PushBack(static_cast<uint8_t>('d' + i % 20));
    if (queue.size() > 200) out += static_cast<char>(queue.Take());
  }
  while (!queue.empty()) out += static_cast<char>(queue.Take());
  std::string want = "abc";
  for (int i = 0; i < 1000; ++i) want += static_cast<char>('d' + i % 20);
  EXPECT_EQ(out, want);

  for (size_t i = 0; i < KeyQueue::kCapacity + 5; ++i) queue.PushBack('x');
  queue.PushFront('y');
  EXPECT_EQ(queue.str(), std::string(KeyQueue::kCapacity, 'x'));
}

TEST_F(KeyInputTest, WaitForKeyInTakesOnlyTheAllowedKeys) {
  bbs.link()->Type("a\x1b[Ay\r");
  EXPECT_EQ(door->keys.WaitForKeyIn("\r"), '\r');
  EXPECT_TRUE(door->keys.RemoteKeys.empty());

  // An extended key counts as byte 0; its scan code is dropped.
  bbs.link()->Type("q\x1b[Bz");
  EXPECT_EQ(door->keys.WaitForKeyIn("\0z"sv), 0);
  EXPECT_EQ(door->keys.ReadKey(), 'z');
}

TEST_F(KeyInputTest, FlushKeysEmptiesBothSides) {
  bbs.link()->Type("abc\x1b[A");
  bbs.console.Press("def");
  door->keys.FlushKeys();
  EXPECT_TRUE(door->keys.LocalKeys.empty());
  EXPECT_TRUE(door->keys.RemoteKeys.empty());
}

TEST(IdleDelay, WaitsTheTicksAskedForAndKeepsTheKeys) {
  struct {
    LocalTime start;
    int milliseconds;
    uint32_t ticks;
  } cases[] = {
      {ConsoleDoor::Noon(), 1000, 18},
      {ConsoleDoor::Noon(), 55, 1},
      {ConsoleDoor::Noon(), 20, 0},
      // Across midnight the count restarts; the delay still lasts as long.
      {LocalTime{1996, 3, 14, 4, 23, 59, 59, 50}, 1000, 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.milliseconds);
    ConsoleDoor bbs(c.start);
    bbs.caller.minutes_left = 200;
    Door& door = bbs.Start();
    const LocalTime before = bbs.clock.Now();
    bbs.link()->Type("k");
    door.keys.IdleDelay(c.milliseconds);
    const LocalTime after = bbs.clock.Now();
    auto centis = [](const LocalTime& t) {
      return ((t.day * 24 + t.hour) * 60 + t.minute) * 6000 + t.second * 100 + t.hundredths;
    };
    const int waited_ms = (centis(after) - centis(before)) * 10;
    // Until the count has moved on that often: the first tick may be partly gone.
    EXPECT_GE(waited_ms, (static_cast<int>(c.ticks) - 1) * 55);
    EXPECT_LE(waited_ms, static_cast<int>(c.ticks + 1) * 55 + 10);
    EXPECT_EQ(door.keys.RemoteKeys.str(), c.ticks > 0 ? "k" : "");
  }
}

}  // namespace
}  // namespace yoxi::testing
