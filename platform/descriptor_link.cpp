#include "platform/descriptor_link.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/hangup_signals.h"

namespace yoxi {

namespace {

enum class Kind { kStdio, kSocket, kSerial };

constexpr size_t kReadBlock = 4096;
constexpr int kWriteWaitSliceMs = 1000;

class DescriptorLink : public Link {
 public:
  DescriptorLink(Kind kind, int in_fd, int out_fd) : kind_(kind), in_fd_(in_fd), out_fd_(out_fd) {}

  ~DescriptorLink() override {
    RestoreTerminal();
    if (kind_ == Kind::kSerial) ::close(in_fd_);
  }

  // A terminal on the link is put into raw mode; its old settings come back at Close.
  void SetTerminalRaw(bool clear_hangup_on_close) {
    termios now{};
    if (::tcgetattr(in_fd_, &now) != 0) return;
    saved_ = now;
    cfmakeraw(&now);  // keeps the speed as the BBS set it
    now.c_cflag |= CREAD;
    if (clear_hangup_on_close) {
      // The door never hangs up by closing: only lowering DTR does.
      now.c_cflag |= CLOCAL;
      now.c_cflag &= ~HUPCL;
      saved_->c_cflag &= ~HUPCL;
    }
    now.c_cc[VMIN] = 1;
    now.c_cc[VTIME] = 0;
    ::tcsetattr(in_fd_, TCSANOW, &now);
  }

  void DetectModemLines() {
    int lines = 0;
    modem_lines_ = ::ioctl(in_fd_, TIOCMGET, &lines) == 0;
  }

  void Send(std::string_view bytes) override {
    if (carrier_ && !closed_) out_.append(bytes);
  }

  void Flush() override {
    if (out_.empty()) return;
    if (carrier_ && !closed_) WriteAll();
    out_.clear();
  }

  bool CharWaiting() override {
    if (in_pos_ < in_.size()) return true;
    Fill();
    return in_pos_ < in_.size();
  }

  int ReceiveChar() override {
    if (!CharWaiting()) return -1;
    const int c = static_cast<uint8_t>(in_[in_pos_++]);
    if (in_pos_ == in_.size()) {
      in_.clear();
      in_pos_ = 0;
    }
    return c;
  }

  bool Carrier() override {
    if (!carrier_ || closed_) return false;
    if (kind_ == Kind::kSerial && modem_lines_) {
      int lines = 0;
      if (::ioctl(in_fd_, TIOCMGET, &lines) == 0 && !(lines & TIOCM_CD)) return false;
    }
    return true;
  }

  bool TransmitEmpty() override { return out_.empty(); }

  void Drain() override {
    Flush();
    if (kind_ != Kind::kSerial) return;
    // Waits until the device has sent what the kernel holds, or the caller is gone.
    for (;;) {
      int queued = 0;
      if (::ioctl(out_fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) return;
      if (!Carrier() || HangupSignalled()) return;
      ::poll(nullptr, 0, 10);
    }
  }

  void Purge() override {
    out_.clear();
    if (kind_ == Kind::kSerial && !closed_) ::tcflush(out_fd_, TCOFLUSH);
  }

  void Break(bool on) override {
    if (kind_ != Kind::kSerial || closed_) return;
    ::ioctl(out_fd_, on ? TIOCSBRK : TIOCCBRK);
  }

  void SetDtr(bool on) override {
    if (closed_) return;
    if (on) {
      if (kind_ == Kind::kSerial) {
        int dtr = TIOCM_DTR;
        ::ioctl(out_fd_, TIOCMBIS, &dtr);
      }
      return;
    }
    switch (kind_) {
      case Kind::kStdio: {
        // Closed, with /dev/null in their place so that no file the door opens later
        // takes descriptor 0 or 1 and receives what was meant for the caller.
        RestoreTerminal();
        const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null_fd >= 0) {
          ::dup2(null_fd, in_fd_);
          ::dup2(null_fd, out_fd_);
          ::close(null_fd);
        } else {
          ::close(in_fd_);
          ::close(out_fd_);
        }
        break;
      }
      case Kind::kSocket:
        ::shutdown(in_fd_, SHUT_RDWR);
        break;
      case Kind::kSerial: {
        int dtr = TIOCM_DTR;
        ::ioctl(out_fd_, TIOCMBIC, &dtr);
        break;
      }
    }
    Drop();
  }

  void Close() override {
    if (closed_) return;
    Flush();
    RestoreTerminal();
    closed_ = true;
  }

  int PollDescriptor() const override { return carrier_ && !closed_ ? in_fd_ : -1; }
  bool HoldsReceivedBytes() override { return in_pos_ < in_.size(); }
  // DCD drops without a byte or an error on the descriptor (CLOCAL is set, so no hang-up
  // comes with it): only a look tells.
  bool CarrierNeedsLooks() const override {
    return kind_ == Kind::kSerial && modem_lines_ && carrier_ && !closed_;
  }

 private:
  void Drop() {
    carrier_ = false;
    out_.clear();
  }

