// The built zeb on a temporary BBS, as a BBS starts it: in the node directory, RA naming
// the system directory, the caller on a socket. Every stop ends with exit code 0, says
// exactly its words, and leaves the BBS's files in order.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <functional>
#include <map>

#include "door/session/bbs_records.h"
#include "door/session/exit_info.h"
#include "tests/support/pty.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zeb_process.h"
#include "tools/bbs_fixture.h"

namespace yoxi {
namespace {

using testing::TempDir;
using testing::ZebProcess;
namespace fx = fixture;

// Bounds each single wait and not a whole test: a test that waits for the prompt, for the end and
// for the exit may take up to three times this long.
constexpr int kTimeout = 10000;
// The fixtures store these words as prompt 258 of the language file, and the tests wait for the
// same constant in what the caller receives, so both sides change together.
constexpr std::string_view kPressEnter = "Press (Enter) to continue:";

// A multi-line RA system in sys/ with the caller's EXITINFO.BBS in node/.
class Bbs {
 public:
  // Both arguments have defaults, so a test names only the values it cares about; config is taken
  // by value because the log name is filled in here before it is written.
  explicit Bbs(fx::ExitInfoValues caller = {}, fx::ConfigValues config = {}) {
    sys = dir.MakeDir("sys");
    node = dir.MakeDir("node");
    config.log_name = sys + "/RA*N.LOG";
    fx::WriteMultiLineSystem(sys, config, {{258, std::string(kPressEnter)}});
    // The image is kept as well as written, because ExitInfoExpected() needs the bytes as they
    // were before the door touched the file.
    exitinfo = fx::ImageBytes(fx::MakeExitInfo(caller));
    fx::WriteBytes(node, "EXITINFO.BBS", exitinfo);
    env = {{"RA", sys}, {"PATH", "/usr/bin:/bin"}};
  }

  // Copies env as it stands at the call, so a test must change env before it calls Run(). With
  // kStdio the door gets pipes in place of the caller's socket.
  ZebProcess::Options Run(std::vector<std::string> args = {},
                          ZebProcess::LinkKind link = ZebProcess::LinkKind::kSocket) const {
    ZebProcess::Options o;
    o.directory = node;
    o.env = env;
    o.args = std::move(args);
    o.link = link;
    return o;
  }
  std::string Log() const { return dir.Read("sys/RA1.LOG"); }
  std::string ExitInfoNow() const { return dir.Read("node/EXITINFO.BBS"); }
  // The drop file as the door should have written it back: as read, with the time of
  // creation of the write-back.
  std::string ExitInfoExpected() const {
    std::string now = ExitInfoNow();
    std::string expected = exitinfo;
    // With a different length nothing is copied and the caller's comparison fails on the size.
    // Without this test, substr would throw std::out_of_range for a file that ends before the
    // offset.
    if (now.size() == expected.size()) {
      // Before "::" C++ looks up only namespaces, types and templates, so this finds the namespace
      // exitinfo and not the member string of the same name.
      const size_t at = exitinfo::TimeOfCreation.offset;
      // Just these 6 bytes are taken from the file as it is now, so a change in any other byte
      // still makes the comparison fail.
      expected.replace(at, 6, now.substr(at, 6));
    }
    return expected;
  }

  TempDir dir;
  // Full paths, as the door's environment and its messages need them; dir.Read() and dir.Exists()
  // take names relative to the temporary directory instead.
  std::string sys, node;
  // The image as the constructor wrote it. A test that writes another EXITINFO.BBS does not change
  // it, so ExitInfoExpected() would then compare with the old bytes.
  std::string exitinfo;
  std::map<std::string, std::string> env;
};

TEST(SessionDoor, ANormalRunLogsWritesBackAndCleansUp) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  // Declared before the door, so that the door's process object is destroyed first, while the
  // directory object it runs in still exists.
  Bbs bbs;
  ZebProcess door(bbs.Run());
  // An assertion and not an expectation: the checks below make sense only for a door that has
  // reached its prompt, and the two outputs show how far it came.
  ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();
  // While the door runs, the other lines read what it does.
  EXPECT_EQ(bbs.dir.Read("sys/UserDoes.1"), "Using ZEB/AT Version 1.01/GAMMA.\r\n");
  ASSERT_TRUE(door.PressEnterUntilTheEnd(kTimeout)) << door.received();
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();

