// SIGHUP or SIGTERM from the BBS ends even a local session, which has no carrier to
// lose, the way a lost carrier ends a remote one. (A program of its own: the signal
// stays noted for the rest of the process.)
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "platform/hangup_signals.h"
#include "platform/poll_waiter.h"
#include "platform/tty_console.h"
#include "tests/console/console_door.h"
#include "tests/support/pty.h"

namespace yoxi::testing {
namespace {

TEST(HangupSignal, EndsALocalSessionLikeALostCarrier) {
  ConsoleDoor bbs;
  bbs.caller.speed = 0;
  Door& door = bbs.Start();
  EXPECT_NO_THROW(door.keys.KeyWaiting());

  InstallHangupSignals();
  std::raise(SIGHUP);
  EXPECT_THROW(door.keys.KeyWaiting(), DoorExit);
  EXPECT_NE(bbs.Log().find("Carrier lost."), std::string::npos);
}

// A hang-up or a resize of the console's terminal that comes after the door's last look
// but before its wait's poll began still ends the wait at once, not when the next
// minute is due; and a wait after it lasts its time again.
TEST(HangupSignal, ASignalThatCameJustBeforeTheWaitEndsIt) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  setenv("TERM", "xterm-256color", 1);
  std::string error;
  const auto console = OpenTtyConsole(pty.slave_name(), &error);  // follows SIGWINCH
  ASSERT_NE(console, nullptr) << error;
  InstallHangupSignals();
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  PollWaiter waiter([&] { return std::vector<int>{pair[0], console->PollDescriptor()}; });
  for (const int signal : {SIGWINCH, SIGHUP}) {
    SCOPED_TRACE(signal);
    std::raise(signal);
    const auto start = std::chrono::steady_clock::now();
    waiter.Wait(60000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    const auto again = std::chrono::steady_clock::now();
    waiter.Wait(50);
    EXPECT_GE(std::chrono::steady_clock::now() - again, std::chrono::milliseconds(45));
  }
  ::close(pair[0]);
  ::close(pair[1]);
}

}  // namespace
}  // namespace yoxi::testing
