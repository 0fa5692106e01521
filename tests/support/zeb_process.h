// Runs the built zeb (its path in the ZEB_BINARY environment variable) as a BBS would:
// in a node directory, with an environment of its own and the command-line words, the
// caller on a socket pair (--link=socket:N) or on a pipe pair (the door's standard input
// and output), the sysop's console absent or on a pseudo-terminal. The test plays the
// caller (sends bytes, reads what the caller received), the sysop (keys on the console,
// the console's output for a libvterm judge) and the BBS (hangs up, sends signals, waits
// for the exit code).
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/occurrences.h"

namespace yoxi::testing {

class ZebProcess {
 public:
  enum class LinkKind { kSocket, kStdio };
  // kPty: the console on a pseudo-terminal of its own, as a sysop watching from another
  // window (--console=/dev/pts/N); kOwnPty: that pseudo-terminal is the door's
  // controlling terminal, as the window the door was started in (a resize sends the door
  // SIGWINCH).
  enum class ConsoleKind { kNone, kPty, kOwnPty };

  struct Options {
    std::string directory;                   // the current directory of the door
    std::map<std::string, std::string> env;  // the whole environment (nothing inherited)
    std::vector<std::string> args;           // after the link and console options
    LinkKind link = LinkKind::kSocket;
    ConsoleKind console = ConsoleKind::kNone;
    int console_columns = 80;
    int console_rows = 25;
    // Program to run instead of ZEB_BINARY (empty = ZEB_BINARY).
    std::string program;
    // No --link option: the door chooses the link itself (standard input and output, or
    // the socket a DOOR32.SYS names). With a socket link, the door's end of the pair is
    // then on descriptor socket_descriptor, for the drop file to name.
    bool name_link = true;
    int socket_descriptor = 5;
  };

  // Starts the door at once.
  explicit ZebProcess(Options options);
  // Kills the door when it is still running.
  ~ZebProcess();
  ZebProcess(const ZebProcess&) = delete;
  ZebProcess& operator=(const ZebProcess&) = delete;

  // The path of the built zeb, from ZEB_BINARY (empty when unset).
  static std::string Binary();

  // The caller types bytes.
  void Send(std::string_view bytes);
  // Collects what arrives for up to timeout_ms; gives everything the caller received
  // since the start.
  const std::string& Receive(int timeout_ms);
  // Collects until the caller has received text (true) or timeout_ms passed (false).
  bool WaitForText(std::string_view text, int timeout_ms);
  // Collects until the caller has received text n times in all (true) or timeout_ms
  // passed (false): the n-th prompt of the same words.
  bool WaitForCount(std::string_view text, size_t n, int timeout_ms);
  // Answers each "Press (Enter) to continue:" with Enter until the caller has received
  // " Returning to BBS .. " (true) or timeout_ms passed (false).
  bool PressEnterUntilTheEnd(int timeout_ms);
  const std::string& received() const { return received_; }
  // The caller hangs up: the link is closed on the caller's side.
  void CloseLink();
  // The caller stops sending (the door reads end of file) with the link otherwise kept.
  void CloseLinkToDoor();
  // The caller stops reading (the door's writes fail) with the link otherwise kept;
  // what the door sends from then on is not collected.
  void CloseLinkFromDoor();
  // The door's process id (for reading its processor time from /proc).
  pid_t pid() const { return pid_; }

  // The sysop presses keys on the console pseudo-terminal.
  void SendConsole(std::string_view bytes);
  // The sysop resizes the console's terminal window.
  void ResizeConsole(int columns, int rows);
  // Collects until the console output holds text or timeout_ms passed.
  bool WaitForConsole(std::string_view text, int timeout_ms);
  // Everything the door drew on the console since the start.
  const std::string& console_output() const { return console_; }
  // What the door wrote on standard error.
  const std::string& error_output() const { return stderr_; }

  void Signal(int signal_number);
  // Waits for the door to end: its exit code (128 + n when killed by signal n), or -1
  // when it did not end within timeout_ms (it is then killed).
  int Wait(int timeout_ms = 10000);
  bool running() const { return pid_ > 0; }

 private:
  // Reads whatever the link, the console and standard error hold, waiting up to
  // timeout_ms for the first of them.
  void Pump(int timeout_ms);
  bool ReapIfEnded();

  pid_t pid_ = -1;
  int exit_code_ = -1;
  int link_write_ = -1;  // the caller's side: bytes to the door
  int link_read_ = -1;   // the caller's side: bytes from the door (same as write for a socket)
  int pty_master_ = -1;
  // The console's slave side, held open by the test so that the master does not hang up
  // when the door's start-up closes its first descriptor of it (kOwnPty).
  int pty_slave_ = -1;
  int stderr_read_ = -1;
  std::string received_;
  std::string console_;
  std::string stderr_;
};

}  // namespace yoxi::testing