  // Read only after Wait(), when the door has ended and its last line can be in the file.
  const std::string log = bbs.Log();
  EXPECT_NE(log.find(" RA01 ZEB/AT 1.01/GAMMA: Program launched.\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" RA01 ZEB/AT 1.01/GAMMA: Program terminated.\r\n"), std::string::npos) << log;
  // find() gives npos, the largest size_t, for a missing word. A missing "launched" therefore
  // fails here, while a missing "terminated" would pass and is caught by the expectation above.
  EXPECT_LT(log.find("launched"), log.find("terminated"));
  EXPECT_FALSE(bbs.dir.Exists("sys/UserDoes.1"));
  EXPECT_EQ(bbs.ExitInfoNow(), bbs.ExitInfoExpected());
}

TEST(SessionDoor, EveryStopEndsWithExitCodeZeroAndTheRecordWrittenBack) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  struct Case {
    const char* what;
    std::function<void(ZebProcess&)> stop;
  } cases[] = {
      {"the caller hangs up", [](ZebProcess& d) { d.CloseLink(); }},
      {"SIGHUP", [](ZebProcess& d) { d.Signal(SIGHUP); }},
      {"SIGTERM", [](ZebProcess& d) { d.Signal(SIGTERM); }},
  };
  for (const Case& c : cases) {
    // A new BBS for each case, so that a log line or a record written back in one case cannot
    // satisfy the checks of the next.
    Bbs bbs;
    ZebProcess door(bbs.Run());
    ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << c.what << door.error_output();
    // Made only once the prompt has been seen, so the stop meets a door that is waiting in its
    // session and not one still starting up.
    c.stop(door);
    // By default SIGHUP and SIGTERM kill a process, which would not count as an exit with code 0;
    // so this also shows that the door handles both signals itself.
    EXPECT_EQ(door.Wait(kTimeout), 0) << c.what << door.error_output();
    EXPECT_EQ(bbs.ExitInfoNow(), bbs.ExitInfoExpected()) << c.what;
    EXPECT_FALSE(bbs.dir.Exists("sys/UserDoes.1")) << c.what;
    // A stop from outside must not look like a normal end: the log has the carrier line, for the
    // two signals as well as for the hang-up, and no "Program terminated."
    EXPECT_EQ(bbs.Log().find("terminated"), std::string::npos) << c.what;
    EXPECT_NE(bbs.Log().find(" RA01 Carrier lost.\r\n"), std::string::npos) << c.what << bbs.Log();
  }
}

TEST(SessionDoor, ADorInfoSessionLogsBesideTheProgramAndWritesNoDropFile) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  TempDir dir;
  const std::string doors = dir.MakeDir("doors");
  // The log of such a session is made in the program's own directory, so a copy is run from the
  // temporary one; otherwise YOXI.LOG would land beside the built binary.
  std::filesystem::copy_file(ZebProcess::Binary(), doors + "/zeb");
  const std::string node = dir.MakeDir("node");
  fx::WriteDorInfo(node, {}, "DORINFO1.DEF");
  // Without CONFIG.RA the language is looked for in the current directory.
  fx::WriteLanguages(node, {{.name = "English", .ral_file = "ENGLISH.RAL"}});
  fx::WriteRal(node, {{258, std::string(kPressEnter)}});
  // Read back after the fixture has written it, as the bytes to compare with once the door has
  // ended.
  const std::string dorinfo = dir.Read("node/DORINFO1.DEF");
  ZebProcess::Options o;
  o.directory = node;
  // No RA here: DORINFO names the drop file itself, directory and name, and is what leads the door
  // to this kind of session.
  o.env = {{"DORINFO", node + "/DORINFO1.DEF"}, {"PATH", "/usr/bin:/bin"}};
  o.program = doors + "/zeb";
  ZebProcess door(o);
  ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();
  ASSERT_TRUE(door.PressEnterUntilTheEnd(kTimeout)) << door.received();
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
  const std::string log = dir.Read("doors/YOXI.LOG");
  EXPECT_NE(log.find(" RA01 ZEB/AT 1.01/GAMMA: Program launched.\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" RA01 ZEB/AT 1.01/GAMMA: Program terminated.\r\n"), std::string::npos) << log;
  EXPECT_EQ(dir.Read("node/DORINFO1.DEF"), dorinfo);
  EXPECT_FALSE(dir.Exists("node/EXITINFO.BBS"));
}

TEST(SessionDoor, APlainTerminalIsRefused) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  // Both must be false, since either one is enough for the door; the fixture's default caller has
  // ANSI.
  Bbs bbs(fx::ExitInfoValues{.ansi = false, .avatar = false});
  ZebProcess door(bbs.Run());
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
  EXPECT_NE(door.received().find("This door requires ANSI or AVATAR!\r\n"), std::string::npos)
      << door.received();
  EXPECT_EQ(bbs.Log().find("launched"), std::string::npos);
  // ExitInfoExpected() takes the time of creation from the file itself, so this holds whether the
  // record was written back or left alone, as long as nothing else changed.
  EXPECT_EQ(bbs.ExitInfoNow(), bbs.ExitInfoExpected());
  EXPECT_FALSE(bbs.dir.Exists("sys/UserDoes.1"));
}

TEST(SessionDoor, StartUpStopsSayTheirWordsOnTheSysopsSide) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  struct Case {
    const char* what;
    // Gets the whole Bbs and not just its directory, because a case may have to change the
    // environment too, as the first one does with RA.
    std::function<void(Bbs&)> damage;
    // A function and not a string, since one of the messages holds the node directory, whose path
    // is known only when the case has its BBS.
    std::function<std::string(const Bbs&)> words;  // on standard error, as UTF-8
  } cases[] = {
      {"no BBS at all",
       [](Bbs& b) {
         b.dir.Remove("sys/CONFIG.RA");
         b.env.erase("RA");
       },
       [](const Bbs&) { return "\u25A0 NO BBS SYSTEM DETECTED. Halting!\n"; }},
      {"no EXITINFO.BBS", [](Bbs& b) { b.dir.Remove("node/EXITINFO.BBS"); },
       [](const Bbs& b) {
         // The message names the file in mixed case although the fixture writes it in capitals, so
         // the expected text spells the name out.
         return "\u25A0 Error opening EXITINFO.BBS!\n  (looked for " + b.node + "/ExitInfo.BBS)\n";
       }},
      {"an old RA",
       [](Bbs& b) { fx::WriteConfig(b.sys, {.version = 0x1FF, .system_path = b.sys}); },
       [](const Bbs&) { return "\u25A0 Incompatible RA version, exiting!!!\n"; }},
  };
  for (const Case& c : cases) {
    Bbs bbs;
    // Must come before Run(), which copies env, and before the door starts and reads the files.
    c.damage(bbs);
    ZebProcess door(bbs.Run());
    EXPECT_EQ(door.Wait(kTimeout), 0) << c.what;
    // Compared as a whole and not searched, so one extra line on standard error fails the case.
    EXPECT_EQ(door.error_output(), c.words(bbs)) << c.what;
    EXPECT_EQ(door.received(), "") << c.what;  // the caller sees none of it
    EXPECT_EQ(bbs.Log(), "") << c.what;
    EXPECT_FALSE(bbs.dir.Exists("sys/UserDoes.1")) << c.what;
  }
}

// A caller's link that will not open: the BBS's words on the sysop's side, then which
// link, device, descriptor or file it was and why, on standard error and in the BBS log.
TEST(SessionDoor, ALinkThatWillNotOpenSaysWhichAndWhy) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  struct {
    std::string option;
    std::string reason;
  } cases[] = {
      {"--link=serial:/dev/missing", "serial line /dev/missing: No such file or directory"},
      // An EXITINFO.BBS session with no DORINFO1.DEF names no COM port: no device follows.
      {"--link=serial",
       "--link=serial: the drop file names no COM port (name the device with "
       "--link=serial:DEVICE)"},
      {"--link=socket:0", "descriptor 0 is not a socket (it is a pipe)"},
      {"--link=socket:7", "descriptor 7 is not open (Bad file descriptor)"},
      {"--trace=/no/such/dir/t", "trace file /no/such/dir/t: No such file or directory"},
  };
  for (const auto& c : cases) {
    Bbs bbs;
    // kStdio makes descriptor 0 a pipe, which the --link=socket:0 case relies on for its "it is a
    // pipe".
    ZebProcess door(bbs.Run({c.option}, ZebProcess::LinkKind::kStdio));
    EXPECT_EQ(door.Wait(kTimeout), 0) << c.option;
    EXPECT_EQ(door.error_output(), "Unable to initialize fossil driver!!\n" + c.reason + "\n")
        << c.option;
    // The log has the same two parts as standard error, but on one line with a blank between them
    // instead of a line break.
    EXPECT_NE(bbs.Log().find("Unable to initialize fossil driver!! " + c.reason), std::string::npos)
        << c.option << "\n"
        << bbs.Log();
    // Only the length is compared here, so this shows that the drop file was not cut short or
    // lost, and says nothing about its contents.
    EXPECT_EQ(bbs.ExitInfoNow().size(), bbs.exitinfo.size()) << c.option;
  }
}

