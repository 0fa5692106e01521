/*
 * Reports what the host options would lead to, as a pair of texts: a description and, if the
 * start-up would fail, a problem. Each check looks at the link, console or trace file with plain
 * system calls and closes every descriptor it opened itself, while inherited ones (standard input
 * and output, a passed socket) are left open. The checks share no state and can run in any order.
 */
#include "platform/host_check.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/link_opener.h"
#include "platform/tty_console.h"

namespace yoxi {

namespace {

// Reads errno as it stands, so it has to be called before another system call can change it.
std::string Reason() { return std::strerror(errno); }

// What an open descriptor is, or why it is none.
std::string DescriptorKind(int fd, bool* open) {
  struct stat st {};
  *open = ::fstat(fd, &st) == 0;
  // Only a failed fstat clears open; every later return describes a descriptor that is there, even
  // if its kind is not recognised.
  if (!*open) return "not open (" + Reason() + ")";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  if (S_ISFIFO(st.st_mode)) return "a pipe";
  if (S_ISREG(st.st_mode)) return "a file";
  if (S_ISCHR(st.st_mode)) {
    if (::isatty(fd)) {
      const char* name = ::ttyname(fd);
      return std::string("the terminal ") + (name != nullptr ? name : "(no name)");
    }
    return "a character device";
  }
  return "open";
}

// Whether a stream socket has its other end (a socket pair's ends have no peer address
// on every system, so only ENOTCONN counts against it).
bool Connected(int fd) {
  int type = 0;
  socklen_t type_length = sizeof type;
  // A socket that is not a stream, or whose type cannot be read, passes as connected, since having
  // no peer proves nothing about it.
  if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &type_length) != 0 || type != SOCK_STREAM)
    return true;
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  // errno is looked at only when getpeername failed, so an old value cannot count.
  return ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 || errno != ENOTCONN;
}

HostCheck CheckSerial(const std::string& device) {
  HostCheck check{"serial line " + device, ""};
  // O_NONBLOCK keeps the open from waiting for carrier on a modem line, and O_NOCTTY keeps the
  // line from becoming the controlling terminal.
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    check.problem = "serial line " + device + ": " + Reason();
    return check;
  }
  if (!::isatty(fd)) {
    check.problem = "serial line " + device + " is not a terminal device";
  } else {
    int lines = 0;
    // A terminal without modem lines, such as a pseudo-terminal, can fail this call; that changes
    // the description only and is not a problem.
    check.what += ::ioctl(fd, TIOCMGET, &lines) == 0
                      ? std::string(", carrier ") + ((lines & TIOCM_CD) ? "on" : "off")
                      : ", no modem lines (carrier and hang-up follow the other end)";
  }
  ::close(fd);
  return check;
}

}  // namespace

HostCheck CheckCallerLink(const HostOptions& options, std::optional<uint8_t> com_port) {
  const std::string& kind = options.link;
  HostCheck check;
  if (kind == "stdio") {
    bool in_open = false, out_open = false;
    const std::string in = DescriptorKind(STDIN_FILENO, &in_open);
    const std::string out = DescriptorKind(STDOUT_FILENO, &out_open);
    check.what = "standard input (" + in + ") and output (" + out + ")";
    // Both ends are looked at before this test, so what describes the two even when one is closed.
    if (!in_open || !out_open) check.problem = "standard input or output is not open";
  } else if (kind.rfind("socket:", 0) == 0) {
    const std::optional<int> fd = SocketDescriptor(kind);
    if (!fd) {
      check.what = "--link=" + kind;
      check.problem = "--link=" + kind + ": not a descriptor number";
    } else {
      bool open = false;
      const std::string is = DescriptorKind(*fd, &open);
      check.what = "descriptor " + std::to_string(*fd) + ", " + is;
      if (!open) {
        check.problem = "descriptor " + std::to_string(*fd) + " is " + is;
      } else if (is != "a socket") {
        // The test compares with the very text DescriptorKind returns for a socket; rewording it
        // there would make every socket fail here.
        check.problem = "descriptor " + std::to_string(*fd) + " is not a socket (it is " + is + ")";
      } else if (!Connected(*fd)) {
        check.problem =
            "socket " + std::to_string(*fd) + " is not connected (" + std::strerror(ENOTCONN) + ")";
      }
    }
  } else if (kind == "serial" && !com_port) {
    check.what = "--link=serial";
    check.problem = kNoComPortForSerial;
  } else if (kind == "serial" || kind.rfind("serial:", 0) == 0) {
    // Plain "serial" has a COM port here, since the branch above took the case without one, so
    // *com_port may be read. substr(7) drops the prefix: "serial:/dev/ttyS0" checks /dev/ttyS0.
    check = CheckSerial(kind == "serial" ? DefaultSerialDevice(*com_port) : kind.substr(7));
  } else {
    check.what = "--link=" + kind;
    check.problem = "--link=" + kind + ": unknown kind of link";
  }
  // Added whatever the outcome, so a link with a problem is described with these settings too.
  if (options.telnet) check.what += ", telnet";
  check.what += ", character set " + options.charset;
  return check;
}

HostCheck CheckConsole(const HostOptions& options) {
  const std::string& want = options.console;
  if (want == "none") return {"none (no display, no keys)", ""};
  // With no console named, going without one is allowed: each return in this branch leaves problem
  // empty and puts the reason in what.
  if (want.empty()) {
    // Opening /dev/tty fails when the process has no controlling terminal, which is how that case
    // is noticed.
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {"none: the door has no controlling terminal (" + Reason() + ")", ""};
    const char* name = ::ttyname(fd);
    std::string what = std::string("the controlling terminal ") + (name ? name : "/dev/tty");
    ::close(fd);
    const std::string problem = TtyConsoleProblem("");
    if (!problem.empty()) return {"none: " + problem + "; the door runs without one", ""};
    if (options.link == "stdio") what += " (given up when the caller's link is that terminal)";
    return {what, ""};
  }
  const std::string device = want == "tty" ? "/dev/tty" : want;
  HostCheck check{device, ""};
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // Unlike the unnamed case, a console that was asked for and cannot be had is a problem.
    check.problem = "the console " + device + " cannot be opened: " + Reason();
    return check;
  }
  termios settings{};
  if (!::isatty(fd) || ::tcgetattr(fd, &settings) != 0) {
    check.problem = "the console " + device + " cannot be opened: not a terminal";
  }
  ::close(fd);
  return check;
}

HostCheck CheckTrace(const HostOptions& options) {
  const std::string& path = options.trace_file;
  if (path.empty()) return {};
  HostCheck check{path, ""};
  // Without O_CREAT a missing file gives ENOENT instead of being made, and nothing is written to
  // one that exists.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    check.what += " (appended to)";
    return check;
  }
  // errno is still the one from open, as no call came between. Anything but a missing file, such
  // as a refused permission, is reported at once.
  if (errno != ENOENT) {
    check.problem = "trace file " + path + ": " + Reason();
    return check;
  }
  // Not there yet: the door makes it, when its directory lets it.
  const size_t slash = path.rfind('/');
  // "door.log" gives ".", "/door.log" gives "/" and "/var/log/door.log" gives "/var/log".
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash);
  // Making a file takes both write and search permission on its directory. A missing directory
  // also gave ENOENT above and is caught here.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    check.problem = "trace file " + path + ": " + Reason();
  } else {
    check.what += " (made at the start)";
  }
  return check;
}

}  // namespace yoxi
