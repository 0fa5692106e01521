// DOOR32.SYS and DOOR.SYS as the main hosts write them, damaged ones, and which drop file
// the door chooses when several are there.
#include "door/session/host_drop_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "door/session/door_startup.h"
#include "door/session/drop_files.h"
#include "door/session/time_watch.h"
#include "platform/failure.h"
#include "tests/session/door_fixture.h"

namespace yoxi {
namespace {

using testing::DoorFixture;
namespace fx = fixture;

// Writes sample drop files into a test directory, runs the door's start-up code on them and checks
// the session that comes out. Most tests set up the fixture first (files, environment variables, a
// named drop file), then call ReadDoorFiles, or StartDoor where the exit, the log or the
// write-back matters, and last read the DoorSession. The order counts, because the reading step
// works from what the fixture holds at that moment. The sample callers are shared constants, and
// the expected values are tied to the position of each line in them.
std::string Lines(const std::vector<std::string>& lines, std::string_view end) {
  std::string text;
  // The line end follows the last line too: "a" and "b" with LF give "a\nb\n". A sample without a
  // final line end has to be spelled out by hand, as the local DOOR32.SYS is.
  for (const std::string& line : lines) text += line + std::string(end);
  return text;
}

// A telnet host: the caller's socket on line 2, CR LF line ends.
const std::string kTelnetDoor32 = Lines(
    {"2", "7", "38400", "Mystic BBS v1.12 A47", "14", "John Caller", "JC", "100", "55", "1", "3"},
    "\r\n");
// A local logon, as a host with lower-case file names writes it: LF line ends, blanks at
// the ends of lines and no line end after the last.
const std::string kLocalDoor32 =
    "0\n0\n0\nSynchronet 3.19  \n1\nSam Sysop   \nSysop\n255\n120\n2\n12";

const std::vector<std::string> kDoorSys52 = {"COM1:",
                                             "57600",
                                             "8",
                                             "2",
                                             "57600",
                                             "Y",
                                             "N",
                                             "Y",
                                             "Y",
                                             "Ann Able",
                                             "Oslo, Norway",
                                             "555-0100",
                                             "555-0101",
                                             "SECRET",
                                             "50",
                                             "42",
                                             "03/01/95",
                                             "3600",
                                             "60",
                                             "GR",
                                             "24",
                                             "N",
                                             "ABC",
                                             "A",
                                             "12/31/99",
                                             "17",
                                             "Z",
                                             "5",
                                             "9",
                                             "120",
                                             "2048",
                                             "07/04/1970",
                                             "C:\\BBS\\",
                                             "C:\\BBS\\GEN\\",
                                             "Sam Sysop",
                                             "Annie",
                                             "04:00",
                                             "Y",
                                             "N",
                                             "Y",
                                             "7",
                                             "0",
                                             "03/04/95",
                                             "14:02",
                                             "09:15",
                                             "999",
                                             "1",
                                             "333",
                                             "444",
                                             "likes doors",
                                             "12",
                                             "8"};
const std::vector<std::string> kDoorSys31(kDoorSys52.begin(), kDoorSys52.begin() + 31);

// The cases fill this by position, so a new field has to go into each of them at the same place.
// Neighbours of like type, such as ansi and avatar or minutes and security, would swap without a
// compile error. A com_port of 0 stands for no port, while a missing socket is an empty optional,
// because the local sample's socket line is itself 0.
struct Expected {
  DropFileKind kind;
  std::string name, handle;
  uint16_t speed;
  bool ansi, avatar;
  uint16_t minutes, security;
  uint8_t line, com_port;
  std::optional<int> socket;
  int16_t record;
  size_t lines;
  std::string line4;
};

TEST(HostDropFiles, ReadAsTheHostsWriteThem) {
  struct Case {
    const char* what;
    const char* file_name;
    std::string text;
    Expected e;
  } cases[] = {
      {"telnet DOOR32.SYS",
       "DOOR32.SYS",
       kTelnetDoor32,
       {DropFileKind::kDoor32Sys, "John Caller", "JC", 38400, true, false, 55, 100, 3, 0, 7, 14, 11,
        "Mystic BBS v1.12 A47"}},
      {"local door32.sys",
       "door32.sys",
       kLocalDoor32,
       {DropFileKind::kDoor32Sys,
        "Sam Sysop",
        "Sysop",
        0,
        true,
        true,
        120,
        255,
        12,
        0,
        {},
        1,
        11,
        "Synchronet 3.19"}},
      {"DOOR.SYS of 52 lines, LF",
       "DOOR.SYS",
       Lines(kDoorSys52, "\n"),
       {DropFileKind::kDoorSys,
        "Ann Able",
        "Annie",
        57600,
        true,
        false,
        60,
        50,
        2,
        1,
        {},
        17,
        52,
        "2"}},
      {"door.sys of 31 lines, CR LF",
       "door.sys",
       Lines(kDoorSys31, "\r\n"),
       {DropFileKind::kDoorSys, "Ann Able", "", 57600, true, false, 60, 50, 2, 1, {}, 17, 31, "2"}},
  };
  for (const Case& c : cases) {
    // Each case gets its own fixture, so a drop file or warning left by one case cannot affect
    // which file the next one reads.
    DoorFixture f;
    f.dir.Write(c.file_name, c.text);
    ReadDoorFiles(*f);
    const DoorSession& s = f.session();
    const Expected& e = c.e;
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(s.Warnings.empty()) << c.what << ": " << s.Warnings.front();
    EXPECT_EQ(s.DropFile, e.kind) << c.what;
    EXPECT_EQ(s.DropFilePath, f.dir.Path(c.file_name)) << c.what;
    EXPECT_EQ(s.User().Get(user::Name), e.name) << c.what;
    EXPECT_EQ(s.User().Get(user::Handle), e.handle) << c.what;
    EXPECT_EQ(s.ExitInfo.Get(exitinfo::ConnectSpeed), e.speed) << c.what;
    // Only the local sample has speed 0, so this one comparison checks both directions: speed 0
    // must mean a local session, and another speed must not.
    EXPECT_EQ(s.LocalOnly, e.speed == 0) << c.what;
    EXPECT_EQ(s.RemoteAnsi, e.ansi) << c.what;
    EXPECT_EQ(s.RemoteAvatar, e.avatar) << c.what;
    EXPECT_EQ(s.ExitInfo.Get(exitinfo::MinutesLeft), e.minutes) << c.what;
    EXPECT_EQ(s.User().Get(user::Security), e.security) << c.what;
    EXPECT_EQ(s.LineNumber, e.line) << c.what;
    EXPECT_TRUE(s.LineKnown) << c.what;
    EXPECT_EQ(s.ComPort.value_or(0), e.com_port) << c.what;  // 0: none named
    EXPECT_EQ(s.CallerSocket, e.socket) << c.what;
    EXPECT_EQ(s.ExitInfo.Get(exitinfo::UserRecordNumber), e.record) << c.what;
    // What no such file carries is what a DORINFO?.DEF caller gets.
    EXPECT_EQ(s.User().Get(user::DateFormat), 1) << c.what;
    // Every line is kept for the door, trailing blanks cut.
    EXPECT_EQ(s.DropFileLines.size(), e.lines) << c.what;
    // Index 3 is the fourth line. In the local sample it is written as "Synchronet 3.19" with two
    // blanks after it, so this comparison is what shows that trailing blanks are cut.
    EXPECT_EQ(s.DropFileLines[3], e.line4) << c.what;
  }
}

TEST(HostDropFiles, DoorSysFillsTheCallerRecord) {
  DoorFixture f;
  f.dir.Write("DOOR.SYS", Lines(kDoorSys52, "\r\n"));
  ReadDoorFiles(*f);
  const RecordView user = f.session().User();
  EXPECT_EQ(user.Get(user::Location), "Oslo, Norway");
  EXPECT_EQ(user.Get(user::VoicePhone), "555-0100");
  EXPECT_EQ(user.Get(user::DataPhone), "555-0101");
  EXPECT_EQ(user.Get(user::NumberOfCalls), 42);
  // Dates change shape on the way in: slashes become dashes and the year keeps two digits, so
  // 03/01/95 is stored as 03-01-95 and 07/04/1970 as 07-04-70.
  EXPECT_EQ(user.Get(user::LastDate), "03-01-95");
  EXPECT_EQ(user.Get(user::BirthDate), "07-04-70");
  EXPECT_EQ(user.Get(user::LastTime), "09:15");
  EXPECT_EQ(user.Get(user::ScreenLength), 24);
  EXPECT_EQ(user.Get(user::Protocol), 'Z');
  EXPECT_EQ(user.Get(user::Uploads), 5);
  EXPECT_EQ(user.Get(user::Downloads), 9);
  EXPECT_EQ(user.Get(user::TodayK), 120);
  EXPECT_EQ(user.Get(user::UploadK), 333);
  EXPECT_EQ(user.Get(user::DownloadK), 444);
  EXPECT_EQ(user.Get(user::Comment), "likes doors");
  EXPECT_EQ(user.Get(user::MsgsPosted), 8);
  EXPECT_EQ(f.session().ExitInfo.Get(exitinfo::DownloadLimit), 2048);
  EXPECT_TRUE(f.session().ExitInfo.Get(exitinfo::ErrorFreeConnect));
  EXPECT_EQ(f.session().Config.Get(config::SysopName), "Sam Sysop");
  // The caller's password is kept nowhere in his record.
  EXPECT_EQ(std::string(f.session().ExitInfo.bytes.begin(), f.session().ExitInfo.bytes.end())
                .find("SECRET"),
            std::string::npos);
}

// One line of a sound file changed (or the file cut after a line): the warning the
// installation check shows, and the sane value the door starts with.
TEST(HostDropFiles, BadLinesGiveWarningsAndSaneValues) {
  struct Case {
    DropFileKind kind;
    size_t line;                      // 1-based line to change
    std::optional<std::string> text;  // the new text; nullopt: the file ends before it
    // A null pointer means that the file must give no warning at all. Otherwise this is a part of
    // the text that the first warning has to contain.
    const char* warning_has;
    std::function<bool(const DoorSession&)> sane;
  };
  // Builds a check for one expected number. The value is captured by copy because the returned
  // function is called later, when the parameter m no longer exists.
  const auto minutes = [](uint16_t m) {
    return [m](const DoorSession& s) { return s.ExitInfo.Get(exitinfo::MinutesLeft) == m; };
  };
  const auto line = [](uint8_t n) {
    return [n](const DoorSession& s) { return s.LineNumber == n; };
  };
  const Case cases[] = {
      // A host's "no limit" time is cut to the most the door counts, so the call goes on
      // after its first minute instead of ending as time exceeded.
      {DropFileKind::kDoor32Sys, 9, "99999", "line 9 (minutes left) 99999 is outside 1 to 60000",
       [](const DoorSession& s) {
         const uint16_t left = s.ExitInfo.Get(exitinfo::MinutesLeft);
         return left == 60000 && !TimeWatch::TimeUp(left - 1);
       }},
      {DropFileKind::kDoorSys, 19, "99999", "taken as 60000",
       [](const DoorSession& s) {
         return !TimeWatch::TimeUp(s.ExitInfo.Get(exitinfo::MinutesLeft) - 1);
       }},
      {DropFileKind::kDoor32Sys, 9, "-5", "-5 is outside 1 to 60000; taken as 1", minutes(1)},
      {DropFileKind::kDoor32Sys, 9, "lots", "\"lots\" is no number; taken as 1", minutes(1)},
      {DropFileKind::kDoor32Sys, 9, "0", nullptr, minutes(1)},
      {DropFileKind::kDoor32Sys, 8, "99999999999999999999", "taken as 65535",
       [](const DoorSession& s) { return s.User().Get(user::Security) == 65535; }},
      {DropFileKind::kDoor32Sys, 11, "0", "line 11 (node number) \"0\" is no line number", line(1)},
      {DropFileKind::kDoor32Sys, 11, "256", "is no line number from 1 to 255; this is line 1",
       line(1)},
      {DropFileKind::kDoor32Sys, 11, "255", nullptr, line(255)},
      {DropFileKind::kDoor32Sys, 9, std::nullopt, "has 8 of its 11 lines", minutes(1)},
      {DropFileKind::kDoor32Sys, 6, "", "line 6 (real name) is empty; the caller is called by",
       [](const DoorSession& s) { return s.User().Get(user::Name) == "JC"; }},
      {DropFileKind::kDoor32Sys, 3, "0", "gives no speed for a remote caller; taken as 38400",
       [](const DoorSession& s) { return s.ExitInfo.Get(exitinfo::ConnectSpeed) == 38400; }},
      {DropFileKind::kDoor32Sys, 1, "9", "line 1 (comm type: 0 local, 1 serial, 2 telnet) \"9\"",
       [](const DoorSession& s) { return s.CallerSocket == 7; }},
      {DropFileKind::kDoor32Sys, 10, "0", nullptr,
       [](const DoorSession& s) { return !s.RemoteAnsi && !s.RemoteAvatar; }},
      {DropFileKind::kDoor32Sys, 10, "4", nullptr,
       [](const DoorSession& s) { return s.RemoteAnsi && !s.RemoteAvatar; }},
      {DropFileKind::kDoorSys, 20, "NG", nullptr,
       [](const DoorSession& s) { return !s.RemoteAnsi; }},
      {DropFileKind::kDoorSys, 20, "XX", "\"XX\" is none of GR, NG, 7E, RIP; ANSI is used",
       [](const DoorSession& s) { return s.RemoteAnsi; }},
      {DropFileKind::kDoorSys, 1, "COM0:", nullptr,
       [](const DoorSession& s) { return s.LocalOnly && !s.ComPort; }},
      {DropFileKind::kDoorSys, 1, "modem", "\"modem\" names no COM port",
       [](const DoorSession& s) { return !s.LocalOnly && !s.ComPort; }},
      {DropFileKind::kDoorSys, 17, "yesterday", "\"yesterday\" is no date",
       [](const DoorSession& s) { return s.User().Get(user::LastDate).empty(); }},
      {DropFileKind::kDoorSys, 21, std::nullopt, "fewer than the 31 of its short form",
       [](const DoorSession& s) { return s.User().Get(user::ScreenLength) == 23; }},
      {DropFileKind::kDoorSys, 40, std::nullopt, "neither the 31 nor the 52",
       [](const DoorSession& s) { return s.User().Get(user::Name) == "Ann Able"; }},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    if (c.kind == DropFileKind::kDoorSys) {
      lines = kDoorSys52;
    } else {
      // The same caller as kTelnetDoor32 with a shorter host name, kept as separate lines here
      // because the constant is already joined into one string and could not be changed by line
      // number.
      lines = {"2", "7", "38400", "Mystic", "14", "John Caller", "JC", "100", "55", "1", "3"};
    }
    if (c.text) {
      lines[c.line - 1] = *c.text;
    } else {
      lines.resize(c.line - 1);
    }
    DoorFixture f;
    f.dir.Write(c.kind == DropFileKind::kDoorSys ? "DOOR.SYS" : "DOOR32.SYS", Lines(lines, "\r\n"));
    ReadDoorFiles(*f);
    const DoorSession& s = f.session();
    const std::string what = std::string(DropFileLabel(c.kind)) + " line " +
                             std::to_string(c.line) + " " + c.text.value_or("(missing)");
    if (c.warning_has == nullptr) {
      EXPECT_TRUE(s.Warnings.empty()) << what << ": " << s.Warnings.front();
    } else {
      // This has to be an ASSERT, since the next check reads Warnings[0]. A failure here ends the
      // whole test, so the cases after it do not run.
      ASSERT_FALSE(s.Warnings.empty()) << what;
      // Only the first warning is compared; further ones may follow it without failing the case.
      EXPECT_NE(s.Warnings[0].find(c.warning_has), std::string::npos)
          << what << ": " << s.Warnings[0];
    }
    EXPECT_TRUE(c.sane(s)) << what;
  }
}

// A file that names no caller, or none at all: the door goes back to the BBS (exit code 0)
// and says why on the local screen and in the log.
TEST(HostDropFiles, AFileWithoutACallerEndsTheDoorWithALogLine) {
  struct Case {
    const char* what;
    std::string text;  // "/" makes DOOR32.SYS a directory
    const char* reason;
  } cases[] = {
      {"empty", "", "it is empty"},
      {"no names", "2\r\n7\r\n38400\r\nMystic\r\n14\r\n\r\n  \r\n100\r\n", "it names no caller"},
      {"a directory", "/", "it cannot be opened (Is a directory)"},
  };
  for (const Case& c : cases) {
    DoorFixture f;
    if (c.text == "/") {
      f.dir.MakeDir("DOOR32.SYS");
    } else {
      f.dir.Write("DOOR32.SYS", c.text);
    }
    EXPECT_THROW(StartDoor(*f), DoorExit) << c.what;
    EXPECT_NE(f.session().StartupMessages.find(c.reason), std::string::npos)
        << c.what << ": " << f.session().StartupMessages;
    // The log line must hold the kind of file, its full path and the reason in one piece, so a
    // change to that wording in the door has to be made here too. The same reason is looked for in
    // the start-up messages above.
    EXPECT_NE(f.dir.Read("YOXI.LOG")
                  .find(std::string("DOOR32.SYS ") + f.dir.Path("DOOR32.SYS") +
                        " cannot be used: " + c.reason),
              std::string::npos)
        << c.what;
    // Fails only when both flags are set; one of them alone passes.
    EXPECT_FALSE(f.session().LibraryStarted && f.session().DeviceInstalled) << c.what;
  }
}

// Which drop file start-up reads when several could be there.
TEST(HostDropFiles, TheOrderIsExitInfoDorInfoDoor32DoorSysOrTheNamedOne) {
  // The flags say what is put in place before start-up: an RA configuration, EXITINFO.BBS, the
  // DORINFO variable, DOOR32.SYS and DOOR.SYS. An empty dropfile means that none is named and the
  // door must choose by itself.
  struct Case {
    const char* what;
    bool config, exitinfo, dorinfo_variable, door32, door_sys;
    std::string dropfile;
    DropFileKind chosen;
  } cases[] = {
      {"RA: EXITINFO.BBS before DOOR32.SYS", true, true, false, true, true, "",
       DropFileKind::kExitInfo},
      {"DORINFO variable before DOOR32.SYS", false, false, true, true, true, "",
       DropFileKind::kDorInfo},
      {"no RA file: DOOR32.SYS before DOOR.SYS", false, false, false, true, true, "",
       DropFileKind::kDoor32Sys},
      {"an RA system without EXITINFO.BBS: DOOR.SYS", true, false, false, false, true, "",
       DropFileKind::kDoorSys},
      {"--dropfile over all of them", true, true, true, true, true, "elsewhere/DOOR.SYS",
       DropFileKind::kDoorSys},
      {"--dropfile naming a DORINFO?.DEF", false, false, false, true, false,
       "elsewhere/DORINFO3.DEF", DropFileKind::kDorInfo},
  };
  for (const Case& c : cases) {
    DoorFixture f;
    if (c.config) {
      fx::ConfigValues config;
      config.system_path = f.dir.path();
      fx::WriteConfig(f.dir.path(), config);
      fx::WriteModem(f.dir.path());
    }
    fx::ExitInfoValues caller;
    caller.name = "Exit Info";
    if (c.exitinfo) fx::WriteExitInfo(f.dir.path(), caller);
    fx::DorInfoValues dorinfo;
    dorinfo.first = "Dor";
    dorinfo.last = "Info";
    // Written in every case, also where another file must win. Without the DORINFO variable the
    // file lies there unused, which shows that its mere presence does not get it chosen.
    fx::WriteDorInfo(f.dir.path(), dorinfo);
    if (c.dorinfo_variable) f.env.Set("DORINFO", "DORINFO1.DEF");
    if (c.door32) f.dir.Write("DOOR32.SYS", kTelnetDoor32);
    if (c.door_sys) f.dir.Write("DOOR.SYS", Lines(kDoorSys52, "\n"));
    if (!c.dropfile.empty()) {
      f.dir.MakeDir("elsewhere");
      // The case gives only a file name, so the name decides which contents to write. The file
      // goes into its own directory, apart from the candidates the door would find without being
      // told.
      if (DropFileKindOf(c.dropfile) == DropFileKind::kDorInfo) {
        fx::WriteDorInfo(f.dir.Path("elsewhere"), dorinfo, "DORINFO3.DEF");
      } else {
        f.dir.Write(c.dropfile, Lines(kDoorSys52, "\n"));
      }
      f.session().DropFileName = c.dropfile;
    }
    ReadDoorFiles(*f);
    EXPECT_EQ(f.session().DropFile, c.chosen) << c.what;
    if (c.chosen == DropFileKind::kDorInfo && !c.dropfile.empty()) {
      // The expected 3 matches the digit in DORINFO3.DEF. The case that uses the DORINFO variable
      // is left out by the condition, since its file is DORINFO1.DEF.
      EXPECT_EQ(f.session().LineNumber, 3) << c.what;
    }
  }
}

// Keeps the RA system files in "sys", reached through the RA variable, and the caller's file in
// "node7", so reading or writing in the wrong directory would show. The name is given in lower
// case but read back as EXITINFO.BBS, so it has to be matched without regard to case.
TEST(HostDropFiles, NamedExitInfoIsReadAndWrittenBackWhereItIs) {
  DoorFixture f;
  fx::ConfigValues config;
  config.system_path = f.dir.MakeDir("sys");
  fx::WriteConfig(config.system_path, config);
  fx::WriteModem(config.system_path);
  f.env.Set("RA", config.system_path);
  fx::ExitInfoValues caller;
  caller.name = "Exit Info";
  caller.speed = 0;
  fx::WriteExitInfo(f.dir.MakeDir("node7"), caller);
  f.session().DropFileName = "node7/exitinfo.bbs";
  StartDoor(*f);
  EXPECT_EQ(f.session().DropFile, DropFileKind::kExitInfo);
  EXPECT_EQ(f.session().User().Get(user::Name), "Exit Info");
  // Changed between start-up and shutdown, so finding 77 in the file afterwards proves that
  // ShutdownDoor wrote the session's record back. The file must not be read before that call.
  f.session().User().Set(user::Security, uint16_t{77});
  ShutdownDoor(*f, nullptr);
  const auto back = fx::ImageFrom<ExitInfoRecord>(f.dir.Read("node7/EXITINFO.BBS"));
  EXPECT_EQ(back.User().Get(user::Security), 77);
}

// The contents are a sound DOOR32.SYS, yet the door must refuse them: the kind of a named file is
// told from its name, not from what is in it. The message has to quote the option as it was given.
TEST(HostDropFiles, AnUnknownNamedFileStopsTheDoor) {
  DoorFixture f;
  f.dir.Write("CALLER.TXT", kTelnetDoor32);
  f.session().DropFileName = "CALLER.TXT";
  EXPECT_THROW(StartDoor(*f), DoorExit);
  EXPECT_NE(f.session().StartupMessages.find("--dropfile=CALLER.TXT: the door reads"),
            std::string::npos);
}

// A DORINFO?.DEF caller's lines are kept too, so the check can show them line by line.
TEST(HostDropFiles, DorInfoLinesAreKeptWithTheirMeanings) {
  DoorFixture f;
  fx::WriteDorInfo(f.dir.path(), {});
  f.env.Set("DORINFO", "DORINFO1.DEF");
  ReadDoorFiles(*f);
  const DoorSession& s = f.session();
  EXPECT_EQ(s.DropFile, DropFileKind::kDorInfo);
  // Checked with ASSERT because the next line reads index 6, which would be outside a shorter
  // list.
  ASSERT_EQ(s.DropFileLines.size(), 12u);
  EXPECT_EQ(s.DropFileLines[6], "John");
  EXPECT_EQ(HostDropFileLineMeaning(DropFileKind::kDorInfo, 7), "caller's first name");
  EXPECT_EQ(HostDropFileLineMeaning(DropFileKind::kDorInfo, 12), "minutes left");
}

// Only the last part of the path counts, whether a slash, a backslash or a drive colon stands
// before it. The name must match as a whole, so DOOR32.SYS.BAK is no drop file, and DORINFO.DEF is
// none either because it lacks the character before the dot that DORINFO4.DEF has.
TEST(DropFileKindOf, KnowsTheNamesWithoutRegardToCase) {
  EXPECT_EQ(DropFileKindOf("door32.sys"), DropFileKind::kDoor32Sys);
  EXPECT_EQ(DropFileKindOf("/srv/bbs/node2/Door.Sys"), DropFileKind::kDoorSys);
  EXPECT_EQ(DropFileKindOf("C:\\RA\\EXITINFO.BBS"), DropFileKind::kExitInfo);
  EXPECT_EQ(DropFileKindOf("C:DORINFO4.DEF"), DropFileKind::kDorInfo);
  EXPECT_EQ(DropFileKindOf("DOOR32.SYS.BAK"), DropFileKind::kNone);
  EXPECT_EQ(DropFileKindOf("DORINFO.DEF"), DropFileKind::kNone);
}

}  // namespace
}  // namespace yoxi
