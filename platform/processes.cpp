#include "platform/processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace yoxi {

namespace {

// The terminal's keys that send a signal to its whole foreground group: while a child
// runs on the sysop's terminal they are meant for the child alone.
constexpr int kChildsSignals[] = {SIGINT, SIGQUIT, SIGTSTP};
// Signals the door may have set to be ignored, which a child would otherwise inherit.
constexpr int kResetInChild[] = {SIGINT, SIGQUIT, SIGTSTP, SIGPIPE, SIGHUP, SIGTERM, SIGTTOU};

constexpr int kWaitSliceMs = 50;  // without a process descriptor: how often to look

std::string Reason(int error) { return std::strerror(error); }

// Marks every descriptor from first on close-on-exec (the door's own stay open until
// the exec). open_max bounds the loop where the kernel has no close_range.
void CloseOnExecFrom(int first, int last, long open_max) {
  if (first > last) return;
#if defined(SYS_close_range) && defined(CLOSE_RANGE_CLOEXEC)
  if (syscall(SYS_close_range, static_cast<unsigned>(first), static_cast<unsigned>(last),
              CLOSE_RANGE_CLOEXEC) == 0) {
    return;
  }
#endif
  const long end = std::min<long>(last, open_max - 1);
  for (long fd = first; fd <= end; ++fd) fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
}

// In the forked child: the descriptors, the signals, then the program. Only calls
// that are safe between fork and exec; on failure the reason goes to the door through
// report_fd and the child ends.
[[noreturn]] void BecomeChild(const ChildProgram& p, char* const argv[], int terminal,
                              int report_fd, long open_max) {
  const auto fail = [report_fd] {
    const int error = errno;
    ssize_t ignored = write(report_fd, &error, sizeof error);
    (void)ignored;
    _exit(127);
  };

  for (const int sig : kResetInChild) signal(sig, SIG_DFL);
  sigset_t all;
  sigemptyset(&all);
  sigprocmask(SIG_SETMASK, &all, nullptr);

  // Copies above every number the child is to find them on, so no placing can
  // overwrite a descriptor still to be placed.
  const int above = std::max(2, p.link_number) + 1;
  const int t = fcntl(terminal, F_DUPFD, above);
  if (t < 0) fail();
  int l = -1;
  if (p.link >= 0 && p.link_number >= 3) {
    l = fcntl(p.link, F_DUPFD, above);
    if (l < 0) fail();
  }
  for (int fd = 0; fd <= 2; ++fd) {
    if (dup2(t, fd) < 0) fail();
  }
  if (l >= 0) {
    if (dup2(l, p.link_number) < 0) fail();
    CloseOnExecFrom(3, p.link_number - 1, open_max);
    CloseOnExecFrom(p.link_number + 1, ~0U >> 1, open_max);
  } else {
    CloseOnExecFrom(3, ~0U >> 1, open_max);
  }

  execvp(argv[0], argv);
  fail();
  _exit(127);  // not reached
}

// A shell with job control makes its own process group the terminal's foreground one and
// gives it back when it exits; one that was killed cannot. The door's group takes the
// door's terminal back then (with SIGTTOU held off: it asks from the background).
void TakeTerminalBack(int terminal) {
  if (terminal < 0 || !isatty(terminal) || tcgetsid(terminal) != getsid(0)) return;
  if (tcgetpgrp(terminal) == getpgrp()) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction saved {};
  sigaction(SIGTTOU, &ignore, &saved);
  tcsetpgrp(terminal, getpgrp());
  sigaction(SIGTTOU, &saved, nullptr);
}

class ForkedChild : public Child {
 public:
  ForkedChild(pid_t pid, int terminal, struct sigaction saved[]) : pid_(pid), terminal_(terminal) {
    std::copy(saved, saved + std::size(kChildsSignals), saved_);
#ifdef SYS_pidfd_open
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd_ >= 0) fcntl(pidfd_, F_SETFD, FD_CLOEXEC);
#endif
  }

  ~ForkedChild() override {
    if (!ended_) Terminate(kDefaultGraceMs);
    TakeTerminalBack(terminal_);
    if (pidfd_ >= 0) close(pidfd_);
    for (size_t i = 0; i < std::size(kChildsSignals); ++i) {
      sigaction(kChildsSignals[i], &saved_[i], nullptr);
    }
  }

