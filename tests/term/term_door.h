// A door on the in-process fakes for the terminal tests: started as far as the output
// needs (library started, device installed), a FakeLink as the caller's line, the
// status line off unless asked for, and the caller's terminal mode chosen per test.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "door/door.h"
#include "tests/support/fake_door.h"

namespace yoxi::testing {

using Terminal = CallerTerminal;

inline const char* Name(Terminal t) {
  return t == Terminal::kPlain ? "plain" : t == Terminal::kAnsi ? "ANSI" : "AVATAR";
}

class TermDoor : public FakeHost {
 public:
  explicit TermDoor(Terminal terminal, bool status_line = false) {
    OutputDoor made = MakeOutputDoor(platform(), terminal, status_line);
    door = std::move(made.door);
    link = made.link;
  }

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
  std::string Row(int row) const { return ScreenRow(door->screen.video, row); }
  ScreenControl& control() { return door->control; }
  LocalScreen& screen() { return door->screen; }

  std::unique_ptr<Door> door;
  FakeLink* link = nullptr;
};

}  // namespace yoxi::testing
