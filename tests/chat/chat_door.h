// A started door for the in-process tests of display codes, the line editor and node
// messages: a BBS in a temporary directory (CONFIG.RA, EXITINFO.BBS), the caller on a
// fake link, the sysop on a memory console, the clock standing still. What the caller's
// terminal shows is judged by libvterm, fed with every byte the door sent.
#pragma once

#include <vterm.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "door/door.h"
#include "door/session/door_startup.h"
#include "tests/support/fake_door.h"
#include "tools/bbs_fixture.h"

namespace yoxi::chat_testing {

// The caller's terminal, 80 x 25, as libvterm draws it from the bytes it receives.
class CallerScreen {
 public:
  CallerScreen() : vt_(vterm_new(25, 80)) {
    vterm_set_utf8(vt_, 0);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~CallerScreen() { vterm_free(vt_); }
  CallerScreen(const CallerScreen&) = delete;
  CallerScreen& operator=(const CallerScreen&) = delete;

  void Feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  // Row (1-based) as text; characters up to 255 as their byte, blanks for empty cells.
  std::string Row(int row) const {
    std::string text;
    for (int col = 0; col < 80; ++col) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{row - 1, col}, &cell);
      const uint32_t ch = cell.chars[0];
      text += (ch == 0 || ch > 255) ? ' ' : static_cast<char>(ch);
    }
    return text;
  }
  // All rows, each ended by a line feed.
  std::string Text() const {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += Row(row) + "\n";
    return text;
  }
  // 1-based column and row of the cursor.
  int CursorColumn() const { return Cursor().col + 1; }
  int CursorRow() const { return Cursor().row + 1; }

 private:
  VTermPos Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }
  VTerm* vt_;
  VTermScreen* screen_;
};

// The sysop's console; with answer_enter set, Enter is always waiting once the keys
// pressed are used up (for runs that show any number of messages). With ready set, the
// keys wait until it answers true (until the door has taken in what came before them).
class ChatConsole : public testing::MemoryConsole {
 public:
  bool answer_enter = false;
  std::function<bool()> ready;
  bool KeyWaiting() override {
    if (ready && !ready()) return false;
    return answer_enter || MemoryConsole::KeyWaiting();
  }
  int ReadKey() override {
    if (MemoryConsole::KeyWaiting()) return MemoryConsole::ReadKey();
    return answer_enter ? '\r' : -1;
  }
};

struct ChatDoorOptions {
  bool ansi = true;
  bool avatar = false;
  bool multi_line = true;
  bool hide_sysop = false;
  std::string sysop_name = "Sam Sysop";
  std::string caller_name = "John Caller";
  uint8_t line = 1;
  std::string message_dir;  // relative to the BBS directory; empty = none
  std::string node_dir;     // relative to the BBS directory; empty = the system directory
  LocalTime now{1996, 3, 14, 4, 14, 30};
};

class ChatDoor : public testing::FakeHostWith<ChatConsole> {
 public:
  explicit ChatDoor(const ChatDoorOptions& options = {}) : FakeHostWith(options.now) {
    fixture::ConfigValues config;
    config.system_path = dir.path();
    config.multi_line = options.multi_line;
    config.hide_sysop = options.hide_sysop;
    config.sysop_name = options.sysop_name;
    if (!options.message_dir.empty()) config.message_dir = dir.MakeDir(options.message_dir);
    if (!options.node_dir.empty()) config.node_dir = dir.MakeDir(options.node_dir);
    fixture::WriteConfig(dir.path(), config);
    fixture::ExitInfoValues caller;
    caller.name = options.caller_name;
    caller.ansi = options.ansi;
    caller.avatar = options.avatar;
    caller.status_page = 10;  // no status line: the door has all 25 rows
    exit_info = fixture::MakeExitInfo(caller);
    env.Set("RA", dir.path());
    line_ = options.line;
  }
  ~ChatDoor() { testing::ShutdownQuietly(door.get()); }

  // Writes the drop file (after the test has changed exit_info as it likes) and starts.
  void Start() {
    fixture::WriteExitInfo(dir.path(), exit_info);
    door = std::make_unique<Door>(platform());
    StartDoor(*door);
    door->session.LineNumber = line_;
    Sent();
  }

  testing::FakeLink& link() { return *links.last(); }
  // What the door sent since the last call (and the caller's screen takes it in).
  std::string Sent() {
    door->port.Flush();
    std::string bytes = link().TakeSent();
    screen.Feed(bytes);
    return bytes;
  }
  // The text a write produces on the caller's side.
  std::string SentBy(std::string_view text) {
    Sent();
    door->output.Write(text);
    return Sent();
  }

  ExitInfoRecord exit_info;
  std::unique_ptr<Door> door;
  CallerScreen screen;

 private:
  uint8_t line_ = 1;
};

}  // namespace yoxi::chat_testing
