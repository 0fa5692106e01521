/*
 * Opens a pseudo-terminal pair and gathers what is written to its slave side on a background
 * thread. Read appends to received_ under mutex_, and Take swaps that buffer out under the same
 * lock once its size has stopped changing. The constructor sets master_ only when both ends are
 * open, so after a failed set-up ok() is false and no thread runs. The destructor joins the reader
 * before it closes the descriptor that thread polls.
 */
#include "tests/support/pty.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace yoxi::testing {

Pty::Pty(int columns, int rows) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return;
  const char* name = nullptr;
  if (grantpt(master) != 0 || unlockpt(master) != 0 || (name = ptsname(master)) == nullptr) {
    close(master);
    return;
  }
  slave_name_ = name;
  slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) {
    close(master);
    return;
  }
  master_ = master;
  Resize(columns, rows);
  reader_ = std::thread([this] { Read(); });
}

Pty::~Pty() {
  stop_ = true;
  if (reader_.joinable()) reader_.join();
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

void Pty::Resize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &size);
}

void Pty::Type(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

std::string Pty::Take(int quiet_ms, int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  // No real size equals this start value, so the first pass counts as a change and the quiet
  // period runs from the call even when nothing arrives.
  size_t seen = static_cast<size_t>(-1);
  auto last_change = Clock::now();
  for (;;) {
    size_t size;
    {
      std::lock_guard lock(mutex_);
      size = received_.size();
    }
    const auto now = Clock::now();
    if (size != seen) {
      seen = size;
      last_change = now;
    } else if (now - last_change >= std::chrono::milliseconds(quiet_ms) || now >= deadline) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::lock_guard lock(mutex_);
  std::string bytes;
  bytes.swap(received_);
  return bytes;
}

termios Pty::Settings() const {
  termios settings{};
  tcgetattr(slave_, &settings);
  return settings;
}

void Pty::Read() {
  char buffer[4096];
  while (!stop_) {
    pollfd p{master_, POLLIN, 0};
    // The 20 ms limit brings the loop back to stop_, so the join in the destructor ends even when
    // no output comes.
    if (poll(&p, 1, 20) <= 0) continue;
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      std::lock_guard lock(mutex_);
      received_.append(buffer, static_cast<size_t>(n));
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
}

}  // namespace yoxi::testing