  bool WaitEnded(int max_milliseconds) override {
    if (ended_ || Reap(WNOHANG)) return true;
    if (pidfd_ >= 0) {
      pollfd p{pidfd_, POLLIN, 0};
      poll(&p, 1, max_milliseconds);  // a signal ends it early (EINTR)
    } else {
      const int ms = std::min(max_milliseconds, kWaitSliceMs);
      timespec pause{ms / 1000, (ms % 1000) * 1000000L};
      nanosleep(&pause, nullptr);
    }
    return Reap(WNOHANG);
  }

  void Terminate(int grace_milliseconds) override {
    if (ended_ || Reap(WNOHANG)) return;
    kill(pid_, SIGTERM);
    // The grace is counted in waits that may end early on a signal: at worst a little
    // shorter, never a busy loop.
    for (int waited = 0; waited < grace_milliseconds; waited += kWaitSliceMs) {
      if (WaitEnded(kWaitSliceMs)) return;
    }
    kill(pid_, SIGKILL);
    Reap(0);
  }

  static constexpr int kDefaultGraceMs = 3000;

 private:
  // True once the child has ended (and was reaped).
  bool Reap(int options) {
    for (;;) {
      int status = 0;
      const pid_t r = waitpid(pid_, &status, options);
      if (r == pid_) {
        ended_ = true;
        return true;
      }
      if (r < 0 && errno == EINTR && options == 0) continue;
      if (r < 0 && errno == ECHILD) {
        ended_ = true;  // reaped elsewhere: it is gone all the same
        return true;
      }
      return false;
    }
  }

  pid_t pid_;
  int terminal_;  // the door's descriptor of the child's terminal, or -1
  int pidfd_ = -1;
  bool ended_ = false;
  struct sigaction saved_[std::size(kChildsSignals)];
};

}  // namespace

std::unique_ptr<Child> ForkExecProcesses::Start(const ChildProgram& p, std::string* error) {
  const auto fail = [&](const std::string& reason) -> std::unique_ptr<Child> {
    if (error != nullptr) *error = "the program " + p.program + " could not be started: " + reason;
    return nullptr;
  };
  if (p.program.empty()) return fail("no program is named");

  // Everything the child needs is made before the fork.
  std::vector<std::string> words;
  words.reserve(p.arguments.size() + 1);
  words.push_back(p.program);
  words.insert(words.end(), p.arguments.begin(), p.arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  int null_fd = -1;
  int terminal = p.terminal;
  if (terminal < 0) {
    null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null_fd < 0) return fail("/dev/null: " + Reason(errno));
    terminal = null_fd;
  }
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    const int e = errno;
    if (null_fd >= 0) close(null_fd);
    return fail(Reason(e));
  }
  rlimit limit{};
  const long open_max = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                            ? static_cast<long>(std::min<rlim_t>(limit.rlim_cur, 1 << 20))
                            : 1024;

  // The terminal's signal keys are the child's from now on.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction saved[std::size(kChildsSignals)];
  for (size_t i = 0; i < std::size(kChildsSignals); ++i) {
    sigaction(kChildsSignals[i], &ignore, &saved[i]);
  }
  const auto restore_signals = [&] {
    for (size_t i = 0; i < std::size(kChildsSignals); ++i) {
      sigaction(kChildsSignals[i], &saved[i], nullptr);
    }
  };

  const pid_t pid = fork();
  if (pid == 0) BecomeChild(p, argv.data(), terminal, report[1], open_max);
  const int fork_error = errno;
  close(report[1]);
  if (null_fd >= 0) close(null_fd);
  if (pid < 0) {
    close(report[0]);
    restore_signals();
    return fail(Reason(fork_error));
  }

  // The report pipe closes at the exec; an errno in it says why there was none.
  int child_error = 0;
  ssize_t n;
  do {
    n = read(report[0], &child_error, sizeof child_error);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  if (n == static_cast<ssize_t>(sizeof child_error)) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    restore_signals();
    return fail(Reason(child_error));
  }
  return std::make_unique<ForkedChild>(pid, p.terminal, saved);
}

std::string ForkExecProcesses::CurrentDirectory() {
  std::vector<char> buffer(4096);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.data();
    if (errno != ERANGE) return "";
    buffer.resize(buffer.size() * 2);
  }
}

bool ForkExecProcesses::ChangeDirectory(const std::string& directory, std::string* error) {
  if (directory.empty() || chdir(directory.c_str()) == 0) return true;
  if (error != nullptr) *error = "the directory " + directory + ": " + Reason(errno);
  return false;
}

}  // namespace yoxi