  void RestoreTerminal() {
    if (saved_) ::tcsetattr(in_fd_, TCSANOW, &*saved_);
    saved_.reset();
  }

  ssize_t WriteOnce(const char* data, size_t size) {
    if (kind_ == Kind::kSocket) return ::send(out_fd_, data, size, MSG_NOSIGNAL);
    return ::write(out_fd_, data, size);
  }

  // Everything queued, with as few write calls as the kernel takes it in.
  void WriteAll() {
    size_t done = 0;
    while (done < out_.size()) {
      const ssize_t put = WriteOnce(out_.data() + done, out_.size() - done);
      if (put > 0) {
        done += static_cast<size_t>(put);
        continue;
      }
      if (put < 0 && errno == EINTR) {
        if (HangupSignalled()) return Drop();
        continue;
      }
      if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!WaitForRoom()) return Drop();
        continue;
      }
      return Drop();  // the caller is gone
    }
  }

  // Waits until the descriptor takes more bytes; false when the caller is gone. The wait
  // goes in slices: a modem's DCD and a hang-up signal that came between the look and
  // the poll are seen within one.
  bool WaitForRoom() {
    for (;;) {
      if (!Carrier() || HangupSignalled()) return false;
      pollfd p{out_fd_, POLLOUT, 0};
      const int ready = ::poll(&p, 1, kWriteWaitSliceMs);
      if (ready < 0) {
        if (errno == EINTR && !HangupSignalled()) continue;
        return false;
      }
      if (ready > 0) {
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
        if (p.revents & POLLOUT) return true;
      }
    }
  }

  void Fill() {
    if (!carrier_ || closed_) return;
    if (kind_ != Kind::kSerial) {
      // Standard input may be a blocking descriptor shared with others: look first.
      pollfd p{in_fd_, POLLIN, 0};
      if (::poll(&p, 1, 0) <= 0 || p.revents == 0) return;
    }
    char buffer[kReadBlock];
    const ssize_t got = ::read(in_fd_, buffer, sizeof buffer);
    if (got > 0) {
      in_.append(buffer, static_cast<size_t>(got));
    } else if (got == 0) {
      Drop();  // end of input: the caller is gone
    } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      Drop();  // a hung-up terminal reads as an I/O error
    }
  }

  Kind kind_;
  int in_fd_;
  int out_fd_;
  std::string out_;
  std::string in_;
  size_t in_pos_ = 0;
  bool carrier_ = true;
  bool closed_ = false;
  bool modem_lines_ = false;
  std::optional<termios> saved_;
};

bool ValidDescriptor(int fd) { return ::fcntl(fd, F_GETFD) >= 0; }

}  // namespace

void IgnoreBrokenPipes() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
}

std::unique_ptr<Link> OpenStdioLink(std::string* error) {
  if (!ValidDescriptor(STDIN_FILENO) || !ValidDescriptor(STDOUT_FILENO)) {
    if (error)
      *error = std::string("standard input or output is not open (") + std::strerror(EBADF) + ")";
    return nullptr;
  }
  auto link = std::make_unique<DescriptorLink>(Kind::kStdio, STDIN_FILENO, STDOUT_FILENO);
  if (::isatty(STDIN_FILENO)) link->SetTerminalRaw(false);
  return link;
}

std::unique_ptr<Link> OpenSocketLink(int fd, std::string* error) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    if (error) {
      *error = "descriptor " + std::to_string(fd) + " is not open (" +
               std::strerror(fd < 0 ? EBADF : errno) + ")";
    }
    return nullptr;
  }
  if (!S_ISSOCK(st.st_mode)) {
    if (error) {
      const char* kind = S_ISFIFO(st.st_mode)  ? "a pipe"
                         : S_ISREG(st.st_mode) ? "a file"
                         : S_ISCHR(st.st_mode) ? "a character device"
                                               : "open";
      *error = "descriptor " + std::to_string(fd) + " is not a socket (it is " + kind + ")";
    }
    return nullptr;
  }
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  int type = 0;
  socklen_t type_length = sizeof type;
  ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &type_length);
  // A stream socket must be connected; a socket pair's ends have no peer address to
  // give on every system, so only ENOTCONN counts.
  if (type == SOCK_STREAM && ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 &&
      errno == ENOTCONN) {
    if (error) {
      *error =
          "socket " + std::to_string(fd) + " is not connected (" + std::strerror(ENOTCONN) + ")";
    }
    return nullptr;
  }
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);  // child programs of the door do not get the caller
  return std::make_unique<DescriptorLink>(Kind::kSocket, fd, fd);
}

std::unique_ptr<Link> OpenSerialLink(const std::string& device, std::string* error) {
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = "serial line " + device + ": " + std::strerror(errno);
    return nullptr;
  }
  if (!::isatty(fd)) {
    ::close(fd);
    if (error) *error = "serial line " + device + " is not a terminal device";
    return nullptr;
  }
  auto link = std::make_unique<DescriptorLink>(Kind::kSerial, fd, fd);
  link->SetTerminalRaw(true);
  link->DetectModemLines();
  return link;
}

}  // namespace yoxi
