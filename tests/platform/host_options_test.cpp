// The host options as the sysop types them, and the wait in poll() on real descriptors.
#include "platform/host_options.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/link_opener.h"
#include "platform/poll_waiter.h"
#include "tests/support/temp_dir.h"

namespace yoxi {
namespace {

// Arguments that do not start with "--" are left in words, in the order typed, even when options
// stand between them: O, ALL and i come from the first, ninth and last places.
TEST(ParseHostOptions, ReadsEachOptionAndLeavesTheWords) {
  const HostOptions o =
      ParseHostOptions({"O", "--link=socket:5", "--telnet", "--charset=utf8", "--trace=t.log",
                        "--console=none", "--drive=c:/srv/bbs", "--drive=D:/other", "ALL",
                        "--screen-dump=s.ans", "--check", "--dropfile=node2/door32.sys", "i"});
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(o.link, "socket:5");
  EXPECT_TRUE(o.telnet);
  EXPECT_EQ(o.charset, "utf8");
  EXPECT_EQ(o.trace_file, "t.log");
  EXPECT_EQ(o.console, "none");
  // The drive letter is folded to upper case, so c:/srv/bbs is kept under 'C'. A repeated --drive
  // adds to the map.
  EXPECT_EQ(o.drives, (std::map<char, std::string>{{'C', "/srv/bbs"}, {'D', "/other"}}));
  EXPECT_EQ(o.screen_dump, "s.ans");
  EXPECT_TRUE(o.check);
  EXPECT_EQ(o.dropfile, "node2/door32.sys");
  EXPECT_TRUE(o.link_given);
  EXPECT_EQ(o.words, (std::vector<std::string>{"O", "ALL", "i"}));

  // With no arguments link still reads "stdio", so link_given is what tells a default link from
  // one asked for.
  const HostOptions d = ParseHostOptions({});
  EXPECT_EQ(d.link, "stdio");
  EXPECT_EQ(d.charset, "cp437");
  EXPECT_FALSE(d.telnet || d.check || d.help || d.version || d.link_given);
  EXPECT_EQ(d.dropfile, "");
}

TEST(ParseHostOptions, TellsWhatIsWrong) {
  struct {
    const char* arg;
    const char* error_has;
  } cases[] = {
      {"--colour", "unknown option \"--colour\""},
      {"--", "unknown option"},
      {"--link=modem", "stdio, socket:N or serial"},
      {"--link=socket:x", "stdio, socket:N or serial"},
      {"--link=socket:", "stdio, socket:N or serial"},
      {"--link", "needs a value"},
      {"--charset=latin1", "cp437, utf8 or auto"},
      {"--drive=/srv", "L:DIRECTORY"},
      {"--drive=C:", "L:DIRECTORY"},
      {"--trace=", "needs a file name"},
      {"--dropfile=", "needs a file name"},
      {"--dropfile", "needs a value"},
  };
  for (const auto& c : cases) {
    // The bad argument follows a plain word, so the error has to come from an argument that is not
    // the first.
    const HostOptions o = ParseHostOptions({"O", c.arg});
    EXPECT_NE(o.error.find(c.error_has), std::string::npos) << c.arg << ": " << o.error;
  }
  for (const char* good : {"--link=stdio", "--link=serial", "--link=serial:/dev/ttyUSB0", "--help",
                           "--version", "--charset=cp437"}) {
    EXPECT_EQ(ParseHostOptions({good}).error, "") << good;
  }
  EXPECT_NE(HostOptionsHelp().find("--link="), std::string::npos);
}

TEST(HostLayer, HandsTheCallersDelKeyToTheDoor) {
  struct {
    std::vector<std::string> args;
    KeyDecoder::DelKey del_key;
  } cases[] = {
      {{"--console=none"}, KeyDecoder::DelKey::kDelete},
      {{"--console=none", "--del-key=delete"}, KeyDecoder::DelKey::kDelete},
      {{"--console=none", "--del-key=backspace"}, KeyDecoder::DelKey::kBackspace},
  };
  for (const auto& c : cases) {
    const HostOptions options = ParseHostOptions(c.args);
    EXPECT_EQ(options.error, "") << c.args.back();
    HostLayer host(options);
    EXPECT_EQ(host.platform().caller_del_key, c.del_key) << c.args.back();
  }
  // An unknown value, an empty one and a missing one must each give an error that names the
  // option.
  for (const char* bad : {"--del-key=bs", "--del-key=", "--del-key"})
    EXPECT_NE(ParseHostOptions({bad}).error.find("--del-key"), std::string::npos) << bad;
  EXPECT_NE(HostOptionsHelp().find("--del-key=delete|backspace"), std::string::npos);
}

TEST(HostLayer, DrivesFromTheEnvironmentAndTheOptions) {
  testing::TempDir from_env;
  testing::TempDir from_option;
  // Only from_env holds the file. In from_option the name is not found, and Resolve then gives the
  // path where it would be created, which is enough to show which directory the drive letter leads
  // to.
  from_env.Write("CONFIG.RA", "");
  ::setenv("YOXI_DRIVE_X", from_env.path().c_str(), 1);
  ::setenv("YOXI_DRIVE_Y", from_env.path().c_str(), 1);
  HostOptions options = ParseHostOptions({"--console=none", "--drive=y:" + from_option.path()});
  // The variables are set before the options are parsed and unset once the layer is built, so the
  // lookups below work only if the drives were taken in by then.
  HostLayer host(options);
  ::unsetenv("YOXI_DRIVE_X");
  ::unsetenv("YOXI_DRIVE_Y");
  const Platform p = host.platform();
  ASSERT_NE(p.files, nullptr);
  EXPECT_EQ(p.files->Resolve("x:\\config.ra").host_path, from_env.Path("CONFIG.RA"));
  EXPECT_TRUE(p.files->Resolve("X:\\CONFIG.RA").found);
  // The option says the last word.
  EXPECT_EQ(p.files->Resolve("Y:\\CONFIG.RA").host_path, from_option.Path("CONFIG.RA"));
  EXPECT_EQ(p.files->Resolve("W:\\CONFIG.RA").host_path, "");
  EXPECT_FALSE(p.console->HasKeyboard());
  EXPECT_EQ(host.console_error(), "");

  // A console that cannot be opened does not stop the layer from being built: the reason is kept
  // in console_error(), and the platform still has a console, one without a keyboard.
  HostLayer bad(ParseHostOptions({"--console=/no/such/terminal"}));
  EXPECT_NE(bad.console_error().find("/no/such/terminal"), std::string::npos);
  EXPECT_FALSE(bad.platform().console->HasKeyboard());
}

TEST(HostLinkOpener, OpensTheKindAskedForOrSaysWhy) {
  // The opener gets pair[0] by its number; pair[1] stays with the test as the caller's end.
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  SystemClock clock;
  struct {
    std::string link;
    bool opens;
    // The empty text of the case that opens is found in any string, so the error is only really
    // checked for the links that fail.
    const char* error_has;
  } cases[] = {
      {"socket:" + std::to_string(pair[0]), true, ""},
      {"socket:" + std::to_string(STDERR_FILENO + 900), false, "not open"},
      {"serial:/no/such/device", false, "/no/such/device"},
  };
  for (const auto& c : cases) {
    HostOptions options;
    options.link = c.link;
    options.telnet = true;
    HostLinkOpener opener(options, clock);
    auto link = opener.Open(1);
    EXPECT_EQ(link != nullptr, c.opens) << c.link;
    EXPECT_NE(opener.error().find(c.error_has), std::string::npos) << opener.error();
    if (link) {
      // The opener gives the link's descriptor for as long as the link lives and -1 once it is
      // destroyed, so a poll list built from it holds no stale number.
      EXPECT_EQ(opener.PollDescriptor(), pair[0]);
      link->Flush();  // the telnet greeting
      char buffer[64];
      // This read blocks, so the flush has to come first. The buffer is larger than the 12 bytes
      // expected, so a longer greeting would show in the count.
      EXPECT_EQ(::read(pair[1], buffer, sizeof buffer), 12);
      link.reset();
      EXPECT_EQ(opener.PollDescriptor(), -1);
    }
  }
  // COM ports count from 1 and the Linux devices from 0, so port 4 is ttyS3.
  EXPECT_EQ(DefaultSerialDevice(1), "/dev/ttyS0");
  EXPECT_EQ(DefaultSerialDevice(4), "/dev/ttyS3");

  // A drop file that names no COM port (COM0) gives a serial link no device to open: the
  // opener says so instead of reaching for a device the port number never named.
  HostOptions serial;
  serial.link = "serial";
  HostLinkOpener opener(serial, clock);
  EXPECT_EQ(opener.Open(std::nullopt), nullptr);
  EXPECT_NE(opener.Failure().find("names no COM port"), std::string::npos) << opener.Failure();
  EXPECT_EQ(opener.Failure().find("/dev/"), std::string::npos) << opener.Failure();
  ::close(pair[0]);
  ::close(pair[1]);
}

TEST(PollWaiter, WakesWhenAByteArrivesAndIgnoresClosedEnds) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  int watched = pair[0];
  // The list is asked for through a callback that reads watched by reference, so the second half
  // can change the descriptor under the same waiter. poll() skips negative descriptors, so the -1
  // must do no harm.
  PollWaiter waiter([&] { return std::vector<int>{-1, watched}; });

