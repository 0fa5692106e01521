#include "door/chat/split_screen_chat.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "door/door.h"
#include "door/term/text.h"
#include "door/term/tick_codes.h"
#include "platform/pc_keys.h"

namespace yoxi {

namespace {

constexpr int kLineLength = 79;
constexpr int kLastColumn = 78;  // the cursor may go right up to here
constexpr int kMaxLines = 11;
constexpr int kInsertMarkColumn = 75;
constexpr int kFewestRows = 4;       // a bar and a line for each party
constexpr int kMostRows = 23;        // the door's window with the status line on
constexpr uint8_t kBarColour = 112;  // the name bars: black on light grey
constexpr uint8_t kTextColour = 3;   // what both parties type: cyan

// AVATAR/0+ codes.
constexpr const char* kAvatarDeleteChar = "\x16\x0e";
constexpr const char* kAvatarInsertMode = "\x16\x09";

// A pane's line: always kLineLength characters, blanks where nothing is typed.
using Line = std::array<char, kLineLength>;

std::string_view View(const Line& line, size_t from = 0) {
  return std::string_view(line.data(), line.size()).substr(from);
}

std::string_view TrimmedEnd(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// Takes the character at index out of the line; the rest moves up and a blank comes in
// at the end.
void EraseAt(Line& line, size_t index) {
  std::copy(line.begin() + static_cast<std::ptrdiff_t>(index) + 1, line.end(),
            line.begin() + static_cast<std::ptrdiff_t>(index));
  line.back() = ' ';
}

struct Pane {
  int top = 0;  // screen row offsets: the pane's lines are on rows top + 2 ... bottom + 2
  int bottom = 0;
  int column = 0;  // 0-78
  int row = 0;
  bool insert = false;
  std::array<yoxi::Line, kMaxLines> lines;

  int Lines() const { return bottom - top + 1; }
  yoxi::Line& Line() { return lines[static_cast<size_t>(row)]; }
};

class SplitScreenRun {
 public:
  explicit SplitScreenRun(Door& door) : door_(door), out_(door.output) {}
  ChatEnd Run();

 private:
  void Key(Pane& pane, const ChatKey& key);
  void ExtendedKey(Pane& pane, uint8_t code);
  void TypeChar(Pane& pane, uint8_t ch);
  void Backspace(Pane& pane);
  void Scroll(Pane& pane);
  void CursorTo(const Pane& pane);
  // The chat's own cursor moves and colours go straight to both screens: they are no
  // text of the caller's, and they work whether or not tick codes are on.
  void MoveTo(int column, int row) { door_.control.MoveCursor(column, row); }
  void Colour(uint8_t attr);
  void Write(std::string_view text) {
    if (!text.empty()) out_.Write(text);
  }
  // The text and one blank after it, in one write.
  void WriteAndBlank(std::string_view text) {
    std::array<char, kLineLength + 1> shown;
    std::copy(text.begin(), text.end(), shown.begin());
    shown[text.size()] = ' ';
    Write(std::string_view(shown.data(), text.size() + 1));
  }
  bool Avatar() const { return door_.session.RemoteAvatar; }

  Door& door_;
  DoorOutput& out_;
  std::string carry_;
};

ChatEnd SplitScreenRun::Run() {
  DoorSession& s = door_.session;
  const int h = SplitScreenRows(s.User().Get(user::ScreenLength));

  door_.ClearScreen();
  const bool ticks = s.TickCodesEnabled;
  Colour(kBarColour);
  Write(LiteralText(s.Config.Get(config::SysopName), ticks));
  door_.control.ClearToEol();
  MoveTo(1, h / 2 + 1);
  Write(LiteralText(s.User().Get(user::Name), ticks));
  door_.control.ClearToEol();
  Colour(kTextColour);
  MoveTo(1, 2);

  Pane sysop, caller;
  sysop.top = 0;
  sysop.bottom = h / 2 - 2;
  caller.top = h / 2;
  caller.bottom = h - 2;
  for (Pane* pane : {&sysop, &caller}) {
    for (yoxi::Line& line : pane->lines) line.fill(' ');
  }

  for (;;) {
    const ChatKey key = ReadChatKey(door_);
    Key(key.sysop ? sysop : caller, key);
    if (EndsChat(key, true)) {
      door_.ClearScreen();
      return key.code == kChatSwitchKey ? ChatEnd::kSwitchMode : ChatEnd::kOver;
    }
  }
}

void SplitScreenRun::CursorTo(const Pane& pane) {
  MoveTo(pane.column + 1, pane.top + pane.row + 2);
}

void SplitScreenRun::Colour(uint8_t attr) {
  ScreenControl& control = door_.control;
  if (door_.session.RemoteAnsi || door_.session.RemoteAvatar) control.CurrentAttr = attr;
  control.UpdateColour();
}

void SplitScreenRun::Key(Pane& pane, const ChatKey& key) {
  CursorTo(pane);
  if (key.extended) {
    ExtendedKey(pane, key.code);
  } else if (key.code == chat_key::kBell) {
    door_.port.SendChar(
        chat_key::kBell);  // the caller's terminal rings; the sysop's screen does not
  } else if (key.code == chat_key::kEnter) {
    pane.column = 0;
    ++pane.row;
  } else if (key.code == chat_key::kBackspace) {
    Backspace(pane);
  } else if (!IgnoredInFullChat(key.code) && key.code != 0) {
    TypeChar(pane, key.code);
  }
  if (pane.row >= pane.Lines()) Scroll(pane);
  CursorTo(pane);
  if (!carry_.empty()) {
    yoxi::Line& line = pane.Line();
    line.fill(' ');
    std::copy_n(carry_.begin(), std::min(carry_.size(), line.size()), line.begin());
    pane.column = static_cast<int>(carry_.size());
    Write(carry_);
    // The rest of the row is blank now, whatever it showed before.
    door_.control.ClearToEol();
    carry_.clear();
  }
}

void SplitScreenRun::ExtendedKey(Pane& pane, uint8_t code) {
  switch (code) {
    case scan::kHome:
      pane.column = 0;
      break;
    case scan::kUp:
      if (pane.row > 0) --pane.row;
      break;
    case scan::kLeft:
      if (pane.column > 0) --pane.column;
      break;
    case scan::kRight:
      if (pane.column < kLastColumn) ++pane.column;
      break;
    case scan::kEnd:
      pane.column = std::min(static_cast<int>(TrimmedEnd(View(pane.Line())).size()), kLastColumn);
      break;
    case scan::kDown:
      ++pane.row;
      break;
    case scan::kInsert:
      pane.insert = !pane.insert;
      // The mark on the pane's name bar.
      MoveTo(kInsertMarkColumn, pane.top + 1);
      Colour(kBarColour);
      Write(pane.insert ? "I" : " ");
      Colour(kTextColour);
      break;
    case scan::kDelete: {
      yoxi::Line& line = pane.Line();
      EraseAt(line, static_cast<size_t>(pane.column));
      if (Avatar()) {
        Write(kAvatarDeleteChar);
      } else {
        WriteAndBlank(TrimmedEnd(View(line, static_cast<size_t>(pane.column))));
      }
      break;
    }
    default:
      break;
  }
}

void SplitScreenRun::Backspace(Pane& pane) {
  if (pane.column == 0) return;
  yoxi::Line& line = pane.Line();
  const size_t at = static_cast<size_t>(pane.column - 1);
  EraseAt(line, at);
  MoveTo(std::max(door_.control.WhereX() - 1, 1), door_.control.WhereY());
  if (Avatar()) {
    Write(kAvatarDeleteChar);
  } else {
    WriteAndBlank(TrimmedEnd(View(line, at)));
  }
  --pane.column;
}

void SplitScreenRun::TypeChar(Pane& pane, uint8_t ch) {
  yoxi::Line& line = pane.Line();
  const size_t at = static_cast<size_t>(pane.column);
  const char c = static_cast<char>(ch);
  if (pane.insert) {
    // The rest of the line moves right; its last character falls off.
    std::copy_backward(line.begin() + static_cast<std::ptrdiff_t>(at), line.end() - 1, line.end());
    line[at] = c;
    if (Avatar()) {
      const char code[] = {kAvatarInsertMode[0], kAvatarInsertMode[1], c};
      Write(std::string_view(code, sizeof code));
    } else {
      Write(TrimmedEnd(View(line, at)));
    }
  } else {
    line[at] = c;
    CursorTo(pane);
    Write(std::string_view(&c, 1));
  }
  ++pane.column;
  if (pane.column <= kLastColumn) return;

  // The end of the line: the word being typed moves to the next line.
  if (View(line).find(' ') != std::string_view::npos) {
    if (Avatar()) Write(kAvatarDeleteChar);
    std::string rub_outs;
    for (size_t end = line.size(); line[end - 1] != ' '; --end) {
      rub_outs += "\b \b";
      carry_.insert(carry_.begin(), line[end - 1]);
      line[end - 1] = ' ';
    }
    Write(rub_outs);
  }
  ++pane.row;
  pane.column = 0;
}

void SplitScreenRun::Scroll(Pane& pane) {
  const int lines = pane.Lines();
  if (Avatar()) {
    // One line up: the terminal moves the pane's area itself.
    std::rotate(pane.lines.begin(), pane.lines.begin() + 1, pane.lines.begin() + lines);
    pane.lines[static_cast<size_t>(lines - 1)].fill(' ');
    --pane.row;
    std::string code = "\x16\x0a\x01";
    code += static_cast<char>(pane.top + 2);
    code += '\x01';
    code += static_cast<char>(pane.bottom + 2);
    code += static_cast<char>(80);
    Write(code);
    return;
  }
  // Half a pane up, and the pane drawn again.
  const int by = std::max(1, lines / 2);
  std::rotate(pane.lines.begin(), pane.lines.begin() + by, pane.lines.begin() + lines);
  for (int i = lines - by; i < lines; ++i) pane.lines[static_cast<size_t>(i)].fill(' ');
  pane.row -= by;
  for (int r = 0; r < lines; ++r) {
    MoveTo(1, pane.top + r + 2);
    Write(TrimmedEnd(View(pane.lines[static_cast<size_t>(r)])));
    door_.control.ClearToEol();
  }
}

}  // namespace

int SplitScreenRows(int screen_length) {
  // A length of 0 says nothing about the caller's screen: the door's whole window.
  if (screen_length == 0) return kMostRows;
  return std::clamp(screen_length, kFewestRows, kMostRows);
}

ChatEnd SplitScreenChat(Door& door) {
  // The sysop's arrow keys move his cursor here instead of changing the caller's time.
  std::function<void()>& up = door.hotkeys.Actions[scan::kUp];
  std::function<void()>& down = door.hotkeys.Actions[scan::kDown];
  struct ArrowHotkeys {
    std::function<void()>& up;
    std::function<void()>& down;
    std::function<void()> saved_up = std::exchange(up, nullptr);
    std::function<void()> saved_down = std::exchange(down, nullptr);
    ~ArrowHotkeys() {
      up = std::move(saved_up);
      down = std::move(saved_down);
    }
  } arrows{up, down};
  SplitScreenRun run(door);
  return run.Run();
}

}  // namespace yoxi
