// The caller's port over a link in memory: no port, carrier, held-back output, the
// output hook, purge with the modem's break, hang-up and the time slice.
#include "door/term/serial_port.h"

#include <gtest/gtest.h>

#include "door/door.h"
#include "door/session/config_files.h"
#include "door/session/door_startup.h"
#include "platform/failure.h"
#include "tests/support/fake_door.h"
#include "tests/support/fake_host.h"

namespace yoxi {
namespace {

using testing::FakeLink;

// Googletest builds a new fixture for each test, so links, clock and door start afresh every time.
// FakeHost is a base and so is constructed before the door member, which needs platform() in its
// initializer.
class PortTest : public ::testing::Test, public testing::FakeHost {
 protected:
  // Opens COM1 through the fake opener and gives its link.
  FakeLink& Open() {
    door.port.OpenPort(1);
    return *links.last();
  }

  // The row counts from 0 here. Trailing blanks are cut; on a blank row find_last_not_of gives
  // npos, and npos + 1 wraps to 0, so the result is empty.
  std::string ScreenRow(int row) {
    std::string text;
    for (int column = 0; column < kScreenColumns; ++column) {
      text.push_back(static_cast<char>(door.screen.video.at(column, row).ch));
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  Door door{platform()};
  // Bytes seen by OutputHook, kept apart from what the link received so that a test can tell the
  // two paths from each other.
  std::string hooked;
};

// A local session has no link, so every call here has to return without one, and ReceiveChar must
// give 0 rather than wait for a key.
TEST_F(PortTest, NoPortIsSilentButTheHookStillSees) {
  door.port.OutputHook = [this](uint8_t c) { hooked.push_back(static_cast<char>(c)); };
  door.port.SendText("local");
  EXPECT_EQ(hooked, "local");
  EXPECT_EQ(door.port.PortStatus(), 0);
  EXPECT_FALSE(door.port.CarrierPresent());
  EXPECT_FALSE(door.port.CharWaiting());
  EXPECT_EQ(door.port.ReceiveChar(), 0);
  door.port.DrainOutput();
  door.port.PurgeOutput(false);
  door.port.SetDtr(false);
  door.port.ClosePort();
}

TEST_F(PortTest, OpensTheComPortOfTheDropFile) {
  door.port.OpenPort(2);
  EXPECT_EQ(links.opened_port(), 2);  // COM2
  ASSERT_NE(door.port.link(), nullptr);
}

TEST_F(PortTest, FailedOpenTellsTheSysopAndStops) {
  links.FailNextOpen();
  try {
    OpenCallerPort(door);
    FAIL() << "the door went on without a link";
  } catch (const DoorExit& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_EQ(ScreenRow(0), "Unable to initialize fossil driver!!");
  // The bells are counted at the console, so the screen has to be presented before the count is
  // read.
  door.PresentConsole();
  EXPECT_EQ(console.bells(), 3);
}

// The three stages pin the order of the tests in sending: held-back output stops before the hook,
// while a lost carrier stops the bytes only after it.
TEST_F(PortTest, SendsOnlyWithCarrierAndNotWhileHeldBack) {
  FakeLink& link = Open();
  door.port.OutputHook = [this](uint8_t c) { hooked.push_back(static_cast<char>(c)); };
  door.port.SendChar('A');
  door.port.SendText("BC");
  door.port.Flush();
  EXPECT_EQ(link.TakeSent(), "ABC");

  door.session.RemoteOutputSuspended = true;
  // A key typed while output is held back is hidden, not lost: CharWaiting is false now, and the
  // same key is read once the flag is cleared.
  link.Type("k");
  door.port.SendText("held");
  door.port.Flush();
  EXPECT_EQ(link.TakeSent(), "");
  EXPECT_EQ(hooked, "ABC");  // the hook does not see held-back output
  EXPECT_FALSE(door.port.CharWaiting());
  door.session.RemoteOutputSuspended = false;
  EXPECT_TRUE(door.port.CharWaiting());
  EXPECT_EQ(door.port.ReceiveChar(), 'k');

  link.DropCarrier();
  door.port.SendText("gone");
  door.port.Flush();
  EXPECT_EQ(link.TakeSent(), "");
  EXPECT_EQ(hooked, "ABCgone");  // the hook comes before the carrier test
  EXPECT_FALSE(door.port.CarrierPresent());
  EXPECT_EQ(door.port.ReceiveChar(), 0);  // nobody there to wait for
}

// The unread x sets the data bit and the unflushed y clears the transmit-empty bit. Losing the
// carrier clears only its own bit: the x still counts as waiting.
TEST_F(PortTest, StatusBits) {
  FakeLink& link = Open();
  EXPECT_EQ(door.port.PortStatus(), SerialPort::kCarrierDetect | SerialPort::kTransmitEmpty);
  link.Type("x");
  door.port.SendChar('y');
  EXPECT_EQ(door.port.PortStatus(), SerialPort::kCarrierDetect | SerialPort::kDataWaiting);
  link.DropCarrier();
  door.port.Flush();
  EXPECT_EQ(door.port.PortStatus(), SerialPort::kDataWaiting | SerialPort::kTransmitEmpty);
}

TEST_F(PortTest, PurgeSendsTheModemBreakOnlyWhenAsked) {
  struct {
    bool send_break;
    int breaks;
    int elapsed_ms;
  } cases[] = {{false, 0, 0}, {true, 1, 500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.send_break);
    // Opening again in each round starts the link's counts anew, which is why one purge is
    // expected both times.
    FakeLink& link = Open();
    door.port.SendText("unsent");
    const uint32_t before = clock.Ticks();
    door.port.PurgeOutput(c.send_break);
    // Text that the purge had merely delayed would go out with this flush and show up in sent().
    door.port.Flush();
    EXPECT_EQ(link.sent(), "");
    EXPECT_EQ(link.purges(), 1);
    EXPECT_EQ(link.breaks(), c.breaks);
    // Two waits of 250 ms: about 9 ticks of the PC clock.
    const uint32_t ticks = clock.Ticks() - before;
    // The clock runs at 1193180 / 65536, about 18.2 ticks a second, so 500 ms is 9.1 ticks. Ticks
    // are whole numbers: the tolerance accepts 9 or 10 with the break, and 0 or 1 without.
    EXPECT_NEAR(ticks, c.elapsed_ms * 1193180.0 / 65536 / 1000, 1.0);
  }
}

TEST_F(PortTest, HangUpDrainAndTimeSlice) {
  FakeLink& link = Open();
  door.port.SendText("bye");
  door.port.DrainOutput();
  EXPECT_EQ(link.TakeSent(), "bye");

  door.port.SendText("last words");
  door.port.SetDtr(false);
  EXPECT_EQ(link.TakeSent(), "last words");  // said before the line goes down
  EXPECT_FALSE(door.port.CarrierPresent());
  door.port.DrainOutput();  // returns at once with the carrier gone

  door.port.ReleaseTimeSlice();
  EXPECT_EQ(waiter.waits(), 1);

  door.port.ClosePort();
  EXPECT_EQ(door.port.link(), nullptr);
  EXPECT_FALSE(door.port.CarrierPresent());
}

}  // namespace
}  // namespace yoxi
