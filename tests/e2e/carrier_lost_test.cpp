// A lost caller never hangs the node: every way a caller can vanish, while the door
// waits for a key, sits at the page prompt or writes a long list, ends the built zeb
// through its shutdown with "Carrier lost." in the log and EXITINFO.BBS written back.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "tests/e2e/keys_bbs.h"

namespace yoxi::testing {
namespace {

using Link = ZebProcess::LinkKind;

constexpr int kTimeout = 10000;

enum class Where { kKeyWait, kPagePrompt, kWritingList };

struct Vanishing {
  const char* how;
  Link link;
  Where where;
  std::function<void(ZebProcess&)> vanish;
};

void Hangup(ZebProcess& door) { door.CloseLink(); }
void StopsSending(ZebProcess& door) { door.CloseLinkToDoor(); }
void StopsReading(ZebProcess& door) { door.CloseLinkFromDoor(); }
void Sighup(ZebProcess& door) { door.Signal(SIGHUP); }
void Sigterm(ZebProcess& door) { door.Signal(SIGTERM); }

// Brings the door to the place where the caller vanishes.
void GoTo(ZebProcess& door, Where where) {
  switch (where) {
    case Where::kKeyWait:
      ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received();
      break;
    case Where::kPagePrompt:
      ASSERT_TRUE(door.WaitForText(kPagePrompt, kTimeout)) << door.received();
      break;
    case Where::kWritingList:
      // Non-stop, and the caller no longer reads: the door fills the link and waits in
      // the middle of the list for room to write.
      ASSERT_TRUE(door.WaitForText(kPagePrompt, kTimeout)) << door.received();
      door.Send("=");
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      break;
  }
}

TEST(CarrierLost, EveryWayACallerVanishesEndsTheDoor) {
  const Vanishing cases[] = {
      {"socket closed at a key wait", Link::kSocket, Where::kKeyWait, Hangup},
      {"socket half closed at a key wait", Link::kSocket, Where::kKeyWait, StopsSending},
      {"stdio hung up at a key wait", Link::kStdio, Where::kKeyWait, Hangup},
      {"stdio end of file at a key wait", Link::kStdio, Where::kKeyWait, StopsSending},
      {"SIGHUP at a key wait", Link::kSocket, Where::kKeyWait, Sighup},
      {"SIGTERM at a key wait", Link::kSocket, Where::kKeyWait, Sigterm},
      {"socket closed at the page prompt", Link::kSocket, Where::kPagePrompt, Hangup},
      {"stdio end of file at the page prompt", Link::kStdio, Where::kPagePrompt, StopsSending},
      {"SIGHUP at the page prompt", Link::kStdio, Where::kPagePrompt, Sighup},
      {"socket reset while writing", Link::kSocket, Where::kWritingList, Hangup},
      {"failed write on a socket", Link::kSocket, Where::kWritingList, StopsReading},
      {"failed write on stdio", Link::kStdio, Where::kWritingList, StopsReading},
      {"SIGTERM while writing", Link::kSocket, Where::kWritingList, Sigterm},
      {"SIGHUP while writing", Link::kStdio, Where::kWritingList, Sighup},
  };
  for (const Vanishing& c : cases) {
    SCOPED_TRACE(c.how);
    KeysBbs::Setup setup;
    setup.callers = c.where == Where::kKeyWait ? 3 : 8000;
    KeysBbs bbs(setup);
    ZebProcess door(bbs.Run(c.link));
    GoTo(door, c.where);
    if (::testing::Test::HasFatalFailure()) return;

    c.vanish(door);
    EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();

    EXPECT_NE(bbs.Log().find("Carrier lost."), std::string::npos) << bbs.Log();
    EXPECT_NE(bbs.Log().find("Program launched."), std::string::npos);
    EXPECT_EQ(bbs.Log().find("Program terminated."),
              std::string::npos);  // not the report's own end
    if (c.where == Where::kWritingList) {
      // The caller vanished in the middle of the list: who is on line never came.
      EXPECT_EQ(door.received().find("Door Dan"), std::string::npos);
    }
    const ExitInfoRecord back = bbs.ExitInfo();
    EXPECT_NE(back.Get(exitinfo::TimeOfCreation), kUntouched);  // written back
    EXPECT_EQ(back.User().Get(user::MinutesUsed), 5);
    EXPECT_EQ(back.Get(exitinfo::MinutesLeft), 60);
    // The activity text for the other lines is gone with the caller.
    EXPECT_FALSE(bbs.dir.Exists("sys/UserDoes.1"));
  }
}

}  // namespace
}  // namespace yoxi::testing