TEST(SessionDoor, ALocalSessionWithoutAConsoleChangesNothing) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  // Speed 0 makes the session a local one. Run() asks for no console, so the door has nowhere to
  // show it and must stop.
  Bbs bbs(fx::ExitInfoValues{.speed = 0});
  ZebProcess door(bbs.Run());
  EXPECT_EQ(door.Wait(kTimeout), 0);
  EXPECT_NE(door.error_output().find("local session"), std::string::npos) << door.error_output();
  EXPECT_EQ(bbs.ExitInfoNow(), bbs.exitinfo);  // not even the time of creation
  EXPECT_EQ(bbs.Log(), "");
}

// A row of the check's report: the label in a column of 18 after two blanks.
std::string Row(const std::string& label, const std::string& value) {
  std::string row = "  " + label;
  // 20 is the two blanks and the column of 18: "line" gives 6 characters and 14 blanks, and the
  // value starts at index 20. A label longer than 18 would be cut.
  row.resize(20, ' ');
  // Callers end value with "\n", so that a search for the row matches the complete value: "1\n"
  // does not match a line number 10.
  return row + value;
}

// zeb --check on the same BBS: what it reports, and that it changes no file.
class SessionCheck : public ::testing::Test {
 protected:
  // Runs the door once with --check and the given words, expects exit code 0 and unchanged files,
  // and returns what it printed. A test may call it repeatedly on the same BBS.
  std::string Check(std::vector<std::string> words = {}) {
    std::vector<std::string> args{"--check"};
    args.insert(args.end(), words.begin(), words.end());
    // Taken before the door starts and after the test has prepared its files, so only the door's
    // own changes can show up as a difference.
    const auto before = Listing();
    // The check prints on standard output, which the pipe pair carries.
    ZebProcess door(bbs.Run(args, ZebProcess::LinkKind::kStdio));
    EXPECT_EQ(door.Wait(kTimeout), 0);
    // The maps hold paths and contents, so a file that is new, gone or altered is noticed; a file
    // rewritten with the same bytes, or a new empty directory, is not.
    EXPECT_EQ(Listing(), before) << "the check changed a file";
    // Standard output first, then standard error, so a text the tests search for may have come
    // from either.
    return door.received() + door.error_output();
  }
  // Keyed by path because a directory iterator promises no order; the map sorts the files, and two
  // listings can be compared directly.
  std::map<std::string, std::string> Listing() {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(bbs.dir.path()))
      if (e.is_regular_file())
        files[e.path().string()] =
            bbs.dir.Read(std::filesystem::relative(e.path(), bbs.dir.path()).string());
    return files;
  }
  // GoogleTest makes a new fixture object for each test, so tests do not share a BBS, but the
  // cases looped over inside one test do.
  Bbs bbs;
};

