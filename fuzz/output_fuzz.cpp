// Fuzz target over the whole output pipeline: any bytes written through the door text
// device in each terminal mode (AVATAR step, tick codes, display codes, the caller's
// link, ANSI step on the local screen).
//
// The first byte chooses the terminal (plain, ANSI, AVATAR), the status line (a window
// of 23 rows) and whether tick codes are on; the second the size of the writes the rest
// is cut into. After every write the local screen's window and cursor must be in their
// place and, on an ANSI or AVATAR terminal, the caller's colour must be the local one.
// On an AVATAR terminal the bytes the caller received, drawn as an AVATAR terminal draws
// them (the door's own AVATAR and ANSI steps on a screen of their own), must show the same
// picture.
//
// Built with libFuzzer under clang (-DYOXI_FUZZERS=ON); the replay test runs the corpus
// and the regressions through the same entry with any compiler.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "door/door.h"
#include "door/term/avatar_terminal.h"
#include "fuzz/fuzz_bbs.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/link.h"
#include "platform/platform.h"
#include "tests/support/fake_host.h"

namespace {

using yoxi::Door;

// The sysop keeps pressing Enter: a display code that waits for a key goes on at once.
class EnterConsole : public yoxi::fuzzing::UnseenConsole {
 public:
  bool KeyWaiting() override { return true; }
  int ReadKey() override { return '\r'; }
};

// The caller's line: what the door flushes goes straight to the caller's terminal (when
// there is one to judge it) instead of being kept. The line is this target's plumbing,
// called at every send and every look at the carrier: its own branches are kept out of the
// coverage that steers the fuzzer (they tell it nothing about the door) and out of its
// cost, and so are the checks of its dynamic type (the door calls it only through its
// interface), by YOXI_FUZZ_PLUMBING of fuzz/memory_files.h. The door's code is instrumented
// as before.
class CallerLink : public yoxi::Link {
 public:
  explicit CallerLink(yoxi::AvatarTerminal* terminal) : terminal_(terminal) {}
  YOXI_FUZZ_PLUMBING void Send(std::string_view bytes) override {
    if (carrier_) pending_ += bytes;
  }
  YOXI_FUZZ_PLUMBING void Flush() override {
    if (terminal_ != nullptr) terminal_->Receive(pending_);
    pending_.clear();
  }
  bool CharWaiting() override { return false; }
  int ReceiveChar() override { return -1; }
  YOXI_FUZZ_PLUMBING bool Carrier() override { return carrier_; }
  bool TransmitEmpty() override { return pending_.empty(); }
  void Drain() override { Flush(); }
  void Purge() override { pending_.clear(); }
  void Break(bool) override {}
  void SetDtr(bool on) override {
    if (!on) carrier_ = false;
  }
  void Close() override {}
  int PollDescriptor() const override { return -1; }

