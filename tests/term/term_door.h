// A door on the in-process fakes for the terminal tests: started as far as the output
// needs (library started, device installed), a FakeLink as the caller's line, the
// status line off unless asked for, and the caller's terminal mode chosen per test.
#pragma once

#include <memory>
#include <string>

#include "door/door.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"

namespace yoxi::testing {

enum class Terminal { kPlain, kAnsi, kAvatar };

inline const char* Name(Terminal t) {
  return t == Terminal::kPlain ? "plain" : t == Terminal::kAnsi ? "ANSI" : "AVATAR";
}

class TermDoor {
 public:
  explicit TermDoor(Terminal terminal, bool status_line = false)
      : files_(dir.path()), waiter_(clock_) {
    platform_.clock = &clock_;
    platform_.env = &env_;
    platform_.files = &files_;
    platform_.console = &console;
    platform_.links = &links_;
    platform_.waiter = &waiter_;
    door = std::make_unique<Door>(platform_);
    DoorSession& s = door->session;
    s.RemoteAnsi = terminal == Terminal::kAnsi;
    s.RemoteAvatar = terminal == Terminal::kAvatar;
    s.LibraryStarted = true;
    s.DeviceInstalled = true;
    s.ExitInfo.Set(exitinfo::StatusPage, status_line ? 1 : StatusLine::kNoStatusLine);
    s.ExitInfo.Set(exitinfo::MinutesLeft, 60);
    if (status_line) door->screen.SetWindow(1, 23);
    door->port.FossilPort = 0;
    auto fake = std::make_unique<FakeLink>();
    link = fake.get();
    door->port.AttachLink(std::move(fake));
  }

  ~TermDoor() { door.reset(); }

  // What the caller received since the last call.
  std::string Sent() { return link->TakeSent(); }
  // Writes the text and gives what the caller received for it.
  std::string SentBy(std::string_view text) {
    Sent();
    door->output.Write(text);
    return Sent();
  }
  // Puts the cursor somewhere without sending anything.
  void Place(int column, int row) { door->screen.GotoXY(column, row); }
  // Row (1-based) of the local screen as bytes.
  std::string Row(int row) const {
    std::string text;
    for (int c = 0; c < kScreenColumns; ++c)
      text += static_cast<char>(door->screen.video.at(c, row - 1).ch);
    return text;
  }
  ScreenControl& control() { return door->control; }
  LocalScreen& screen() { return door->screen; }

  TempDir dir;
  MemoryConsole console;
  std::unique_ptr<Door> door;
  FakeLink* link = nullptr;

 private:
  DosFileSystem files_;
  MapEnvironment env_;
  FakeClock clock_;
  ClockWaiter waiter_;
  FakeLinkOpener links_;
  Platform platform_;
};

}  // namespace yoxi::testing