TEST_F(SessionCheck, ReportsFilesSessionSwitchesAndWarnings) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  ExitInfoRecord damaged = fx::MakeExitInfo({.name = "John Caller"});
  // The first byte of Location is its length. Its offset, 36, counts from the start of the user
  // record, so the place of that record within the exit record is added.
  damaged.bytes[kUserRecordOffset + user::Location.offset] = 90;  // longer than its 25 characters
  fx::WriteExitInfo(bbs.node, damaged);
  std::string ral = fx::MakeRal({{1, "Y Yes"}, {2, "N No"}});
  // With both bytes alike the entry reads 0xF0F0 = 61680 whichever byte comes first, a position
  // the report must find to be outside the file.
  ral[fx::RalIndexOffset(1)] = ral[fx::RalIndexOffset(1) + 1] = static_cast<char>(0xF0);
  fx::WriteBytes(bbs.sys, "ENGLISH.RAL", ral);

  const std::string out = Check();
  // Each text is searched for on its own, so the order of the rows in the report is not checked.
  for (const std::string& expected : {
           Row("CONFIG.RA", bbs.sys + "/CONFIG.RA\n"),
           Row("EXITINFO.BBS", bbs.node + "/EXITINFO.BBS\n"),
           Row("caller", "John Caller\n"),
           Row("line", "1\n"),
           Row("speed", "2400\n"),
           Row("terminal", "ANSI\n"),
           Row("minutes left", "60\n"),
           Row("security", "20\n"),
           Row("switches from", "the command-line words\n"),
           Row("inbound history", "off\n"),
           std::string("Location (offset 36) is 90, larger than its 25 characters"),
           std::string("the index of prompt 1 points outside the file"),
       })
    EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
  // The file is stored in capitals while the name looked for is in mixed case; a file found in
  // spite of that must not be reported as missing.
  EXPECT_EQ(out.find("not found: " + bbs.node + "/ExitInfo.BBS"), std::string::npos) << out;
}

