// A pseudo-terminal for tests of the sysop's console: the test holds the master side
// (what a terminal window would show, the keys a sysop types), the code under test opens
// the slave by its name. What arrives on the master is collected by a reader of its own,
// so a large redraw never blocks the writer.
#pragma once

#include <termios.h>

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace yoxi::testing {

class Pty {
 public:
  explicit Pty(int columns = 80, int rows = 25);
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  bool ok() const { return master_ >= 0; }
  // The slave's device name (/dev/pts/N).
  const std::string& slave_name() const { return slave_name_; }
  // The sysop types bytes on the terminal.
  void Type(std::string_view bytes);
  // Waits until output has stopped coming for quiet_ms (at most timeout_ms in all) and
  // gives what arrived since the last call.
  std::string Take(int quiet_ms = 150, int timeout_ms = 3000);
  // The slave's terminal settings as they are now.
  termios Settings() const;
  // Sets the window size, as a sysop resizing the window.
  void Resize(int columns, int rows);

 private:
  void Read();

  int master_ = -1;
  int slave_ = -1;  // kept open so the master never sees a hang-up
  std::string slave_name_;
  std::mutex mutex_;
  std::string received_;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

}  // namespace yoxi::testing
