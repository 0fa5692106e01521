// The built door started with a pseudo-terminal as its standard I/O and controlling
// terminal, without --console, as telnetd starts a door (remote call) and as a sysop
// runs it in a terminal (local call): the sysop's status line must show in the local
// call and never reach the remote caller.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "tests/e2e/keys_bbs.h"

namespace yoxi::testing {
namespace {

struct TerminalRun {
  std::string drawn;  // everything the terminal received
  int exit_code = -1;
};

// Runs the door on a new pseudo-terminal, pressing Enter at each "Press (Enter)".
TerminalRun RunOnTerminal(const KeysBbs& bbs) {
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
    if (prompts > prompts_answered) {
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
    EXPECT_EQ(run.drawn.find("[F9]=Help") != std::string::npos, c.status_line_shown)
        << run.drawn;
    // Nor did the console's terminal handling (the alternate screen) reach the caller.
    EXPECT_EQ(run.drawn.find("\x1b[?1049") != std::string::npos, c.status_line_shown);
  }
}

}  // namespace
}  // namespace yoxi::testing