// The link, console and trace the door would use, each looked at without being disturbed,
// and a verdict that agrees with the start-up: the first place it would stop, and why.
TEST_F(SessionCheck, SaysWhichLinkConsoleAndTraceAndWhetherTheDoorWouldStart) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  // Lives until the end of the test, because the second case names its slave side as the serial
  // device.
  testing::Pty modem;  // a serial line without modem lines
  ASSERT_TRUE(modem.ok());
  const std::string trace = bbs.dir.Path("trace.txt");
  struct {
    std::vector<std::string> args;
    std::string link, console, trace;  // their rows
    std::string verdict;
  } cases[] = {
      {{},
       "standard input (a pipe) and output (a pipe), character set cp437",
       "none (no display, no keys)",
       "none",
       "the door would start."},
      {{"--link=serial:" + modem.slave_name(), "--trace=" + trace, "--charset=auto"},
       "serial line " + modem.slave_name() +
           ", no modem lines (carrier and hang-up follow the other end), character set auto",
       "none (no display, no keys)",
       trace + " (made at the start)",
       "the door would start."},
      {{"--link=serial:/dev/missing"},
       "serial line /dev/missing, character set cp437",
       "none (no display, no keys)",
       "none",
       "the door would stop here: Unable to initialize fossil driver!! (serial line /dev/missing: "
       "No such file or directory)"},
      {{"--link=socket:0"},
       "descriptor 0, a pipe, character set cp437",
       "none (no display, no keys)",
       "none",
       "the door would stop here: Unable to initialize fossil driver!! (descriptor 0 is not a "
       "socket (it is a pipe))"},
      {{"--link=socket:7"},
       "descriptor 7, not open (Bad file descriptor), character set cp437",
       "none (no display, no keys)",
       "none",
       "the door would stop here: Unable to initialize fossil driver!! (descriptor 7 is not open "
       "(Bad file descriptor))"},
      {{"--trace=/no/such/dir/t"},
       "standard input (a pipe) and output (a pipe), character set cp437",
       "none (no display, no keys)",
       "/no/such/dir/t",
       "the door would stop here: Unable to initialize fossil driver!! (trace file "
       "/no/such/dir/t: No such file or directory)"},
      {{"--console=/dev/no-such-tty"},
       "standard input (a pipe) and output (a pipe), character set cp437",
       "/dev/no-such-tty",
       "none",
       "the door would stop here: the console /dev/no-such-tty cannot be opened: No such file or "
       "directory"},
  };
  for (const auto& c : cases) {
    // The cases can share one BBS because Check() itself expects each run to leave the files as
    // they were.
    const std::string out = Check(c.args);
    SCOPED_TRACE(c.verdict);
    EXPECT_NE(out.find(Row("link", c.link + "\n")), std::string::npos) << out;
    EXPECT_NE(out.find(Row("console", c.console + "\n")), std::string::npos) << out;
    EXPECT_NE(out.find(Row("trace", c.trace + "\n")), std::string::npos) << out;
    // The line breaks on both sides pin the verdict to a complete line, so further words after it
    // would fail.
    EXPECT_NE(out.find("\nVerdict: " + c.verdict + "\n"), std::string::npos) << out;
    // The fossil message may stand in the verdict and nowhere else. The console case stops for
    // another reason, has no "fossil" in its verdict and so expects 0.
    EXPECT_EQ(testing::Occurrences(out, "Unable to initialize"),
              c.verdict.find("fossil") != std::string::npos ? 1u : 0u);
  }
  EXPECT_FALSE(bbs.dir.Exists("trace.txt")) << "the check makes no trace file";
}