 private:
  yoxi::AvatarTerminal* terminal_;
  std::string pending_;
  bool carrier_ = true;
};

// The host of the door: made once for the whole process, as its parts hold nothing from one
// run to the next that the door could see (the clock is set back and the files are
// cleared at each run's start; the console only counts what it is shown). No temporary
// directory for each input keeps the fuzzer fast, and with an empty file system in memory
// display codes find no files.
struct OutputHost {
  yoxi::FakeClock clock;
  yoxi::testing::ClockWaiter waiter{clock};
  yoxi::MapEnvironment env;
  yoxi::fuzzing::MemoryFiles files{"/no-such-bbs-directory"};
  EnterConsole console;
  const yoxi::Platform platform{&clock, &env, &files, &console, nullptr, &waiter};
};

YOXI_FUZZ_PLUMBING OutputHost& Host() {
  static OutputHost host;
  return host;
}

bool StatusLine(uint8_t mode) { return (mode & 0x08) != 0; }

// A door started as far as its output needs (the library started, the text device
// installed, no BBS files read), in room kept for it across the runs: made anew for each
// input and ended with it, without an allocation of its own each time. Plumbing, as the
// caller's line is: its steps tell the fuzzer nothing about the door (and kept out of line,
// where the run's own code would take them into its coverage).
class FuzzDoor {
 public:
  [[gnu::noinline]] YOXI_FUZZ_PLUMBING FuzzDoor(uint8_t mode, yoxi::AvatarTerminal* caller) {
    OutputHost& host = Host();
    host.clock.Set(yoxi::LocalTime{});
    host.files.Clear();
    Door& door = Room().emplace(host.platform);
    yoxi::DoorSession& s = door.session;
    s.RemoteAnsi = mode % 3 == 1;
    s.RemoteAvatar = mode % 3 == 2;
    s.LibraryStarted = true;
    s.DeviceInstalled = true;
    s.ExitInfo.Set(yoxi::exitinfo::StatusPage,
                   StatusLine(mode) ? 1 : yoxi::StatusLine::kNoStatusLine);
    if (StatusLine(mode)) door.screen.SetWindow(1, yoxi::kScreenRows - 2);
    door.port.AttachLink(std::make_unique<CallerLink>(caller));
    s.TickCodesEnabled = (mode & 0x10) == 0;
    s.ExitInfo.Set(yoxi::exitinfo::MinutesLeft, 600);
  }
  FuzzDoor(const FuzzDoor&) = delete;
  FuzzDoor& operator=(const FuzzDoor&) = delete;
  // The door and any file it made end with the run, so that what they took is given back
  // within it.
  [[gnu::noinline]] YOXI_FUZZ_PLUMBING ~FuzzDoor() {
    Room().reset();
    Host().files.Clear();
  }
  YOXI_FUZZ_PLUMBING Door& door() { return *Room(); }

 private:
  YOXI_FUZZ_PLUMBING static std::optional<Door>& Room() {
    static std::optional<Door> room;
    return room;
  }
};

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "output pipeline: %s\n", what);
  std::abort();
}

void CheckScreen(const yoxi::LocalScreen& screen) {
  Require(screen.WindowTop() >= 1 && screen.WindowBottom() <= yoxi::kScreenRows &&
              screen.WindowTop() <= screen.WindowBottom(),
          "window outside the screen");
  Require(screen.WhereX() >= 1 && screen.WhereX() <= yoxi::kScreenColumns, "cursor column");
  Require(screen.WhereY() >= 1 && screen.WhereY() <= screen.WindowRows(), "cursor row");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t mode = data[0];
  const size_t piece = data[1] % 64 + 1;
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  const bool avatar = mode % 3 == 2;

  // The caller's screen, beside the status line as tall as the door's window.
  std::optional<yoxi::AvatarTerminal> caller;
  if (avatar) {
    caller.emplace(StatusLine(mode) ? yoxi::kScreenRows - 2 : yoxi::kScreenRows);
  }
  FuzzDoor fuzz(mode, caller ? &*caller : nullptr);
  Door& door = fuzz.door();
  try {
    for (size_t at = 0; at < text.size(); at += piece) {
      door.output.Write(std::string_view(text).substr(at, piece));
      CheckScreen(door.screen);
      if (door.session.RemoteAnsi || door.session.RemoteAvatar) {
        Require(door.control.CurrentAttr == door.control.RemoteAttr,
                "the caller's colour differs from the local one");
      }
      if (caller) {
        CheckScreen(caller->screen);
        // The rows of the window: the status line below it is the sysop's alone.
        Require(door.screen.video.SameRows(caller->screen.video, door.screen.WindowBottom()),
                "the caller's screen differs from the local one");
        Require(caller->screen.WhereX() == door.screen.WhereX() &&
                    caller->screen.WhereY() == door.screen.WhereY(),
                "the caller's cursor differs from the local one");
      }
    }
  } catch (const yoxi::DoorExit&) {
    // An orderly stop (a display code that hangs up, the time used up) ends the run.
  } catch (const yoxi::RuntimeFailure&) {
  }
  return 0;
}
