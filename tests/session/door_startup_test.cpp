// Start-up in its order and the shutdown that runs on every end.
#include "door/session/door_startup.h"

#include <gtest/gtest.h>

#include "door/term/text.h"
#include "platform/failure.h"
#include "tests/session/door_fixture.h"

namespace yoxi {
namespace {

using testing::DoorFixture;
namespace fx = fixture;

// A multi-line RA system under sys/ with the caller's EXITINFO.BBS in the node
// (current) directory.
std::string MakeSystem(DoorFixture& f, const fx::ExitInfoValues& caller) {
  const std::string sys = f.dir.MakeDir("sys");
  fx::WriteMultiLineSystem(sys, {.log_name = sys + "/RA*N.LOG"},
                           {{69, "Chat!"}, {71, "Chat over"}});
  fx::WriteExitInfo(f.dir.path(), caller);
  f.env.Set("RA", sys);
  return sys;
}

TEST(StartDoor, AnExitInfoSessionComesUpWithTheBbsStatusPage) {
  DoorFixture f;
  MakeSystem(f, {.speed = 9600, .status_page = 3});
  StartDoor(*f);
  const DoorSession& s = f.session();
  EXPECT_TRUE(s.LibraryStarted);
  EXPECT_TRUE(s.DeviceInstalled);
  EXPECT_FALSE(s.LocalOnly);
  EXPECT_EQ(s.ExitInfo.Get(exitinfo::StatusPage), 3);
  EXPECT_EQ(s.ChatBreakInText, "Chat!");
  EXPECT_EQ(s.ChatEndedText, "Chat over");
  EXPECT_NE(f.links.last(), nullptr);  // the caller's link is open
  EXPECT_EQ(f.dir.Read("sys/UserDoes.1"), "Using a door created with YOXI v3.00\r\n");
  EXPECT_EQ(s.StartupMessages, "");
}

TEST(StartDoor, ASecondCallKeepsTheSession) {
  DoorFixture f;
  MakeSystem(f, {.speed = 9600, .name = "Ann Other"});
  StartDoor(*f);
  f.session().User().Set(user::Security, uint16_t{55});
  StartDoor(*f);
  EXPECT_EQ(f.session().User().Get(user::Name), "Ann Other");
  EXPECT_EQ(f.session().User().Get(user::Security), 55);
}

TEST(StartDoor, ADorInfoSessionHasNoStatusLineAndALocalOneNoLink) {
  DoorFixture f;
  fx::WriteDorInfo(f.dir.path(), {.baud = "0 BAUD,N,8,1"}, "DORINFO1.DEF");
  f.env.Set("DORINFO", "DORINFO1.DEF");
  StartDoor(*f);
  EXPECT_TRUE(f.session().DorInfoOnly);
  EXPECT_EQ(f.session().SystemPath, "");  // files are looked for in the current directory
  EXPECT_TRUE(f.session().LocalOnly);
  EXPECT_EQ(f.session().ExitInfo.Get(exitinfo::StatusPage), 10);
  EXPECT_EQ(f.links.opened_port(), -1);  // a local session never touches the link
  ShutdownDoor(*f, nullptr);
  EXPECT_EQ(f.links.opened_port(), -1);
}

TEST(StartDoor, ALinkThatWillNotOpenStopsWithTheReasonKeptForTheSysop) {
  DoorFixture f;
  MakeSystem(f, {.speed = 9600});
  f.links.FailNextOpen("/dev/ttyS1: Device or resource busy");
  EXPECT_THROW(StartDoor(*f), DoorExit);
  EXPECT_EQ(f.session().StartupMessages,
            "Unable to initialize fossil driver!!\n/dev/ttyS1: Device or resource busy\n");
}

// COM0 in a DORINFO1.DEF names no port: a remote call still gets the link the options
// name, and the opener is told there is no COM port (no port number made up from it).
TEST(StartDoor, ADropFileWithoutAComPortStillOpensTheLinkOfTheOptions) {
  DoorFixture f;
  fx::WriteDorInfo(f.dir.path(), {.com = "COM0"}, "DORINFO1.DEF");
  f.env.Set("DORINFO", "DORINFO1.DEF");
  StartDoor(*f);
  EXPECT_FALSE(f.session().LocalOnly);
  EXPECT_EQ(f.session().ComPort, std::nullopt);
  EXPECT_EQ(f.links.opened_port(), 0);
  EXPECT_NE(f->port.link(), nullptr);
}

// The host could not make the controlling terminal the sysop's console: the BBS log says
// why, so a sysop who finds no console on his screen is told.
TEST(StartDoor, TheReasonForNoConsoleGoesToTheLog) {
  DoorFixture f;
  MakeSystem(f, {.speed = 2400});
  f.session().ConsoleNote =
      "cannot open the console terminal /dev/tty: unknown terminal type vt52x";
  StartDoor(*f);
  EXPECT_NE(f.dir.Read("sys/RA1.LOG")
                .find("No sysop's console: cannot open the console terminal /dev/tty: unknown "
                      "terminal type vt52x"),
            std::string::npos)
      << f.dir.Read("sys/RA1.LOG");
}

TEST(StartDoor, WithoutConfigTheLogLiesBesideTheProgram) {
  struct {
    std::string program;
    std::string log;
  } cases[] = {{"doors/zeb", "doors/YOXI.LOG"}, {"zeb", "YOXI.LOG"}, {"", "YOXI.LOG"}};
  for (const auto& c : cases) {
    DoorFixture f;
    fx::WriteDorInfo(f.dir.path(), {}, "DORINFO1.DEF");
    f.env.Set("DORINFO", "DORINFO1.DEF");
    f.session().ProgramName = c.program;
    StartDoor(*f);
    EXPECT_EQ(f.session().Config.Get(config::LogFileName), c.log) << c.program;
  }
}

TEST(ShutdownDoor, ARunTimeFailureIsLoggedAndTheBbsStillGetsItsRecord) {
  DoorFixture f;
  MakeSystem(f, {.speed = 2400});
  StartDoor(*f);
  f.session().User().Set(user::Security, uint16_t{77});
  const RuntimeFailure failure(RuntimeFailure::kDiskRead, "read error on LASTCALL.BBS");
  ShutdownDoor(*f, &failure);

  const std::string log = f.dir.Read("sys/RA1.LOG");
  const std::string expected = "Runtime error 100 at " + ByteToHex(failure.unit() >> 8) +
                               ByteToHex(failure.unit()) + ":" + ByteToHex(failure.line() >> 8) +
                               ByteToHex(failure.line()) + " within door, back to the BBS.\r\n";
  EXPECT_NE(log.find("> 05-Mar 14:07:33 RA01 " + expected), std::string::npos) << log;
  const std::string bytes = f.dir.Read("EXITINFO.BBS");
  ASSERT_EQ(bytes.size(), kExitInfoSize);
  const auto written = fx::ImageFrom<ExitInfoRecord>(bytes);
  EXPECT_EQ(written.User().Get(user::Security), 77);
  EXPECT_EQ(written.Get(exitinfo::StatusPage), 1);
  EXPECT_FALSE(f.dir.Exists("sys/UserDoes.1"));
  EXPECT_EQ(f->language.PromptCount, 0);
  EXPECT_EQ(f->port.link(), nullptr);  // the link was released
}

TEST(ShutdownDoor, AFailedWriteBackStillCleansUpAndRunsOnce) {
  DoorFixture f;
  MakeSystem(f, {});
  StartDoor(*f);
  f.dir.Remove("EXITINFO.BBS");
  f.dir.MakeDir("EXITINFO.BBS");
  EXPECT_THROW(ShutdownDoor(*f, nullptr), DoorExit);
  EXPECT_NE(f.session().StartupMessages.find("Please check this out and run again.\n"),
            std::string::npos);
  EXPECT_FALSE(f.dir.Exists("sys/UserDoes.1"));
  EXPECT_NO_THROW(ShutdownDoor(*f, nullptr));  // the second call does nothing
}

TEST(ShutdownDoor, AStopBeforeTheLineIsKnownLeavesTheActivityFileAlone) {
  DoorFixture f;
  const std::string sys = MakeSystem(f, {});
  f.dir.Remove("EXITINFO.BBS");
  fx::WriteUserDoes(sys, 1, "Another line's caller");
  EXPECT_THROW(StartDoor(*f), DoorExit);
  ShutdownDoor(*f, nullptr);
  EXPECT_TRUE(f.dir.Exists("sys/USERDOES.1"));
  EXPECT_FALSE(f.dir.Exists("EXITINFO.BBS"));
  EXPECT_EQ(f.dir.Read("sys/RA1.LOG"), "");
}

}  // namespace
}  // namespace yoxi
