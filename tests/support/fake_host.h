// The host seams for in-process tests: a console in memory with scripted sysop keys, a
// waiter that moves a fake clock on, a link opener that hands out a FakeLink.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "tests/support/failing_file_calls.h"
#include "tests/support/fake_link.h"
#include "tests/support/fake_processes.h"
#include "tests/support/temp_dir.h"

namespace yoxi::testing {

class MemoryConsole : public Console {
 public:
  void Present(const VideoMemory& screen, int column, int row) override {
    shown_ = screen;
    cursor_column_ = column;
    cursor_row_ = row;
    ++presents_;
  }
  bool KeyWaiting() override { return !keys_.empty(); }
  int ReadKey() override {
    if (keys_.empty()) return -1;
    const int c = static_cast<uint8_t>(keys_.front());
    keys_.pop_front();
    return c;
  }
  void Bell() override { ++bells_; }
  void Suspend() override { ++suspends_; }
  void Resume() override { ++resumes_; }
  void Restore() override { restored_ = true; }
  int PollDescriptor() const override { return -1; }
  bool HasKeyboard() const override { return true; }

  // The sysop presses these key bytes (an extended key: "\0" and its scan code).
  void Press(std::string_view keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
  void PressExtended(uint8_t scan) {
    keys_.push_back('\0');
    keys_.push_back(static_cast<char>(scan));
  }
  const VideoMemory& shown() const { return shown_; }
  int bells() const { return bells_; }
  int presents() const { return presents_; }
  bool restored() const { return restored_; }
  int suspends() const { return suspends_; }
  int resumes() const { return resumes_; }

 private:
  std::deque<char> keys_;
  VideoMemory shown_;
  int cursor_column_ = 0;
  int cursor_row_ = 0;
  int bells_ = 0;
  int presents_ = 0;
  int suspends_ = 0;
  int resumes_ = 0;
  bool restored_ = false;
};

// Each wait moves the fake clock on by the time asked for, or, as a poll wakes when a
// byte arrives, only up to the moment a test's scripted line says its next byte comes.
class ClockWaiter : public Waiter {
 public:
  explicit ClockWaiter(FakeClock& clock) : clock_(clock) {}
  void Wait(int max_milliseconds) override {
    int wait = max_milliseconds;
    if (next_byte_) {
      const int next = next_byte_();
      if (next >= 0 && next < wait) wait = next;
    }
    clock_.Advance(wait);
    ++waits_;
  }
  int waits() const { return waits_; }
  // next_byte: the milliseconds from now until the next byte arrives, -1 for none.
  void WakeForBytes(std::function<int()> next_byte) { next_byte_ = std::move(next_byte); }

 private:
  FakeClock& clock_;
  std::function<int()> next_byte_;
  int waits_ = 0;
};

// Hands out one FakeLink (kept by the opener for the test to drive), or fails.
class FakeLinkOpener : public LinkOpener {
 public:
  std::unique_ptr<Link> Open(std::optional<uint8_t> com_port) override {
    opened_port_ = com_port.value_or(0);
    if (fail_) return nullptr;
    auto link = std::make_unique<FakeLink>();
    last_ = link.get();
    return link;
  }
  // A fake host takes no socket from a drop file: its caller is always the fake link.
  std::string OfferSocket(int) override { return ""; }
  // The next Open fails, for the reason given.
  void FailNextOpen(std::string reason = {}) {
    fail_ = true;
    reason_ = std::move(reason);
  }
  std::string Failure() const override { return fail_ ? reason_ : std::string(); }
  FakeLink* last() const { return last_; }
  // The COM port of the last Open (0: none named), -1 before any.
  int opened_port() const { return opened_port_; }

 private:
  bool fail_ = false;
  std::string reason_;
  FakeLink* last_ = nullptr;
  int opened_port_ = -1;
};

// The host an in-process door runs on: a temporary BBS directory with the real file
// system rooted in it, an environment of the test's own, a clock that stands still until
// a wait moves it on, the sysop on a console in memory, a link opener that hands out fake
// links and a process seam that runs nothing.
// SysopConsole is MemoryConsole or a test's own kind of it (one that always answers a
// key, say).
template <class SysopConsole>
class FakeHostWith {
 public:
  explicit FakeHostWith(LocalTime start = {})
      : clock(start), files(dir.path(), {}, &file_calls), waiter(clock) {}
  FakeHostWith(const FakeHostWith&) = delete;
  FakeHostWith& operator=(const FakeHostWith&) = delete;

  Platform platform() {
    return Platform{&clock, &env, &files, &console, &links, &waiter, &processes};
  }

  TempDir dir;
  MapEnvironment env;
  FakeClock clock;
  FailingFileCalls file_calls;  // real until a test makes them fail
  DosFileSystem files;          // DOS names resolve in dir
  SysopConsole console;
  ClockWaiter waiter;
  FakeLinkOpener links;
  FakeProcesses processes;
};

using FakeHost = FakeHostWith<MemoryConsole>;

}  // namespace yoxi::testing
