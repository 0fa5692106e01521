// Which drop file the door uses, what it takes from it, and what it writes back.
#include "door/session/drop_files.h"

#include <gtest/gtest.h>

#include "door/session/configuration.h"
#include "platform/failure.h"
#include "tests/session/door_fixture.h"

namespace yoxi {
namespace {

using testing::DoorFixture;
namespace fx = fixture;

// A BBS system directory "sys" with CONFIG.RA and MODEM.RA naming it, and RA set.
std::string MakeRaSystem(DoorFixture& f, fx::ConfigValues config = {}) {
  // The system path in the config passed in is overwritten, so a test sets just the other fields.
  // No drop file is written here; a test that needs EXITINFO.BBS or DORINFO1.DEF adds it itself,
  // in this directory or in the node's.
  const std::string sys = f.dir.MakeDir("sys");
  config.system_path = sys;
  fx::WriteConfig(sys, config);
  fx::WriteModem(sys);
  f.env.Set("RA", sys);
  return sys;
}

// A CONFIG.RA in either place settles it, and DORINFO matters just when there is none. The file in
// the current directory is written in lower case, so the search must not depend on the case of the
// name.
TEST(DetectBbsSystem, FindsConfigHereOrUnderRaElseNeedsDorInfo) {
  struct Case {
    const char* what;
    bool config_here, config_under_ra, dorinfo;
    bool stops, dorinfo_only;
  } cases[] = {
      {"CONFIG.RA in the current directory", true, false, false, false, false},
      {"CONFIG.RA only under RA", false, true, false, false, false},
      {"no CONFIG.RA, DORINFO set", false, false, true, false, true},
      {"no CONFIG.RA, no DORINFO", false, false, false, true, false},
  };
  for (const Case& c : cases) {
    DoorFixture f;
    if (c.config_here) fx::WriteConfig(f.dir.path(), {}, "config.ra");
    if (c.config_under_ra) fx::WriteConfig(f.dir.MakeDir("ra"), {});
    // RA is set in each case, but the directory it names exists just where CONFIG.RA is put in it:
    // a set RA without the file behind it does not count as a BBS.
    f.env.Set("RA", f.dir.Path("ra"));
    if (c.dorinfo) f.env.Set("DORINFO", "DORINFO1.DEF");
    if (c.stops) {
      EXPECT_THROW(DetectBbsSystem(*f), DoorExit) << c.what;
      EXPECT_EQ(f.session().StartupMessages, "\xFE NO BBS SYSTEM DETECTED. Halting!\n") << c.what;
    } else {
      DetectBbsSystem(*f);
      EXPECT_EQ(f.session().DorInfoOnly, c.dorinfo_only) << c.what;
    }
  }
}

TEST(ReadDorInfo, LineNumberFromTheVariableAndDorNode) {
  struct Case {
    std::string dorinfo_name;  // also the file written under the drive C: directory
    std::string dornode;
    uint8_t line;
  } cases[] = {
      {"C:\\DOORS\\DORINFO4.DEF", "", 4},  {"C:\\DOORS\\DORINFO4.DEF", "12", 1},
      {"C:\\DOORS\\DORINFO4.DEF", "7", 7}, {"C:\\DOORS\\DORINFO0.DEF", "", 1},
      {"C:\\DOORS\\DORINFOX.DEF", "", 1},  {"C:\\D.DEF", "", 1},
  };
  for (const Case& c : cases) {
    DoorFixture f;
    // Drive C: stands for the test directory. The file is written under the host's form of the
    // same path: C:\DOORS\DORINFO4.DEF loses its first three characters and becomes
    // DOORS/DORINFO4.DEF.
    f.files.MapDrive('C', f.dir.path());
    std::string host_name = c.dorinfo_name.substr(3);
    for (char& ch : host_name)
      if (ch == '\\') ch = '/';
    fx::WriteDorInfo(f.dir.path(), {}, host_name);
    f.env.Set("DORINFO", "  " + c.dorinfo_name);  // blanks in front: trimmed for the name only
    if (!c.dornode.empty()) f.env.Set("DORNODE", c.dornode);
    ReadDorInfo(*f);
    EXPECT_EQ(f.session().LineNumber, c.line) << c.dorinfo_name << " " << c.dornode;
    EXPECT_EQ(f.session().User().Get(user::Name), "John Caller") << c.dorinfo_name;
    // The line counts as known even when it fell back to 1.
    EXPECT_TRUE(f.session().LineKnown);
  }
}

// Each case changes one or two lines of a plain file, so the other columns show that nothing else
// moved. The speed is taken up to the blank, and without one it is 0, which makes the call local.
// Wanting a chat needs exactly "1". Text that is not wholly a number counts as 0: "12 min" gives 0
// minutes, not 12.
TEST(ReadDorInfo, TakesTheCallerFromTheLines) {
  struct Case {
    const char* what;
    fx::DorInfoValues lines;
    uint16_t speed;
    bool wants_chat, ansi, avatar;
    // Empty means that the file names no port, which must stay distinct from a port number. The
    // digit is the fourth character of the line, so "CO" has none, and COM0 counts as none too.
    std::optional<uint8_t> com_port;
    uint16_t security, minutes;
  } cases[] = {
      {"plain values", {}, 2400, false, true, false, 1, 20, 60},
      {"19200 baud", {.baud = "19200 BAUD,N,8,1"}, 19200, false, true, false, 1, 20, 60},
      {"0 baud is local", {.baud = "0 BAUD,N,8,1"}, 0, false, true, false, 1, 20, 60},
      {"a speed line without a blank", {.baud = "2400"}, 0, false, true, false, 1, 20, 60},
      {"wants chat", {.wants_chat = "1"}, 2400, true, true, false, 1, 20, 60},
      {"wants chat with a blank", {.wants_chat = "1 "}, 2400, false, true, false, 1, 20, 60},
      {"graphics 0 keeps ANSI", {.graphics = "0"}, 2400, false, true, false, 1, 20, 60},
      {"graphics 2 adds AVATAR", {.graphics = "2"}, 2400, false, true, true, 1, 20, 60},
      {"graphics 3", {.graphics = "3"}, 2400, false, true, true, 1, 20, 60},
      {"COM2", {.com = "COM2"}, 2400, false, true, false, 2, 20, 60},
      {"COM0 names no port", {.com = "COM0"}, 2400, false, true, false, std::nullopt, 20, 60},
      {"a line 4 too short", {.com = "CO"}, 2400, false, true, false, std::nullopt, 20, 60},
      {"no digit", {.com = "COMX"}, 2400, false, true, false, std::nullopt, 20, 60},
      {"numbers that are not numbers",
       {.security = "lots", .minutes = "12 min"},
       2400,
       false,
       true,
       false,
       1,
       0,
       0},
      // A number beyond the field is cut to it rather than wrapped round: -1 is no
      // sysop's 65535, and 99999 minutes is the most the door counts, not 34463.
      {"numbers beyond the fields",
       {.security = "-1", .minutes = "99999"},
       2400,
       false,
       true,
       false,
       1,
       0,
       60000},
      {"the biggest numbers the fields hold",
       {.security = "70000", .minutes = "60000"},
       2400,
       false,
       true,
       false,
       1,
       65535,
       60000},
  };
  for (const Case& c : cases) {
    DoorFixture f;
    fx::WriteDorInfo(f.dir.path(), c.lines, "DORINFO1.DEF");
    // The variable holds the host's own full path here, where the test above used DOS paths with a
    // drive letter.
    f.env.Set("DORINFO", f.dir.Path("DORINFO1.DEF"));
    f.session().RemoteAnsi = true;  // as start-up sets it
    ReadDorInfo(*f);
    const DoorSession& s = f.session();
    EXPECT_EQ(s.ExitInfo.Get(exitinfo::ConnectSpeed), c.speed) << c.what;
    EXPECT_EQ(s.ExitInfo.Get(exitinfo::WantsChat), c.wants_chat) << c.what;
    EXPECT_EQ(s.RemoteAnsi, c.ansi) << c.what;
    EXPECT_EQ(s.RemoteAvatar, c.avatar) << c.what;
    EXPECT_EQ(s.ComPort, c.com_port) << c.what;
    EXPECT_EQ(s.User().Get(user::Security), c.security) << c.what;
    EXPECT_EQ(s.ExitInfo.Get(exitinfo::MinutesLeft), c.minutes) << c.what;
    // There is no CONFIG.RA here, so the names of the board and the sysop come from the drop file.
    // The screen length and the date format come out the same in each case.
    EXPECT_EQ(s.Config.Get(config::BbsName), "The Demo Board") << c.what;
    EXPECT_EQ(s.Config.Get(config::SysopName), "Sam Sysop") << c.what;
    EXPECT_EQ(s.User().Get(user::ScreenLength), 23) << c.what;
    EXPECT_EQ(s.User().Get(user::DateFormat), 1) << c.what;
  }
}

// With a CONFIG.RA, DORINFO just has to be set: its path leads nowhere, yet the caller is found in
// DORINFO1.DEF in the system directory. The configuration must be read first, since it says where
// that directory is. Its board and sysop names are not replaced by those of the drop file.
TEST(ReadDorInfo, WithConfigTheSystemDorInfoGivesOnlyTheCaller) {
  DoorFixture f;
  const std::string sys = MakeRaSystem(f, {.bbs_name = "Real Board", .sysop_name = "Real Sysop"});
  fx::WriteDorInfo(sys, {.bbs_name = "Other", .first = "Ann", .last = "Other"}, "DORINFO1.DEF");
  f.env.Set("DORINFO", "C:\\NOWHERE\\DORINFO5.DEF");
  ReadConfiguration(*f);
  ReadExitInfo(*f);  // DORINFO set: EXITINFO.BBS is not read
  ReadDorInfo(*f);
  EXPECT_FALSE(f.session().ExitInfoLoaded);
  // The 5 in the variable's file name does not count here, unlike in a session without CONFIG.RA.
  EXPECT_EQ(f.session().LineNumber, 1);
  EXPECT_EQ(f.session().User().Get(user::Name), "Ann Other");
  EXPECT_EQ(f.session().Config.Get(config::BbsName), "Real Board");
  EXPECT_EQ(f.session().Config.Get(config::SysopName), "Real Sysop");
}

// Without a loaded EXITINFO.BBS there is no other source for the caller, so the door stops. The
// message gives the path tried and the system's reason, and the line stays unknown.
TEST(ReadDorInfo, MissingFileStopsOnlyWithoutExitInfo) {
  DoorFixture f;
  f.env.Set("DORINFO", f.dir.Path("DORINFO1.DEF"));
  EXPECT_THROW(ReadDorInfo(*f), DoorExit);
  EXPECT_EQ(f.session().StartupMessages,
            "\xFE Error opening DORINFO?.DEF!\n  (" + f.dir.Path("DORINFO1.DEF") +
                ": No such file or directory)\n\xFE YOXI requires either EXITINFO.BBS (RA) or "
                "DORINFO?.DEF!\n");
  EXPECT_FALSE(f.session().LineKnown);

  // The new door keeps the environment, so DORINFO still names the missing file. ExitInfoLoaded
  // alone makes the difference: the same call now returns without a message and leaves the port
  // unset.
  f.Renew();
  f.session().ExitInfoLoaded = true;
  ReadDorInfo(*f);
  EXPECT_EQ(f.session().StartupMessages, "");
  EXPECT_EQ(f.session().ComPort, std::nullopt);
}

// DORINFO is not set, so the line comes from the list of users on line. The result 3 is the third
// record's: neither the first match (2) nor the highest line (5), nor the last record of the file,
// which has another name (4).
TEST(ReadDorInfo, TheLastUserOnRecordWithTheCallersNameGivesTheLine) {
  DoorFixture f;
  const std::string sys = MakeRaSystem(f);
  fx::WriteExitInfo(sys, fx::ExitInfoValues{.name = "John Caller"});
  fx::WriteUserOn(sys, {{.name = "John Caller", .line = 2},
                        {.name = "john caller", .line = 5},
                        {.name = "John Caller", .line = 3},
                        {.name = "Someone Else", .line = 4}});
  ReadConfiguration(*f);
  ReadExitInfo(*f);
  ReadDorInfo(*f);
  EXPECT_EQ(f.session().LineNumber, 3);
}

// The record is kept as a whole image, since writing back puts all of it into the file again: a
// byte that no field covers must survive. The one value changed on loading is the time left, where
// 0 becomes 1. ReadDorInfo does not do this; there 0 minutes stay 0.
TEST(ReadExitInfo, LoadsTheImageAsItIs) {
  DoorFixture f;
  const std::string sys = MakeRaSystem(f);
  ExitInfoRecord record = fx::MakeExitInfo({.minutes_left = 0, .ansi = false, .avatar = true});
  record.bytes[2000] = 0xAB;  // a byte no field names
  fx::WriteExitInfo(sys, record);
  ReadConfiguration(*f);
  ReadExitInfo(*f);
  const DoorSession& s = f.session();
  EXPECT_TRUE(s.ExitInfoLoaded);
  EXPECT_EQ(s.ExitInfo.Get(exitinfo::MinutesLeft), 1);
  EXPECT_FALSE(s.RemoteAnsi);
  EXPECT_TRUE(s.RemoteAvatar);
  EXPECT_EQ(s.ExitInfo.bytes[2000], 0xAB);
  EXPECT_TRUE(s.Warnings.empty());
}

// A short or damaged file does not stop the door. The part beyond byte 1000 reads as zero, and a
// length byte of 200 is cut to the 35 characters the field holds, so that no read runs into the
// next field. The warnings come in order: first the file's size, then the damaged field.
TEST(ReadExitInfo, ShortAndDamagedFilesAreAcceptedWithWarnings) {
  DoorFixture f;
  const std::string sys = MakeRaSystem(f);
  ExitInfoRecord record = fx::MakeExitInfo({.name = "Jo"});
  record.bytes[kUserRecordOffset] = 200;  // the name's length byte beyond its 35 characters
  fx::WriteBytes(sys, "EXITINFO.BBS", fx::ImageBytes(record).substr(0, 1000));
  ReadConfiguration(*f);
  ReadExitInfo(*f);
  EXPECT_EQ(f.session().User().Get(user::Name).size(), 35u);
  EXPECT_EQ(f.session().ExitInfo.Get(exitinfo::MinutesLeft), 1);  // beyond the file: zero, then 1
  ASSERT_EQ(f.session().Warnings.size(), 2u);
  EXPECT_NE(f.session().Warnings[0].find("1000 bytes"), std::string::npos);
  EXPECT_NE(f.session().Warnings[1].find("Name"), std::string::npos);
}

// DORINFO is not set, so EXITINFO.BBS is required and its absence ends the start-up.
TEST(ReadExitInfo, MissingFileStops) {
  DoorFixture f;
  MakeRaSystem(f);
  ReadConfiguration(*f);
  EXPECT_THROW(ReadExitInfo(*f), DoorExit);
  // The first line of the message is exactly 30 characters with its line end. What follows holds
  // the path of the temporary directory, so it is searched for rather than compared whole.
  EXPECT_EQ(f.session().StartupMessages.substr(0, 30), "\xFE Error opening EXITINFO.BBS!\n");
  EXPECT_NE(f.session().StartupMessages.find("(looked for " + f.dir.path()), std::string::npos)
      << f.session().StartupMessages;
}

// On a multi-line system the file is the one in the node's directory, not in the system directory.
// Its mixed-case name must be found and written in place. A file longer than the record keeps its
// extra bytes, here the four of "TAIL".
TEST(WriteBackExitInfo, WritesTheRecordBackKeepingALongerFilesTail) {
  DoorFixture f;
  const std::string sys = MakeRaSystem(f, {.multi_line = true});
  const std::string original =
      fx::ImageBytes(fx::MakeExitInfo({.time_of_creation = "09:00"})) + "TAIL";
  fx::WriteBytes(f.dir.path(), "ExitInfo.bbs", original);  // multi-line: the node's directory
  ReadConfiguration(*f);
  ReadExitInfo(*f);
  f.session().User().Set(user::Security, uint16_t{99});
  WriteBackExitInfo(*f);

  // The expected file is the old one with just two fields changed in the record: the level set
  // above and the time of creation, which is stamped from the clock as 14:07. Comparing all the
  // bytes shows that no other field was touched.
  std::string expected = original;
  auto changed = fx::ImageFrom<ExitInfoRecord>(original);
  changed.User().Set(user::Security, uint16_t{99});
  changed.Set(exitinfo::TimeOfCreation, std::string_view("14:07"));
  expected.replace(0, kExitInfoSize, fx::ImageBytes(changed));
  EXPECT_EQ(f.dir.Read("ExitInfo.bbs"), expected);
}

// A disk that moves the record in pieces or is interrupted still gets it whole; a full
// disk is a run-time failure that names the file and the system's reason.
TEST(WriteBackExitInfo, ShortAndInterruptedTransfersAndAFullDisk) {
  // The faults are set on the file calls below the door, so reading and writing run their real
  // loops. All three must load the caller correctly; they differ in what happens on writing back.
  enum Fault { kShort, kInterrupted, kFull };
  for (const Fault fault : {kShort, kInterrupted, kFull}) {
    DoorFixture f;
    MakeRaSystem(f, {.multi_line = true});
    fx::WriteExitInfo(f.dir.path(), {.name = "John Caller"});
    ReadConfiguration(*f);
    if (fault == kShort) f.file_calls.CutTransfersTo(100);  // the reading too
    if (fault == kInterrupted) f.file_calls.InterruptNext(3);
    ReadExitInfo(*f);
    EXPECT_EQ(f.session().User().Get(user::Name), "John Caller") << fault;
    f.session().User().Set(user::Security, uint16_t{99});
    // The first three interruptions were used up by the reading, so three more are needed for the
    // writing. Together they make the 6 counted below, which proves that both directions met them
    // and tried again.
    if (fault == kInterrupted) f.file_calls.InterruptNext(3);
    // Set just before the write, so that the start-up above works on a healthy disk and the first
    // write is the one that fails.
    if (fault == kFull) f.file_calls.DiskFullAtWrite(1);
    if (fault == kFull) {
      try {
        WriteBackExitInfo(*f);
        // Reached just when no exception came. ADD_FAILURE marks the test as failed but lets the
        // loop go on.
        ADD_FAILURE() << "a full disk went unnoticed";
      } catch (const RuntimeFailure& failure) {
        EXPECT_NE(std::string(failure.what()).find(f.dir.Path("EXITINFO.BBS")), std::string::npos)
            << failure.what();
        EXPECT_NE(std::string(failure.what()).find("No space left on device"), std::string::npos)
            << failure.what();
      }
      // The contents of the file after a failed write are not checked.
      continue;
    }
    WriteBackExitInfo(*f);
    if (fault == kInterrupted) {
      EXPECT_EQ(f.file_calls.interrupted(), 6);
    }
    // The size must match before the bytes can be taken as a record, so this check ends the test
    // on failure while those below go on.
    const std::string written = f.dir.Read("EXITINFO.BBS");
    ASSERT_EQ(written.size(), kExitInfoSize) << fault;
    const auto back = fx::ImageFrom<ExitInfoRecord>(written);
    EXPECT_EQ(back.User().Get(user::Security), 99) << fault;
    EXPECT_EQ(back.User().Get(user::Name), "John Caller") << fault;
  }
}

// A valid EXITINFO.BBS lies in the system directory, but with DORINFO set it is not loaded.
// Writing back then would replace another session's data with a record that did not come from it,
// so the file must stay as it was, byte for byte.
TEST(WriteBackExitInfo, ADorInfoSessionWritesNothing) {
  DoorFixture f;
  const std::string sys = MakeRaSystem(f);
  fx::WriteExitInfo(sys, fx::ExitInfoValues{});
  const std::string before = f.dir.Read("sys/EXITINFO.BBS");
  fx::WriteDorInfo(sys, {}, "DORINFO1.DEF");
  // With a CONFIG.RA a value that is no path is enough, since DORINFO1.DEF is taken from the
  // system directory.
  f.env.Set("DORINFO", "1");
  ReadConfiguration(*f);
  ReadExitInfo(*f);
  ReadDorInfo(*f);
  WriteBackExitInfo(*f);
  EXPECT_EQ(f.dir.Read("sys/EXITINFO.BBS"), before);
}

// The file must load first and be replaced afterwards, because a session without a loaded record
// has nothing to write back.
TEST(WriteBackExitInfo, AnUnopenableFileStopsWithItsMessage) {
  DoorFixture f;
  const std::string sys = MakeRaSystem(f);
  fx::WriteExitInfo(sys, fx::ExitInfoValues{});
  ReadConfiguration(*f);
  ReadExitInfo(*f);
  f.dir.Remove("sys/EXITINFO.BBS");
  f.dir.MakeDir("sys/EXITINFO.BBS");  // a directory in its place cannot be opened
  // A file that cannot be opened ends in a DoorExit with text for the sysop, while a write that
  // fails after opening is a RuntimeFailure, as with the full disk above. The path in the text is
  // the DOS form, joined with a backslash.
  EXPECT_THROW(WriteBackExitInfo(*f), DoorExit);
  EXPECT_EQ(f.session().StartupMessages, "Error while opening: " + sys +
                                             "\\ExitInfo.BBS (Write)\n"
                                             "  (Is a directory)\n"
                                             "Please check this out and run again.\n");
}

}  // namespace
}  // namespace yoxi
