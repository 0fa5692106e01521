// The sysop's DOS shell on the built zeb: COMSPEC is a small script that records what it
// was given (its arguments, its descriptors, the terminal's mode, the EXITINFO.BBS it
// found), talks to the caller over the inherited link and raises the caller's security.
// The console (a pseudo-terminal read through libvterm) shows the new level at once, and
// a caller who hangs up meanwhile never ends the sysop's shell.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/e2e/chat_bbs.h"
#include "tests/e2e/keys_bbs.h"

namespace yoxi::testing {
namespace {

constexpr int kTimeout = 10000;
constexpr std::string_view kAltJ = "\x1bj";
constexpr size_t kSecurityOffset = 241 + 450;

// The shell's body, after the lines that record what it was given.
std::string ShellScript(const std::string& dir, const std::string& then) {
  return "#!/bin/sh\n"
         "d=" +
         dir +
         "\n"
         "echo $$ > $d/pid\n"
         "echo $# > $d/argc\n"
         "for f in /proc/$$/fd/*; do readlink $f; done > $d/fds\n"
         "stty -a > $d/stty 2>&1\n"
         "cp EXITINFO.BBS $d/seen.bbs\n" +
         then;
}

class DosShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The caller's name is full of shell characters; prompts 72 and 73 have texts.
    fixture::ExitInfoValues caller;
    caller.name = "Jim O'Brien; rm -rf ~";
    caller.time_of_creation = std::string(kUntouched);
    fixture::WriteExitInfo(bbs.node, caller);
    std::map<uint16_t, std::string> prompts = fixture::BuiltInPrompts();
    prompts[72] = "The sysop has gone to DOS, please wait";
    prompts[73] = "The sysop is back";
    fixture::WriteRal(bbs.sys, prompts);
    record = bbs.dir.MakeDir("shell");
  }

