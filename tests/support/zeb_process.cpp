/*
 * Starts a child program with its link, console and standard error wired to descriptors held here,
 * then plays the other side of each. The constructor makes the descriptors, builds the argument
 * and environment lists, forks and executes. After that, Pump moves what the child wrote into
 * received_, console_ and stderr_, and it runs only inside the receiving and waiting calls, as
 * there is no reader thread. A descriptor of -1 means closed, and a socket link has one descriptor
 * in both link_read_ and link_write_. pid_ is positive from the fork until the child is reaped.
 */
#include "tests/support/zeb_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace yoxi::testing {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Resetting fd to -1 makes a second call harmless and tells the other methods that this channel is
// closed.
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

void SetCloseOnExec(int fd) { fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC); }

// Appends what fd has now; closes it at the end of the file or on an error.
void ReadAvailable(int& fd, std::string& into) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<size_t>(n));
      // A short read means nothing more is waiting for now. A full buffer may have more behind it,
      // and the extra read cannot hang because the constructor made these descriptors
      // non-blocking.
      if (static_cast<size_t>(n) < sizeof buffer) return;
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    CloseFd(fd);  // end of file, or EIO once the pseudo-terminal's last user is gone
    return;
  }
}

// Never gives a negative number, which poll would take as waiting without limit. Less than a whole
// millisecond left counts as 0.
int MillisecondsLeft(SteadyClock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

std::string ZebProcess::Binary() {
  const char* path = getenv("ZEB_BINARY");
  return path == nullptr ? std::string() : std::string(path);
}

ZebProcess::ZebProcess(Options options) {
  const std::string program = options.program.empty() ? Binary() : options.program;
  if (program.empty()) throw std::runtime_error("ZEB_BINARY is not set");

  std::vector<std::string> args{program};
  int child_stdin = -1;
  int child_stdout = -1;
  int child_link = -1;
  if (options.link == LinkKind::kSocket) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) throw std::runtime_error("socketpair");
    link_write_ = link_read_ = pair[0];
    child_link = pair[1];
    // If the door inherited the caller's end, it would keep its own peer open and never read end
    // of file after CloseLink.
    SetCloseOnExec(pair[0]);
    if (options.name_link) args.push_back("--link=socket:" + std::to_string(child_link));
    child_stdin = open("/dev/null", O_RDONLY | O_CLOEXEC);
    child_stdout = open("/dev/null", O_WRONLY | O_CLOEXEC);
  } else {
    int to_door[2];
    int from_door[2];
    if (pipe2(to_door, O_CLOEXEC) != 0 || pipe2(from_door, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe");
    child_stdin = to_door[0];
    link_write_ = to_door[1];
    link_read_ = from_door[0];
    child_stdout = from_door[1];
    if (options.name_link) args.push_back("--link=stdio");
  }

  std::string slave_name;
  if (options.console != ConsoleKind::kNone) {
    pty_master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (pty_master_ < 0 || grantpt(pty_master_) != 0 || unlockpt(pty_master_) != 0)
      throw std::runtime_error("pseudo-terminal");
    slave_name = ptsname(pty_master_);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(options.console_columns);
    size.ws_row = static_cast<unsigned short>(options.console_rows);
    ioctl(pty_master_, TIOCSWINSZ, &size);
    if (options.console == ConsoleKind::kOwnPty)
      pty_slave_ = open(slave_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    args.push_back("--console=" + slave_name);
  } else {
    args.push_back("--console=none");
  }
  for (const std::string& a : options.args) args.push_back(a);

  int error_pipe[2];
  if (pipe2(error_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  stderr_read_ = error_pipe[0];

  // Everything exec needs is prepared before the fork.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_texts;
  for (const auto& [name, value] : options.env) env_texts.push_back(name + "=" + value);
  std::vector<char*> envp;
  // The pointers go into the strings of env_texts, so that vector must be complete first: growing
  // it could move the strings. The same holds for args and argv.
  for (std::string& e : env_texts) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string directory = options.directory;
  const int socket_target = options.name_link ? -1 : options.socket_descriptor;
  const char* controlling = options.console == ConsoleKind::kOwnPty ? slave_name.c_str() : nullptr;

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    setsid();  // no controlling terminal: the door must not find the test's terminal
    if (controlling != nullptr) {
      const int terminal = open(controlling, O_RDWR);
      // Only a session leader without a controlling terminal can take one, so this relies on
      // setsid above. The exit codes 125, 126 and 127 tell a failed terminal, directory and exec
      // apart in Wait.
      if (terminal < 0 || ioctl(terminal, TIOCSCTTY, 0) != 0) _exit(125);
      close(terminal);
    }
    if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
    // The copies made by dup2 do not carry close-on-exec, so 0, 1 and 2 survive execve while the
    // originals close.
    dup2(child_stdin, 0);
    dup2(child_stdout, 1);
    dup2(error_pipe[1], 2);
    // With the link on 7 and a target of 5, the socket is copied to 5 and 7 is closed. When both
    // are equal this must be skipped, as the close would drop the link itself.
    if (child_link >= 0 && socket_target >= 0 && child_link != socket_target) {
      dup2(child_link, socket_target);
      close(child_link);
      child_link = socket_target;
    }
    if (child_link >= 0) fcntl(child_link, F_SETFD, 0);  // inherited by the door
    // An ignored signal stays ignored across execve, and the parent ignores SIGPIPE once it has
    // started a first door, so a later one needs the default restored.
    signal(SIGPIPE, SIG_DFL);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // The parent must let go of the child's ends: while it held a writing end itself, the reading
  // ends would never come to end of file.
  CloseFd(child_stdin);
  CloseFd(child_stdout);
  CloseFd(child_link);
  close(error_pipe[1]);
  for (int fd : {link_read_, pty_master_, stderr_read_})
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  signal(SIGPIPE, SIG_IGN);  // a door that is gone must not kill the test
}

ZebProcess::~ZebProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  // On a socket link both members name one descriptor, which must be closed only once; link_read_
  // is then reset by hand.
  if (link_read_ != link_write_) CloseFd(link_read_);
  CloseFd(link_write_);
  link_read_ = -1;
  CloseFd(pty_master_);
  CloseFd(pty_slave_);
  CloseFd(stderr_read_);
}

void ZebProcess::Send(std::string_view bytes) {
  while (!bytes.empty() && link_write_ >= 0) {
    const ssize_t n = write(link_write_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the door is gone
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void ZebProcess::Pump(int timeout_ms) {
  pollfd fds[3];
  int* owners[3];
  std::string* sinks[3];
  nfds_t count = 0;
  auto add = [&](int& fd, std::string& sink) {
    if (fd < 0) return;
    fds[count] = {fd, POLLIN, 0};
    // The address of the member is kept, not its value, so that ReadAvailable can set the member
    // to -1 when the channel ends.
    owners[count] = &fd;
    sinks[count] = &sink;
    ++count;
  };
  add(link_read_, received_);
  add(pty_master_, console_);
  add(stderr_read_, stderr_);
  if (count == 0) {
    // With nothing left to poll the time is slept away, so callers that loop until a deadline do
    // not spin.
    if (timeout_ms > 0) usleep(static_cast<useconds_t>(timeout_ms) * 1000);
    return;
  }
  if (poll(fds, count, timeout_ms) <= 0) return;
  for (nfds_t i = 0; i < count; ++i) {
    // Any event counts, not only POLLIN: a hang-up or error has to reach ReadAvailable too, which
    // then closes the descriptor.
    if (fds[i].revents == 0) continue;
    // Has to be worked out before the read, which may set link_read_ to -1 and so hide that
    // link_write_ was the same descriptor.
    const bool shared = owners[i] == &link_read_ && link_read_ == link_write_;
    ReadAvailable(*owners[i], *sinks[i]);
    if (shared && link_read_ < 0) link_write_ = -1;  // the socket was closed with it
  }
}

const std::string& ZebProcess::Receive(int timeout_ms) {
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeout_ms);
  // The body runs before the test, so a timeout of 0 still collects what is already there.
  do Pump(MillisecondsLeft(deadline));
  while (MillisecondsLeft(deadline) > 0);
  return received_;
}

bool ZebProcess::WaitForText(std::string_view text, int timeout_ms) {
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeout_ms);
  while (received_.find(text) == std::string::npos) {
    if (MillisecondsLeft(deadline) == 0) return false;
    Pump(std::min(MillisecondsLeft(deadline), 50));
    // Nothing more can come over a closed link, so the wait ends early. The text is looked for
    // again because the last read may have brought it together with the end of file.
    if (link_read_ < 0 && received_.find(text) == std::string::npos) return false;
  }
  return true;
}

bool ZebProcess::WaitForCount(std::string_view text, size_t n, int timeout_ms) {
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeout_ms);
  while (Occurrences(received_, text) < n) {
    if (MillisecondsLeft(deadline) == 0) return false;
    Pump(std::min(MillisecondsLeft(deadline), 50));
    if (link_read_ < 0 && Occurrences(received_, text) < n) return false;
  }
  return true;
}

void ZebProcess::CloseLink() {
  if (link_read_ != link_write_) CloseFd(link_read_);
  CloseFd(link_write_);
  link_read_ = -1;
}

void ZebProcess::CloseLinkToDoor() {
  if (link_write_ < 0) return;
  if (link_read_ == link_write_) {
    // Closing the descriptor would end both directions; this ends only the sending one, and
    // link_read_ goes on receiving.
    shutdown(link_write_, SHUT_WR);
  } else {
    CloseFd(link_write_);
  }
}

void ZebProcess::CloseLinkFromDoor() {
  if (link_read_ < 0) return;
  if (link_read_ == link_write_) {
    shutdown(link_read_, SHUT_RD);
    link_read_ = -1;  // the descriptor stays open for sending, as link_write_
  } else {
    CloseFd(link_read_);
  }
}

void ZebProcess::SendConsole(std::string_view bytes) {
  while (!bytes.empty() && pty_master_ >= 0) {
    const ssize_t n = write(pty_master_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void ZebProcess::ResizeConsole(int columns, int rows) {
  if (pty_master_ < 0) return;
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(pty_master_, TIOCSWINSZ, &size);
}

bool ZebProcess::WaitForConsole(std::string_view text, int timeout_ms) {
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeout_ms);
  while (console_.find(text) == std::string::npos) {
    if (MillisecondsLeft(deadline) == 0 || pty_master_ < 0) return false;
    Pump(std::min(MillisecondsLeft(deadline), 50));
  }
  return true;
}

void ZebProcess::Signal(int signal_number) {
  if (pid_ > 0) kill(pid_, signal_number);
}

bool ZebProcess::ReapIfEnded() {
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Keeps Signal and the destructor from signalling a process number the system may have given to
  // another process.
  pid_ = -1;
  // The door is gone: the console's master may see the hang-up now, so that what is left
  // on it is read to its end at once.
  CloseFd(pty_slave_);
  return true;
}

bool ZebProcess::PressEnterUntilTheEnd(int timeout_ms) {
  constexpr std::string_view kPressEnter = "Press (Enter) to continue:";
  constexpr std::string_view kReturning = " Returning to BBS .. ";
  // Counts the prompts already answered. All prompts since the start stay in received_, so only a
  // count above this one, such as 2 after 1, calls for another Enter.
  size_t answered = 0;
  for (int waited = 0; waited < timeout_ms; waited += 20) {
    if (received_.find(kReturning) != std::string::npos) return true;
    const size_t prompts = Occurrences(received_, kPressEnter);
    if (prompts > answered) {
      Send("\r");
      answered = prompts;
    }
    Receive(20);
  }
  return false;
}

int ZebProcess::Wait(int timeout_ms) {
  // A later call gives the stored code again, or -1 if the door was killed for running out of
  // time.
  if (pid_ <= 0) return exit_code_;
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeout_ms);
  while (!ReapIfEnded()) {
    if (MillisecondsLeft(deadline) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
      return -1;
    }
    // Output is drained while waiting, as a door blocked on a full pipe or terminal would never
    // reach its end.
    Pump(std::min(MillisecondsLeft(deadline), 20));
  }
  // What the door wrote just before it ended.
  for (int i = 0; i < 5 && (link_read_ >= 0 || stderr_read_ >= 0 || pty_master_ >= 0); ++i)
    Pump(10);
  return exit_code_;
}

}  // namespace yoxi::testing
