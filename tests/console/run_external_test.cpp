// Programs run from the door: the command-line macros, and what the door does around a
// program (the caller's record handed over and read back, the minutes stopped, the
// status line off and back) on a door with the process seam faked.
#include "door/console/run_external.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/session/drop_files.h"
#include "door/term/text.h"
#include "tests/console/console_door.h"

namespace yoxi::testing {
namespace {

using Words = std::vector<std::string>;

CommandMacros Macros() {
  CommandMacros v;
  v.connect_speed = "9600";
  v.comspec = "/usr/local/bin/a-shell-whose-path-is-longer-than-forty-characters";
  v.first_name = "JOHN";
  v.ansi = "1";
  v.link = "3";
  v.last_name = "O'BRIEN; rm -rf ~";
  v.line = "3";
  v.com_port = "1";
  v.record = "0";
  v.minutes = "30";
  return v;
}

TEST(CommandLineTest, WordsFirstThenMacros) {
  struct {
    const char* line;
    Words words;
    bool swap;
  } cases[] = {
      {"DOOR.EXE *N *B", {"DOOR.EXE", "3", "9600"}, false},
      {"*c", {Macros().comspec}, false},  // either case; *C is never cut
      {"*C*M", {Macros().comspec}, true},
      {"*M *C /c dir", {Macros().comspec, "/c", "dir"}, true},  // a word of only *M gives none
      {"DOOR *M", {"DOOR"}, true},
      {"  DOOR   *F  ", {"DOOR", "JOHN"}, false},
      {"DOOR *L", {"DOOR", "O'BRIEN; rm -rf ~"}, false},  // blanks and shell characters stay
      {"DOOR --name=*F_*L", {"DOOR", "--name=JOHN_O'BRIEN; rm -rf ~"}, false},
      {"DOOR *", {"DOOR", "*"}, false},    // a last "*" stays
      {"DOOR *X", {"DOOR", "*X"}, false},  // not a macro
      {"DOOR **N *T*T", {"DOOR", "*3", "3030"}, false},
      {"CHAT --link=*H --ansi=*G *P *R", {"CHAT", "--link=3", "--ansi=1", "1", "0"}, false},
      {"", {}, false},
      {"   ", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ExpandedCommand got = ExpandCommandLine(c.line, Macros());
    EXPECT_EQ(got.words, c.words);
    EXPECT_EQ(got.swap, c.swap);
  }
}

TEST(CommandLineTest, ValuesAreCutAndNeverExpandedAgain) {
  CommandMacros v = Macros();
  v.first_name = "*N*C";  // a caller's name that looks like macros stays as it is
  v.last_name = std::string(50, 'x');
  const ExpandedCommand got = ExpandCommandLine("P *F *L", v);
  EXPECT_EQ(got.words, (Words{"P", "*N*C", std::string(40, 'x')}));
  // At most 255 characters of the line are read.
  const std::string line = "P " + std::string(300, 'y');
  EXPECT_EQ(ExpandCommandLine(line, v).words[1].size(), 253u);
}

class RunExternalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bbs.caller.security = 20;
    bbs.caller.minutes_left = 30;
    bbs.caller.status_page = 1;
  }
  Door& Start() {
    door = &bbs.Start();
    return *door;
  }
  // EXITINFO.BBS as the program finds it.
  ExitInfoRecord ExitInfoOnDisk() {
    const std::string bytes = bbs.dir.Read("EXITINFO.BBS");
    ExitInfoRecord r;
    std::copy_n(bytes.begin(), std::min(bytes.size(), kExitInfoSize), r.bytes.begin());
    return r;
  }