  // The pause lets Wait() normally block before the byte is written. Should the byte come first,
  // it stays readable and ends the wait just the same.
  std::thread typist([&] {
    ::poll(nullptr, 0, 50);
    (void)!::write(pair[1], "k", 1);
  });
  const auto start = std::chrono::steady_clock::now();
  waiter.Wait(60000);  // returns with the byte, long before the minute is up
  typist.join();
  // Half the timeout is the limit: far more than the 50 ms pause on a slow machine, yet well below
  // the 60 s of a wait that missed the byte.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));

  // A descriptor that has nothing but a hang-up to tell does not end every wait at
  // once: the wait lasts its time (and no longer).
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  ::close(pipe_fds[1]);
  // With its writing end closed and nothing in it, the pipe reports only POLLHUP, which poll()
  // gives whether asked for or not.
  watched = pipe_fds[0];
  const auto hung = std::chrono::steady_clock::now();
  waiter.Wait(30);
  // The limit is 25 ms for a wait of 30, which leaves room for rounding in the timers but still
  // catches a wait that returns at once.
  EXPECT_GE(std::chrono::steady_clock::now() - hung, std::chrono::milliseconds(25));
  ::close(pipe_fds[0]);
  ::close(pair[0]);
  ::close(pair[1]);
}

}  // namespace
}  // namespace yoxi
