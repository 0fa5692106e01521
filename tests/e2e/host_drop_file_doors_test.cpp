// The built doors started by a telnet host that writes DOOR32.SYS: the caller's socket is
// the descriptor the drop file names, or standard input and output when that is no socket.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/zeb_process.h"
#include "tools/bbs_fixture.h"

namespace yoxi {
namespace {

using testing::TempDir;
using testing::ZebProcess;
namespace fx = fixture;

constexpr int kTimeout = 10000;
constexpr std::string_view kPressEnter = "Press (Enter) to continue:";

// A system directory with the BBS's configuration, and a node directory holding only the
// host's DOOR32.SYS.
class TelnetHost {
 public:
  explicit TelnetHost(int socket_descriptor) {
    sys = dir.MakeDir("sys");
    node = dir.MakeDir("node");
    fx::WriteMultiLineSystem(sys, {.log_name = sys + "/BBS.LOG"},
                             {{258, std::string(kPressEnter)}});
    door32 = "2\r\n" + std::to_string(socket_descriptor) +
             "\r\n38400\r\nA Linux BBS 1.0\r\n3\r\nJohn Caller\r\nJC\r\n50\r\n30\r\n1\r\n2\r\n";
    dir.Write("node/door32.sys", door32);
  }

  ZebProcess::Options Run(ZebProcess::LinkKind link, int socket_descriptor) const {
    ZebProcess::Options o;
    o.directory = node;
    o.env = {{"RA", sys}, {"PATH", "/usr/bin:/bin"}};
    o.link = link;
    o.name_link = false;
    o.socket_descriptor = socket_descriptor;
    return o;
  }

  TempDir dir;
  std::string sys, node, door32;
};

TEST(HostDropFileDoors, TheSocketOfADoor32SysCarriesTheCallerWithTelnet) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  constexpr int kSocket = 7;
  TelnetHost host(kSocket);
  ZebProcess door(host.Run(ZebProcess::LinkKind::kSocket, kSocket));
  ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();
  // The door speaks telnet on the socket (it asks to echo for the caller) and greets him
  // on line 2, as the drop file says.
  EXPECT_NE(door.received().find("\xFF\xFB\x01"), std::string::npos);
  ASSERT_TRUE(door.PressEnterUntilTheEnd(kTimeout)) << door.received();
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
  const std::string log = host.dir.Read("sys/BBS.LOG");
  EXPECT_NE(log.find(" RA02 ZEB/AT 1.01/GAMMA: Program launched."), std::string::npos) << log;
  // Such a drop file has no way back to the BBS: it stays as the host wrote it.
  EXPECT_EQ(host.dir.Read("node/door32.sys"), host.door32);
  EXPECT_FALSE(host.dir.Exists("node/EXITINFO.BBS"));
}

TEST(HostDropFileDoors, AHandleThatIsNoSocketLeavesTheCallerOnStandardIo) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  constexpr int kNotOpen = 9;  // the host could not pass its socket on
  TelnetHost host(kNotOpen);
  ZebProcess door(host.Run(ZebProcess::LinkKind::kStdio, -1));
  ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();
  ASSERT_TRUE(door.PressEnterUntilTheEnd(kTimeout)) << door.received();
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
  const std::string log = host.dir.Read("sys/BBS.LOG");
  EXPECT_NE(log.find("descriptor 9 as the caller's socket, but it is no open descriptor"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("the caller is on standard input and output"), std::string::npos) << log;
}

TEST(HostDropFileDoors, YoxiShowShowsItsFileOnTheSocketOfADoor32Sys) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  constexpr int kSocket = 6;
  TelnetHost host(kSocket);
  host.dir.Write("node/NEWS.ANS", "\x1b[1;33mToday's news\x1b[0m\r\n");
  ZebProcess::Options o = host.Run(ZebProcess::LinkKind::kSocket, kSocket);
  const std::string zeb = ZebProcess::Binary();
  o.program = zeb.substr(0, zeb.find_last_of('/') + 1) + "yoxi-show";
  o.args = {"NEWS", "--no-more"};
  ZebProcess door(o);
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
  EXPECT_NE(door.received().find("\xFF\xFB\x01"), std::string::npos);
  EXPECT_NE(door.received().find("\x1b[1;33mToday's news"), std::string::npos) << door.received();
  const std::string log = host.dir.Read("sys/BBS.LOG");
  EXPECT_NE(log.find(" RA02 Displayed NEWS, result 0"), std::string::npos) << log;
  EXPECT_EQ(host.dir.Read("node/door32.sys"), host.door32);
}

// zeb --check on a telnet host's DOOR32.SYS whose handle is no socket: the caller would be
// on the options' link, as at start-up, and the door would start.
TEST(HostDropFileDoors, TheCheckSaysAHandleThatIsNoSocketIsNotUsed) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  TelnetHost host(9);
  ZebProcess::Options o = host.Run(ZebProcess::LinkKind::kStdio, -1);
  o.args = {"--check"};
  ZebProcess door(o);
  EXPECT_EQ(door.Wait(kTimeout), 0);
  const std::string out = door.received() + door.error_output();
  EXPECT_NE(out.find("  drop file socket  not used: descriptor 9 is not open"), std::string::npos)
      << out;
  EXPECT_NE(out.find("  link              standard input"), std::string::npos) << out;
  EXPECT_NE(out.find("Verdict: the door would start"), std::string::npos) << out;
}

// zeb --check on a DOOR.SYS the sysop names: which file it chose, every line with what it
// means, the damage, and never the caller's password.
TEST(HostDropFileDoors, TheCheckShowsTheChosenFileLineByLine) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  TelnetHost host(7);
  std::string door_sys;
  for (int n = 1; n <= 31; ++n) {
    const char* line = n == 1    ? "COM1:"
                       : n == 10 ? "Ann Able"
                       : n == 14 ? "HUSH-HUSH"
                       : n == 19 ? "99999"
                                 : "0";
    door_sys += std::string(line) + "\r\n";
  }
  host.dir.Write("drop/DOOR.SYS", door_sys);
  ZebProcess::Options o = host.Run(ZebProcess::LinkKind::kStdio, -1);
  o.name_link = true;
  o.args = {"--check", "--dropfile=" + host.dir.Path("drop/DOOR.SYS")};
  ZebProcess door(o);
  EXPECT_EQ(door.Wait(kTimeout), 0);
  const std::string out = door.received() + door.error_output();
  for (const std::string& expected : {
           "  chosen            DOOR.SYS -> " + host.dir.Path("drop/DOOR.SYS") + "\n",
           std::string("  line 10           Ann Able  [caller's full name]\n"),
           std::string("  line 14           (not shown)  [password]\n"),
           std::string("line 19 (minutes left) 99999 is outside 1 to 60000; taken as 60000"),
           std::string("  minutes left      60000\n"),
       }) {
    EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
  }
  EXPECT_EQ(out.find("HUSH-HUSH"), std::string::npos) << out;
  // The door32.sys in the node directory is not the one the sysop named.
  EXPECT_EQ(out.find("DOOR32.SYS ->"), std::string::npos) << out;
}

}  // namespace
}  // namespace yoxi
