// SIGHUP or SIGTERM from the BBS ends even a local session, which has no carrier to
// lose, the way a lost carrier ends a remote one. (A program of its own: the signal
// stays noted for the rest of the process.)
#include <gtest/gtest.h>

#include <csignal>

#include "platform/hangup_signals.h"
#include "tests/console/console_door.h"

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

}  // namespace
}  // namespace yoxi::testing