TEST_F(SessionCheck, SaysWhatTheCallersDelIs) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  const std::string out = Check();
  // The two rows are joined into one search text, so the DEL row must follow the link row
  // directly. Without a --del-key word the setting is delete.
  EXPECT_NE(out.find(Row("link",
                         "standard input (a pipe) and output (a pipe), character set "
                         "cp437\n") +
                     Row("caller's DEL", "the Del key (--del-key=delete)\n")),
            std::string::npos)
      << out;
  const std::string backspace = Check({"--del-key=backspace"});
  EXPECT_NE(backspace.find(Row("caller's DEL", "Backspace (--del-key=backspace)\n")),
            std::string::npos)
      << backspace;
}

TEST_F(SessionCheck, ABadlyDamagedRalNamesTenPromptsAndCountsTheRest) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  std::map<uint16_t, std::string> prompts;
  for (uint16_t k = 1; k <= 15; ++k) prompts[k] = "prompt text";
  std::string ral = fx::MakeRal(prompts);
  // Damages the entries of all 15 prompts. The report names 10 of them, which leaves 15 - 10 = 5
  // for the closing count.
  for (int k = 1; k <= 15; ++k)
    ral[fx::RalIndexOffset(k)] = ral[fx::RalIndexOffset(k) + 1] = static_cast<char>(0xF0);
  fx::WriteBytes(bbs.sys, "ENGLISH.RAL", ral);
  const std::string out = Check();
  // An exact count, so the closing line about the rest must not use these words itself.
  EXPECT_EQ(testing::Occurrences(out, "points outside the file"), 10u) << out;
  EXPECT_NE(out.find("and 5 more prompts like these"), std::string::npos) << out;
}