  ZebProcess::Options WithShell(const std::string& then) {
    const std::string path = bbs.dir.Write("shell.sh", ShellScript(record, then));
    chmod(path.c_str(), 0755);
    ZebProcess::Options o = bbs.Run(ZebProcess::LinkKind::kSocket, ZebProcess::ConsoleKind::kPty);
    o.env["COMSPEC"] = path;
    return o;
  }
  std::string Recorded(const std::string& name) { return bbs.dir.Read("shell/" + name); }
  bool WaitForRecord(const std::string& name) {
    for (int waited = 0; waited < kTimeout; waited += 20) {
      if (bbs.dir.Exists("shell/" + name)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  KeysBbs bbs{KeysBbs::Setup{}};
  std::string record;
};

TEST_F(DosShellTest, TheSysopsShellChangesTheCallAndTheScreenComesBack) {
  ZebProcess door(WithShell(
      // The caller's link is the one socket among the descriptors.
      "for f in /proc/$$/fd/*; do\n"
      "  case $(readlink $f) in socket:*) echo 'hello from the shell' >&${f##*/};; esac\n"
      "done\n"
      "echo 'the sysop works here'\n"
      "printf '\\143\\000' | dd of=EXITINFO.BBS bs=1 seek=" +
      std::to_string(kSecurityOffset) + " conv=notrunc 2>/dev/null\n"));
  ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();
  door.Receive(200);
  const std::vector<std::string> before = ConsoleRows(door.console_output());

  door.SendConsole(kAltJ);
  ASSERT_TRUE(door.WaitForText("The sysop is back", kTimeout)) << door.received();
  door.Receive(300);

  // No arguments; the terminal, the link and nothing else of the door, in the normal mode.
  EXPECT_EQ(Recorded("argc"), "0\n");
  const std::string fds = Recorded("fds");
  EXPECT_EQ(Occurrences(fds, "/dev/pts/"), 3u) << fds;
  EXPECT_EQ(Occurrences(fds, "socket:"), 1u) << fds;
  EXPECT_EQ(fds.find("EXITINFO"), std::string::npos) << fds;
  EXPECT_EQ(fds.find(".LOG"), std::string::npos) << fds;
  EXPECT_NE(Recorded("stty").find(" icanon"), std::string::npos) << Recorded("stty");
  EXPECT_NE(Recorded("stty").find(" echo "), std::string::npos) << Recorded("stty");
  // The shell found the caller's record as the door had it.
  ExitInfoRecord seen;
  const std::string bytes = Recorded("seen.bbs");
  ASSERT_GE(bytes.size(), kExitInfoSize);
  std::copy_n(bytes.begin(), kExitInfoSize, seen.bytes.begin());
  EXPECT_EQ(seen.User().Get(user::Name), "Jim O'Brien; rm -rf ~");
  EXPECT_NE(seen.Get(exitinfo::TimeOfCreation), kUntouched);

  // The caller was told, and heard the shell; the sysop's console is back as it was,
  // with the new security on the status line.
  const std::string& got = door.received();
  const size_t gone = got.find("The sysop has gone to DOS, please wait");
  ASSERT_NE(gone, std::string::npos) << got;
  EXPECT_LT(gone, got.find("hello from the shell"));
  EXPECT_LT(got.find("hello from the shell"), got.find("The sysop is back"));
  EXPECT_NE(door.console_output().find("the sysop works here"), std::string::npos);
  std::vector<std::string> after;
  for (int waited = 0; waited < kTimeout; waited += 50) {
    door.Receive(50);
    after = ConsoleRows(door.console_output());
    if (after[24].compare(0, 12, "Security: 99") == 0) break;
  }
  EXPECT_EQ(after[24].substr(0, 12), "Security: 99") << after[24];
  EXPECT_EQ(after[23], before[23]);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(after[row], before[row]) << row;
  // The whole console was drawn again: nothing the shell wrote is left on it.
  for (const std::string& row : after)
    EXPECT_EQ(row.find("the sysop works here"), std::string::npos);

  door.Send("\r");
  ASSERT_TRUE(door.WaitForText("- Ombrel", kTimeout)) << door.received();
  door.Receive(300);
  door.Send("\r");
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
  EXPECT_EQ(bbs.ExitInfo().User().Get(user::Security), 99);
}

TEST_F(DosShellTest, AHangupWaitsForTheShellToReturn) {
  ZebProcess door(
      WithShell("while [ ! -e $d/go ]; do sleep 0.05; done\n"
                "echo finished > $d/finished\n"));
  ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();
  door.SendConsole(kAltJ);
  ASSERT_TRUE(WaitForRecord("seen.bbs"));
  door.CloseLink();
  door.Signal(SIGHUP);
  door.Signal(SIGTERM);  // a BBS that says it in both ways
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(door.running());
  EXPECT_FALSE(bbs.dir.Exists("shell/finished"));
  bbs.dir.Write("shell/go", "");
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
  EXPECT_EQ(Recorded("finished"), "finished\n");
  EXPECT_NE(bbs.Log().find("Carrier lost."), std::string::npos) << bbs.Log();
  EXPECT_NE(bbs.ExitInfo().Get(exitinfo::TimeOfCreation), kUntouched);
}

TEST_F(DosShellTest, AShellThatWillNotEndIsEndedWhenTheDoorMust) {
  // A shell that ignores SIGTERM (as an interactive one does) is killed.
  ZebProcess door(WithShell("trap '' TERM\nwhile :; do sleep 0.05; done\n"));
  ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();
  door.SendConsole(kAltJ);
  ASSERT_TRUE(WaitForRecord("seen.bbs"));
  const int shell = std::stoi(Recorded("pid"));
  door.Signal(SIGTERM);  // the caller is gone: acted on once the shell is back
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  door.Signal(SIGTERM);  // said again: the door must end now
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
  EXPECT_NE(kill(shell, 0), 0);
  EXPECT_NE(bbs.Log().find("Carrier lost."), std::string::npos) << bbs.Log();
  EXPECT_NE(bbs.ExitInfo().Get(exitinfo::TimeOfCreation), kUntouched);
}

TEST(ProgramCommandLine, MacrosBecomeLiteralArgumentsOfTheBuiltDoorsProgram) {
  // The BBS's external chat program, run on Alt-C, with every macro on its command line;
  // the caller's name is full of blanks and shell characters.
  ChatBbs bbs(ChatBbs::Setup{});
  fixture::ExitInfoValues caller;
  caller.name = "Jim O'Brien; rm -rf ~";
  caller.minutes_left = 42;
  caller.time_of_creation = std::string(kUntouched);
  ExitInfoRecord record = fixture::MakeExitInfo(caller);
  record.Set(exitinfo::UserRecordNumber, int16_t{-5});
  fixture::WriteExitInfo(bbs.node, record);
  const std::string program =
      bbs.dir.Write("args.sh", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.txt\"\n");
  chmod(program.c_str(), 0755);
  // (CONFIG.RA holds 60 characters: the program by its path from the node directory.)
  bbs.SetExternalChat("../args.sh *N *B *c  *F *L * *X *M **T *R *G x*Hx");
  ZebProcess::Options o = bbs.Run();
  o.env["COMSPEC"] = "/bin/a shell with blanks";
  ZebProcess door(o);
  ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();
  door.SendConsole(
      "\x1b"
      "c");
  for (int waited = 0; waited < kTimeout && !bbs.dir.Exists("args.sh.txt"); waited += 50) {
    door.Receive(50);
  }
  const std::string args = bbs.dir.Read("args.sh.txt");
  const std::string head =
      "1\n2400\n/bin/a shell with blanks\nJim\nO'Brien; rm -rf ~\n*\n*X\n*42\n0\n1\n";
  EXPECT_EQ(args.substr(0, head.size()), head) << args;
  // The link's descriptor, as the program finds it: 3 or above.
  const std::string link = args.substr(std::min(head.size(), args.size()));
  ASSERT_GE(link.size(), 4u) << args;
  EXPECT_EQ(link.front(), 'x');
  EXPECT_GE(std::stoi(link.substr(1)), 3) << link;
  door.CloseLink();
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
}

// A BBS without texts for the words around the shell: the sysop shells out at the page
// prompt on the window's last row and both screens come back exactly as they were.
TEST(DosShellAtPagePromptTest, BothScreensComeBackWhole) {
  KeysBbs bbs{KeysBbs::Setup{.callers = 40}};
  const std::string done = bbs.dir.Path("done");
  const std::string path = bbs.dir.Write("shell.sh", "#!/bin/sh\ntouch " + done + "\n");
  chmod(path.c_str(), 0755);
  ZebProcess::Options o = bbs.Run(ZebProcess::LinkKind::kSocket, ZebProcess::ConsoleKind::kPty);
  o.env["COMSPEC"] = path;
  ZebProcess door(o);
  ASSERT_TRUE(door.WaitForText(kPagePrompt, kTimeout)) << door.received() << door.error_output();
  door.Receive(300);
  const std::vector<std::string> console = ConsoleRows(door.console_output());
  const std::vector<std::string> caller = ConsoleRows(door.received());
  ASSERT_EQ(console[22].substr(0, kPagePrompt.size()), kPagePrompt);

  door.SendConsole(kAltJ);
  for (int waited = 0; waited < kTimeout && !bbs.dir.Exists("done"); waited += 20) door.Receive(20);
  ASSERT_TRUE(bbs.dir.Exists("done"));
  door.Receive(500);
  EXPECT_EQ(ConsoleRows(door.console_output()), console);
  EXPECT_EQ(ConsoleRows(door.received()), caller);

  door.Send("n");
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
}

// The sysop's lock-out key on the built zeb: the BBS's own LockOut display file for the
// caller's terminal when there is one (found whatever its case), the language's notice
// otherwise; both screens show it, and the caller leaves with no access and no time.
TEST(LockOutEndToEnd, TheLockOutFileOrTheNoticeThenTheCallerIsGone) {
  const std::string notice =
      "Sorry, but your access to this system has been suspended by the sysop.";
  const struct {
    const char* what;
    bool files;
    std::string shown;
    std::string not_shown;
  } cases[] = {
      {"the sysop's file", true, "Go away and stay away", notice},
      {"no file", false, notice, "stay away"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KeysBbs bbs{KeysBbs::Setup{}};
    if (c.files) {
      // The ANSI caller gets the .ANS variant, not the plain one.
      bbs.dir.Write("node/LockOut.ans", "\x1b[1;31mGo away and stay away.\x1b[0m\r\n");
      bbs.dir.Write("node/lockout.asc", "The plain variant.\r\n");
    }
    ZebProcess door(bbs.Run(ZebProcess::LinkKind::kSocket, ZebProcess::ConsoleKind::kPty));
    ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();
    door.SendConsole("\x1bl");
    EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();

    const auto shows = [](const std::vector<std::string>& rows, const std::string& text) {
      for (const std::string& row : rows)
        if (row.find(text) != std::string::npos) return true;
      return false;
    };
    const std::vector<std::string> caller = ConsoleRows(door.received());
    const std::vector<std::string> console = ConsoleRows(door.console_output());
    EXPECT_TRUE(shows(caller, c.shown)) << door.received();
    EXPECT_TRUE(shows(console, c.shown)) << door.console_output();
    EXPECT_FALSE(shows(caller, c.not_shown));
    EXPECT_EQ(door.received().find("The plain variant"), std::string::npos);
    EXPECT_NE(bbs.Log().find("User disconnected after lockout message."), std::string::npos)
        << bbs.Log();
    const ExitInfoRecord after = bbs.ExitInfo();
    EXPECT_NE(after.Get(exitinfo::TimeOfCreation), kUntouched);
    EXPECT_EQ(after.User().Get(user::Security), 0);
    EXPECT_EQ(after.Get(exitinfo::MinutesLeft), 0);
  }
}

}  // namespace
}  // namespace yoxi::testing
