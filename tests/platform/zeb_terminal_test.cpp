// The built door started with a pseudo-terminal as its standard I/O and controlling
// terminal, without --console, as telnetd starts a door (remote call) and as a sysop
// runs it in a terminal (local call): the sysop's status line must show in the local
// call and never reach the remote caller.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "tests/e2e/keys_bbs.h"

namespace yoxi::testing {
namespace {

struct TerminalRun {
  std::string drawn;  // everything the terminal received
  int exit_code = -1;
};

// The sysop at the terminal: given the terminal and all it received so far, types what
// he wants; true once the door's "Press (Enter)" prompts may be answered.
using Sysop = std::function<bool(int terminal, const std::string& drawn)>;

// Runs the door on a new pseudo-terminal, pressing Enter at each "Press (Enter)".
TerminalRun RunOnTerminal(const KeysBbs& bbs, const Sysop& sysop = {}) {
  TerminalRun run;
  std::string program = ZebProcess::Binary();
  std::vector<std::string> args{program, "--link=stdio"};
  std::vector<std::string> env{"RA=" + bbs.sys, "PATH=/usr/bin:/bin", "TERM=xterm"};
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    if (::chdir(bbs.node.c_str()) != 0) ::_exit(120);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(121);
  }
  if (pid < 0) return run;

  size_t prompts_answered = 0;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 50) > 0) {
      char buffer[4096];
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n > 0) run.drawn.append(buffer, static_cast<size_t>(n));
    }
    size_t prompts = 0;
    for (size_t at = run.drawn.find(kPressEnter); at != std::string::npos;
         at = run.drawn.find(kPressEnter, at + 1)) {
      ++prompts;
    }
    if (prompts > prompts_answered && (!sysop || sysop(master, run.drawn))) {
      prompts_answered = prompts;
      (void)!::write(master, "\r", 1);
    }
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
  }
  ::close(master);
  return run;
}

TEST(ZebOnItsTerminal, StatusLineOnlyInALocalCall) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  struct {
    const char* what;
    uint16_t speed;
    bool status_line_shown;
  } cases[] = {
      {"remote call through telnetd's terminal", 2400, false},
      {"local call in the sysop's terminal", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KeysBbs bbs(KeysBbs::Setup{});
    fixture::ExitInfoValues caller;
    caller.speed = c.speed;
    fixture::WriteExitInfo(bbs.node, caller);
    const TerminalRun run = RunOnTerminal(bbs);
    EXPECT_EQ(run.exit_code, 0) << run.drawn;
    EXPECT_NE(run.drawn.find(kPressEnter), std::string::npos) << run.drawn;
    EXPECT_EQ(run.drawn.find("[F9]=Help") != std::string::npos, c.status_line_shown) << run.drawn;
    // Nor did the console's terminal handling (the alternate screen) reach the caller.
    EXPECT_EQ(run.drawn.find("\x1b[?1049") != std::string::npos, c.status_line_shown);
  }
}

TEST(ZebOnItsTerminal, ShiftAltCInALocalCallIsTheBuiltInChat) {
  // The BBS names an external chat program; Shift held with Alt-C passes it by.
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  KeysBbs bbs(KeysBbs::Setup{});
  fixture::ExitInfoValues caller;
  caller.speed = 0;
  fixture::WriteExitInfo(bbs.node, caller);
  const std::string ran = bbs.dir.Path("external-chat-ran");
  const std::string program = bbs.dir.Write("chat.sh", "#!/bin/sh\ntouch " + ran + "\n");
  chmod(program.c_str(), 0755);
  fixture::ConfigValues config;
  config.system_path = bbs.sys;
  config.multi_line = true;
  config.log_name = bbs.sys + "/RA*N.LOG";
  config.paging_start.fill("00:00");
  config.paging_end.fill("23:59");
  config.external_chat = "../chat.sh";  // from the node directory
  fixture::WriteConfig(bbs.sys, config);

  int step = 0;
  const TerminalRun run = RunOnTerminal(bbs, [&step](int terminal, const std::string& drawn) {
    if (step == 0) {
      (void)!::write(terminal,
                     "\x1b"
                     "C",
                     2);  // Shift-Alt-C as the terminal sends it
      step = 1;
    } else if (step == 1 && drawn.find("Sysop breaking in for a chat:") != std::string::npos) {
      (void)!::write(terminal, "\x1b", 1);  // Esc ends the chat
      step = 2;
    }
    return step == 2 && drawn.find("Sysop chat mode ended") != std::string::npos;
  });
  EXPECT_EQ(run.exit_code, 0) << run.drawn;
  EXPECT_NE(run.drawn.find("Sysop chat mode ended"), std::string::npos) << run.drawn;
  EXPECT_FALSE(bbs.dir.Exists("external-chat-ran"));
}

}  // namespace
}  // namespace yoxi::testing