TEST_F(SessionCheck, WarnsOfAPartRecordOnceAndOnlyInAHistoryFileTheReportReads) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  // Inbound 1 and 2 both read sys/INBOUND.HIS; no stream looks for node/INB1.HIS (FD3's
  // directory holds only its INBOUND.HIS and OUTBOUND.HIS for the report).
  bbs.env["FD"] = bbs.env["FD2"] = bbs.sys;
  bbs.env["FD3"] = bbs.node;
  // The multiplication comes first on purpose: 3 / 2 alone is 1 in integers and would give one
  // whole record with no part record after it.
  const std::string record_and_a_half(kHistoryRecordSize * 3 / 2, '\0');
  fx::WriteBytes(bbs.sys, "INBOUND.HIS", record_and_a_half);
  fx::WriteBytes(bbs.node, "INB1.HIS", record_and_a_half);
  const std::string out = Check();
  // The bracket after the name picks out the warning, which gives the path in brackets, and passes
  // over a plain mention of the file.
  const size_t first = out.find("INBOUND.HIS (");
  // Must stop the test when nothing was found: npos + 1 wraps to 0, and the next search would
  // start again from the beginning.
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.find("INBOUND.HIS (", first + 1), std::string::npos) << out;
  EXPECT_EQ(out.find("INB1.HIS ("), std::string::npos) << out;
}

TEST_F(SessionCheck, SaysWhenAHistoryFileHoldsOnlyItsHeader) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  bbs.env["FD"] = bbs.sys;
  const fx::HistoryValues made{3, 14, 0, 1};
  struct {
    std::vector<fx::HistoryValues> calls;
    // With no calls the file has only the header made from the values above and must be warned of;
    // one call after the header is enough to silence the warning.
    bool warned;
  } cases[] = {{{}, true}, {{{3, 14, 9, 0, "Hub", "Net", 60}}, false}};
  for (const auto& c : cases) {
    // Replaces the file of the case before. It has to happen before Check(), whose first listing
    // would otherwise not include it.
    fx::WriteHistory(bbs.sys, "OUTBOUND.HIS", c.calls, made);
    const std::string out = Check();
    // The search result is turned into a bool and compared with warned, so one expectation covers
    // both the warning that must appear and the one that must not.
    EXPECT_EQ(out.find("OUTBOUND.HIS (" + bbs.sys +
                       "/OUTBOUND.HIS) holds only its header record") != std::string::npos,
              c.warned)
        << out;
  }
}

TEST_F(SessionCheck, TheControlFileWinsOverTheWords) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  struct Case {
    std::vector<std::string> control;  // empty: no ZEB.CTL
    // Single letters and whole names both work, in either case: "i" and "o" switch the two
    // histories on, and "O" and "M" the outbound history and the message offer.
    std::vector<std::string> words;
    std::string inbound, outbound, message;
  } cases[] = {
      {{}, {"i", "o"}, "on", "on", "off"},
      {{}, {"O", "M"}, "off", "on", "off"},
      {{}, {"all"}, "on", "on", "on"},
      {{"message=yes", "INBOUND = YES"}, {"ALL"}, "off", "off", "on"},
      {{""}, {"ALL"}, "off", "off", "off"},
  };
  for (const auto& c : cases) {
    // Clears away the control file of an earlier case, since a case with an empty list must run
    // without one.
    bbs.dir.Remove("sys/ZEB.CTL");
    // A list holding one empty string is not an empty list: it writes a control file that switches
    // nothing on, and the word ALL is then ignored, so the three rows say off.
    if (!c.control.empty()) fx::WriteZebCtl(bbs.sys, c.control);
    const std::string out = Check(c.words);
    // In the fourth case "message=yes" counts in small letters, but "INBOUND = YES" with blanks
    // round the sign does not, and ALL is ignored: inbound off, outbound off, message on.
    EXPECT_NE(out.find(Row("inbound history", c.inbound + "\n")), std::string::npos) << out;
    EXPECT_NE(out.find(Row("outbound history", c.outbound + "\n")), std::string::npos) << out;
    EXPECT_NE(out.find(Row("message offer", c.message + "\n")), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace yoxi