  ConsoleDoor bbs;
  Door* door = nullptr;
};

TEST_F(RunExternalTest, MacroValuesOfTheCall) {
  bbs.caller.name = "CHER";
  bbs.caller.speed = 0;
  bbs.caller.ansi = false;
  bbs.env.Unset("COMSPEC");
  bbs.env.Set("SHELL", "/bin/bash");
  Start();
  door->session.ExitInfo.Set(exitinfo::UserRecordNumber, int16_t{-1});
  const CommandMacros v = MacroValuesOf(*door);
  EXPECT_EQ(v.first_name, "CHER");
  EXPECT_EQ(v.last_name, "CHER");
  EXPECT_EQ(v.comspec, "/bin/bash");
  EXPECT_EQ(v.record, "0");
  EXPECT_EQ(v.ansi, "0");
  EXPECT_EQ(v.connect_speed, "0");
  EXPECT_EQ(v.link, "-1");  // a local call has no link
  EXPECT_EQ(v.minutes, "30");
  bbs.env.Unset("SHELL");
  EXPECT_EQ(MacroValuesOf(*door).comspec, "/bin/sh");
  bbs.env.Set("COMSPEC", "/bin/zsh");
  EXPECT_EQ(MacroValuesOf(*door).comspec, "/bin/zsh");
}

TEST_F(RunExternalTest, TheProgramSeesTheRecordAndItsChangesComeBack) {
  bbs.env.Set("COMSPEC", "/bin/sh");
  Start();
  door->AdjustTime(-5);  // the program must find 25 minutes, not the 30 of the BBS
  door->watch.IdleTicks = 2000;
  std::vector<std::string> arguments;
  ExitInfoRecord seen;
  bbs.processes.run = [&](const ChildProgram& p) {
    arguments = p.arguments;
    seen = ExitInfoOnDisk();
    // The program raises the security, and takes ten minutes of the sysop's time.
    ExitInfoRecord changed = seen;
    changed.User().Set(user::Security, uint16_t{99});
    fixture::WriteExitInfo(bbs.dir.path(), changed);
    EXPECT_EQ(bbs.Row(24), std::string(80, ' '));  // the program has the whole screen
    EXPECT_EQ(bbs.console.suspends(), 1);
    bbs.clock.Advance(10 * 60 * 1000);
  };
  RunExternal(*door, "*C -c *T");

  ASSERT_EQ(bbs.processes.started.size(), 1u);
  EXPECT_EQ(bbs.processes.started[0].program, "/bin/sh");
  EXPECT_EQ(arguments, (Words{"-c", "25"}));
  EXPECT_EQ(bbs.processes.started[0].terminal, -1);  // the memory console has no terminal
  EXPECT_EQ(bbs.processes.started[0].link, -1);      // nor the fake link a descriptor
  EXPECT_EQ(seen.Get(exitinfo::MinutesLeft), 25);
  EXPECT_EQ(seen.Get(exitinfo::StatusPage), 1);
  EXPECT_EQ(bbs.console.resumes(), 1);
  EXPECT_EQ(bbs.processes.changed_to, Words{"/srv/bbs/node1"});

  // The new level is on the status line at once; the ten minutes were not the caller's.
  EXPECT_EQ(door->session.User().Get(user::Security), 99);
  EXPECT_EQ(bbs.Row(25).substr(0, 15), "Security: 99   ");
  EXPECT_EQ(door->session.ExitInfo.Get(exitinfo::StatusPage), 1);
  EXPECT_FALSE(door->session.TimeFrozen);
  EXPECT_EQ(door->watch.IdleTicks, 0);
  door->TimeCheck();
  EXPECT_EQ(bbs.MinutesLeft(), 25);
}

TEST_F(RunExternalTest, AProgramThatCannotStartIsLoggedAndTheDoorGoesOn) {
  Start();
  bbs.processes.fail_with = "No such file or directory";
  door->session.TimeFrozen = true;  // a chat that runs a program keeps its own freeze
  RunExternal(*door, "NOSUCH.EXE *N");
  EXPECT_NE(bbs.Log().find("The program NOSUCH.EXE could not be started: No such file or "
                           "directory"),
            std::string::npos);
  EXPECT_TRUE(door->session.TimeFrozen);
  EXPECT_EQ(bbs.Row(24).substr(0, 11), "John Caller");
  EXPECT_TRUE(bbs.link()->sent().empty());  // the caller is told nothing
}

TEST_F(RunExternalTest, SwapMarkGoesThroughTheShellHook) {
  Start();
  std::vector<std::string> hooked;
  for (const bool hook : {true, false}) {
    SCOPED_TRACE(hook);
    hooked.clear();
    bbs.processes.started.clear();
    door->session.ShellHook = nullptr;
    if (hook) {
      door->session.ShellHook = [&](const std::string& program, const std::string& parameters) {
        hooked = {program, parameters};
      };
    }
    RunExternal(*door, "*M DOOR.EXE *N  *B");
    if (hook) {
      EXPECT_EQ(hooked, (Words{"DOOR.EXE", "1 2400"}));
      EXPECT_TRUE(bbs.processes.started.empty());
    } else {
      ASSERT_EQ(bbs.processes.started.size(), 1u);  // no hook: the program runs as usual
      EXPECT_EQ(bbs.processes.started[0].arguments, (Words{"1", "2400"}));
    }
  }
}

TEST_F(RunExternalTest, ADirectoryThatIsGoneEndsTheDoor) {
  Start();
  bbs.processes.directory_gone = true;
  try {
    RunExternal(*door, "DOOR");
    FAIL() << "the door went on";
  } catch (const RuntimeFailure& f) {
    EXPECT_EQ(f.code(), 3);
    EXPECT_NE(std::string(f.what()).find("/srv/bbs/node1"), std::string::npos);
  }
}

TEST_F(RunExternalTest, ADorInfoSessionWritesNothingAndTheStatusLineStaysOff) {
  fixture::WriteDorInfo(bbs.dir.path(), {}, "DORINFO1.DEF");
  bbs.env.Set("DORINFO", bbs.dir.Path("DORINFO1.DEF"));
  Start();
  const std::string exit_info = bbs.dir.Read("EXITINFO.BBS");
  door->status.Show(1, StatusLine::Redraw::kAlways);  // the sysop's F1
  ASSERT_EQ(bbs.Row(24).substr(0, 11), "John Caller");
  RunExternal(*door, "DOOR");
  EXPECT_EQ(bbs.processes.started.size(), 1u);
  EXPECT_EQ(bbs.dir.Read("EXITINFO.BBS"), exit_info);  // neither written nor read
  EXPECT_EQ(door->session.ExitInfo.Get(exitinfo::StatusPage), StatusLine::kNoStatusLine);
  EXPECT_EQ(bbs.Row(24), std::string(80, ' '));
}

TEST_F(RunExternalTest, ShellHotkeyPutsTheScreenBack) {
  bbs.env.Set("COMSPEC", "/bin/sh");
  Start();
  door->output.Write("Before the shell");
  const std::string row1 = bbs.Row(1);
  bbs.link()->TakeSent();
  bbs.processes.run = [&](const ChildProgram&) {
    ExitInfoRecord changed = ExitInfoOnDisk();
    changed.User().Set(user::Security, uint16_t{77});
    fixture::WriteExitInfo(bbs.dir.path(), changed);
  };
  bbs.console.PressExtended(36);  // Alt-J
  door->keys.KeyWaiting();
  ASSERT_EQ(bbs.processes.started.size(), 1u);
  EXPECT_EQ(bbs.processes.started[0].program, "/bin/sh");
  EXPECT_TRUE(bbs.processes.started[0].arguments.empty());
  EXPECT_EQ(bbs.Row(1), row1);
  // The status line is drawn from the record as the shell left it.
  EXPECT_EQ(bbs.Row(25).substr(0, 15), "Security: 77   ");
  // Prompts 72 and 73 are empty without a .RAL file: the caller is sent no bare line
  // ends that would scroll his screen.
  EXPECT_EQ(bbs.link()->sent(), "");
  // The cursor is back where it was before the shell.
  EXPECT_EQ(door->screen.WhereX(), 17);
  EXPECT_EQ(door->screen.ScreenRow(), 1);
}

}  // namespace
}  // namespace yoxi::testing
