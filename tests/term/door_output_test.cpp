// The door text device: start-up text, pieces, stop keys and reading a line.
#include <gtest/gtest.h>

#include "platform/failure.h"
#include "tests/term/term_door.h"

namespace yoxi::testing {
namespace {

TEST(DoorOutput, BeforeTheDeviceIsInstalledTextStaysLocalAndIsKept) {
  TermDoor t(Terminal::kAnsi);
  t.door->session.DeviceInstalled = false;
  t.door->output.WriteLine("\xFE NO BBS SYSTEM DETECTED. Halting!");
  t.door->output.Write("`a14:");
  EXPECT_EQ(t.Sent(), "");
  EXPECT_EQ(t.Row(1).substr(0, 34), "\xFE NO BBS SYSTEM DETECTED. Halting!");
  EXPECT_EQ(t.Row(2).substr(0, 5), "`a14:");  // no codes before the device
  EXPECT_EQ(t.door->session.StartupMessages, "\xFE NO BBS SYSTEM DETECTED. Halting!\r\n`a14:");
  EXPECT_GT(t.console.presents(), 0);
}

TEST(DoorOutput, SysopOnlyTextNeverReachesTheCaller) {
  TermDoor t(Terminal::kAnsi);
  t.door->output.WriteLocal("sysop \x1b[2J");
  EXPECT_EQ(t.Sent(), "");
  EXPECT_EQ(t.Row(1).substr(0, 7), "sysop \x1b");
  EXPECT_EQ(t.door->session.StartupMessages, "");
}

TEST(DoorOutput, EveryPieceReachesTheCallerAtOnce) {
  TermDoor t(Terminal::kAnsi);
  const int before = t.link->flushes();
  t.door->output.Write(std::string(300, 'x'));
  EXPECT_EQ(t.Sent(), std::string(300, 'x'));
  EXPECT_EQ(t.link->flushes() - before, 3);  // 128, 128 and 44
  EXPECT_EQ(t.console.shown().at(0, 0).ch, 'x');
}

TEST(DoorOutput, LostCarrierSilencesOnlyTheCaller) {
  TermDoor t(Terminal::kAnsi);
  t.door->session.LibraryStarted = false;  // no time check: the write itself is judged
  t.link->DropCarrier();
  t.door->output.Write("still shown");
  EXPECT_EQ(t.Sent(), "");
  EXPECT_EQ(t.Row(1).substr(0, 11), "still shown");
}

// The caller's line goes as a socket's does, by a write that fails: here the flush of the
// piece's second screen-control code, in the middle of the piece. Nothing of the piece
// after it is handed to the line, the local screen goes on, and the time check that
// follows ends the door.
TEST(DoorOutput, ACarrierLostInThePieceStopsItsNextSend) {
  struct {
    Terminal terminal;
    std::string text;
    std::string received;  // before the failed write
    std::string shown;     // row 1 of the local screen
  } cases[] = {
      {Terminal::kAnsi, "`a14:abc`a10:def", "\x1b[1;33m", "abcdef"},
      {Terminal::kAvatar, "`a14:abc`a10:def", "\x16\x01\x0e", "abcdef"},
      // A plain caller's move is a write of its own: its time check ends the door at once.
      {Terminal::kPlain, "abc`x6:def`x10:ghi", "abc  ", "abc  def  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Name(c.terminal));
    TermDoor t(c.terminal);
    t.link->FailFlush(1);
    EXPECT_THROW(t.door->output.Write(c.text), DoorExit);
    EXPECT_EQ(t.Sent(), c.received);
    EXPECT_EQ(t.link->sent_without_carrier(), "");
    EXPECT_EQ(t.Row(1).substr(0, c.shown.size() + 1), c.shown + " ");
  }
}

TEST(StopKeys, AStopKeyEndsTheOutputAndIsReadNext) {
  struct {
    std::string typed;
    std::string shown;
    bool stopped;
    int next_key;  // -1: no key waits
  } cases[] = {
      {"S", "", true, 'S'},
      {"x", "hello", false, -1},  // another key is lost
      {"", "hello", false, -1},
  };
  for (const auto& c : cases) {
    TermDoor t(Terminal::kAnsi);
    t.door->output.StopKeys = "SP";
    t.link->Type(c.typed);
    t.door->output.Write("hello");
    EXPECT_EQ(t.Sent(), c.shown) << c.typed;
    EXPECT_EQ(t.Row(1).substr(0, 5), c.shown + std::string(5 - c.shown.size(), ' ')) << c.typed;
    EXPECT_EQ(t.door->output.StopKeys.Stopped(), c.stopped);
    if (c.next_key < 0) {
      EXPECT_FALSE(t.door->keys.KeyWaiting()) << c.typed;
    } else {
      EXPECT_EQ(t.door->keys.ReadKey(), c.next_key);
    }
  }
}

TEST(StopKeys, StoppedOutputShowsNothingUntilTheSetIsEmptied) {
  TermDoor t(Terminal::kAnsi);
  t.door->output.StopKeys = "S";
  t.door->output.StopKeys.Stop();
  t.door->output.Write("`a14:gone\x1b[2J");
  EXPECT_EQ(t.Sent(), "");
  EXPECT_EQ(t.Row(1).substr(0, 4), "    ");
  EXPECT_EQ(t.control().CurrentAttr, 7);
  t.door->output.StopKeys.clear();
  EXPECT_EQ(t.SentBy("back"), "back");
}

TEST(DeviceRead, EditsAndEchoesTheLine) {
  TermDoor t(Terminal::kAnsi);
  t.link->Type(std::string("a\bb`\x01", 5) + std::string("\0H", 2) + "\r");
  EXPECT_EQ(t.door->output.ReadLine(), "b`");
  EXPECT_EQ(t.Sent(), "a\b \bb`\r\n");
}

TEST(DeviceRead, ABackTickIsEchoedAsItShowsWithTickCodesOff) {
  TermDoor t(Terminal::kAnsi);
  t.door->session.TickCodesEnabled = false;
  t.link->Type("x`\r");
  EXPECT_EQ(t.door->output.ReadLine(), "x`");
  EXPECT_EQ(t.Sent(), "x`\r\n");
}

TEST(DeviceRead, TakesAtMost126Characters) {
  TermDoor t(Terminal::kPlain);
  t.link->Type(std::string(130, 'k') + "\r");
  EXPECT_EQ(t.door->output.ReadLine(), std::string(126, 'k'));
  EXPECT_EQ(t.Sent(), std::string(126, 'k') + "\r\n");
}

}  // namespace
}  // namespace yoxi::testing
