// Screen control: colour changes are sent only when the caller's terminal lacks the
// colour, as the shortest SGR sequence (ANSI) or one attribute code (AVATAR); cursor
// moves take the shortest of the ANSI forms, one of five AVATAR codes, or blanks, line
// ends and backspaces on a plain terminal.
#include "door/term/screen_control.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "door/term/serial_port.h"
#include "door/term/text.h"
#include "platform/failure.h"

namespace yoxi {

namespace {

constexpr char kEsc = '\x1b';
constexpr char kAvatarLead = '\x16';  // AVATAR command lead-in

int Digits(int n) {
  int digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

// The shortest ANSI move from (cx, cy) to (x, y), all 1 or more, on rows the caller shares:
// ESC [ row ; column H, or where it applies the row alone (column 1), the column alone
// (row 1), ESC [ H (home), or a count up, down, left or right; of two as short the one
// named first. Chosen by length, then put together once.
class AnsiMove {
 public:
  AnsiMove(int cx, int cy, int x, int y) {
    enum { kFull, kRow, kColumn, kHome, kVertical, kHorizontal } form = kFull;
    int best = Digits(y) + Digits(x) + 2;  // after the CSI: row, ";", column, "H"
    const auto offer = [&](decltype(form) candidate, int length) {
      if (length < best) {
        form = candidate;
        best = length;
      }
    };
    if (x == 1) offer(kRow, Digits(y) + 1);
    if (y == 1) offer(kColumn, Digits(x) + 2);
    if (x == 1 && y == 1) offer(kHome, 1);
    if (x == cx) offer(kVertical, Digits(std::abs(y - cy)) + 1);
    if (y == cy) offer(kHorizontal, Digits(std::abs(x - cx)) + 1);
    Put(kEsc);
    Put('[');
    switch (form) {
      case kFull:
        Number(y);
        Put(';');
        Number(x);
        Put('H');
        break;
      case kRow:
        Number(y);
        Put('H');
        break;
      case kColumn:
        Put(';');
        Number(x);
        Put('H');
        break;
      case kHome:
        Put('H');
        break;
      case kVertical:
        Number(std::abs(y - cy));
        Put(y < cy ? 'A' : 'B');
        break;
      case kHorizontal:
        Number(std::abs(x - cx));
        Put(x < cx ? 'D' : 'C');
        break;
    }
  }
  std::string_view Bytes() const { return std::string_view(bytes_.data(), size_); }

 private:
  void Put(char c) { bytes_[size_++] = c; }
  void Number(int n) {
    const int digits = Digits(n);
    for (int i = digits - 1; i >= 0; --i, n /= 10)
      bytes_[size_ + static_cast<size_t>(i)] = static_cast<char>('0' + n % 10);
    size_ += static_cast<size_t>(digits);
  }
  std::array<char, 32> bytes_{};
  size_t size_ = 0;
};

}  // namespace

// What screen control sends reaches the caller at once, like every write.
void ScreenControl::Send(std::string_view bytes) {
  // An ANSI terminal drops a sequence it is reading when a new one starts and ends at the
  // new one's final character; the local ANSI step never sees ours, so it drops the open
  // one here. AVATAR codes leave an open sequence open on both sides.
  if (!bytes.empty() && bytes.front() == kEsc) InEscape = false;
  port_.SendText(bytes);
  port_.Flush();
}

bool ScreenControl::Active() const { return mode_.LibraryStarted && !mode_.RemoteOutputSuspended; }

void ScreenControl::UpdateColour() {
  if (CurrentAttr == RemoteAttr) return;
  const TerminalMode& s = mode_;
  if (!s.LocalOnly) {
    if (s.RemoteAvatar) {
      InsertMode = false;
      std::string code{kAvatarLead, '\x01', static_cast<char>(CurrentAttr & 0x7F)};
      if (CurrentAttr & 0x80) code += "\x16\x02";
      Send(code);
    } else if (s.RemoteAnsi) {
      const int fg = CurrentAttr & 7, bright = (CurrentAttr >> 3) & 1;
      const int bg = (CurrentAttr >> 4) & 7, blink = (CurrentAttr >> 7) & 1;
      bool fg_changed = fg != (RemoteAttr & 7);
      bool bright_changed = bright != ((RemoteAttr >> 3) & 1);
      bool bg_changed = bg != ((RemoteAttr >> 4) & 7);
      bool blink_changed = blink != ((RemoteAttr >> 7) & 1);
      const uint8_t ansi_fg = kColourOrder[fg], ansi_bg = kColourOrder[bg];
      std::string code{kEsc, '['};
      // SGR cannot turn bright or blink off on every terminal: reset and build again.
      if ((bright_changed && !bright) || (blink_changed && !blink)) {
        code += "0;";
        fg_changed = ansi_fg != 7;
        bg_changed = ansi_bg != 0;
        bright_changed = bright;
        blink_changed = blink;
      }
      if (bright_changed && bright) code += "1;";
      if (blink_changed && blink) code += "5;";
      if (fg_changed) code += {'3', static_cast<char>('0' + ansi_fg), ';'};
      if (bg_changed) code += {'4', static_cast<char>('0' + ansi_bg), ';'};
      if (code.back() == ';') code.pop_back();
      code += 'm';
      Send(code);
    }
  }
  if (s.RemoteAnsi || s.RemoteAvatar) RemoteAttr = CurrentAttr;
}

void ScreenControl::SetForeground(uint8_t colour) {
  const uint8_t blink = (colour >= 16 && colour <= 31) ? 0x80 : 0;
  CurrentAttr = static_cast<uint8_t>((CurrentAttr & 0x70) | (colour & 0x0F) | blink);
  if (Active() && (mode_.RemoteAnsi || mode_.RemoteAvatar)) UpdateColour();
}

void ScreenControl::SetBackground(uint8_t colour) {
  CurrentAttr = static_cast<uint8_t>((CurrentAttr & 0x8F) | ((colour & 7) << 4));
  if (Active() && (mode_.RemoteAnsi || mode_.RemoteAvatar)) UpdateColour();
}

void ScreenControl::LowIntensity() {
  CurrentAttr &= static_cast<uint8_t>(~0x08);
  if (Active() && (mode_.RemoteAnsi || mode_.RemoteAvatar)) UpdateColour();
}

void ScreenControl::HighIntensity() {
  CurrentAttr |= 0x08;
  if (Active() && (mode_.RemoteAnsi || mode_.RemoteAvatar)) UpdateColour();
}

void ScreenControl::MoveCursor(int x, int y) {
  LocalScreen& screen = screen_;
  if (!Active()) {
    screen.GotoXY(x, y);
    return;
  }
  x = std::min(x, kScreenColumns);
  y = std::min(y, ScreenRows());
  // A column or row of 0 (or less) is no place on either screen: the local screen
  // would ignore it while the caller's terminal would take it as 1.
  if (x < 1 || y < 1) return;
  const int cx = screen.WhereX(), cy = screen.WhereY();
  if (x == cx && y == cy) return;
  const TerminalMode& s = mode_;
  const bool shared = CallerRowsShared();

  if (s.RemoteAvatar) {
    if (!shared) {
      // A move to column 1 of the same row is a bare return, which leaves the caller's
      // insert mode on: ours follows his terminal.
      const std::string move = RelativeAvatarMove(cx, cy, x, y);
      if (move.find(kAvatarLead) != std::string::npos) InsertMode = false;
      Send(move);
      screen.GotoXY(x, y);
      return;
    }
    InsertMode = false;
    std::string code{kAvatarLead};
    if (x == cx && y == cy + 1) {
      code += '\x04';
    } else if (x == cx && y == cy - 1) {
      code += '\x03';
    } else if (y == cy && x == cx + 1) {
      code += '\x06';
    } else if (y == cy && x == cx - 1) {
      code += '\x05';
    } else {
      code += {'\x08', static_cast<char>(y), static_cast<char>(x)};
    }
    Send(code);
    screen.GotoXY(x, y);
    return;
  }

  if (s.RemoteAnsi) {
    if (!s.LocalOnly && !shared) {
      Send(RelativeAnsiMove(cx, cy, x, y));
    } else if (!s.LocalOnly) {
      Send(AnsiMove(cx, cy, x, y).Bytes());
    }
    screen.GotoXY(x, y);
    return;
  }

  // A plain terminal: line ends, then blanks or backspaces. Its cursor cannot go up.
  std::string moves;
  int column = cx;
  for (int row = cy; row < y; ++row) {
    moves += "\r\n";
    column = 1;
  }
  moves.append(static_cast<size_t>(std::max(0, x - column)), ' ');
  moves.append(static_cast<size_t>(std::max(0, column - x)), '\b');
  if (!moves.empty()) writer_.Write(moves);
}

bool ScreenControl::CallerRowsShared() const {
  return screen_.ShortWindowScrolls() == rows_shared_at_;
}

void ScreenControl::ShareRows() { rows_shared_at_ = screen_.ShortWindowScrolls(); }

std::string ScreenControl::RelativeAnsiMove(int cx, int cy, int x, int y) const {
  const std::string csi{kEsc, '['};
  std::string rows;
  if (y != cy) rows = csi + IntToText(std::abs(y - cy)) + (y < cy ? "A" : "B");
  std::string columns;
  if (x != cx) columns = csi + IntToText(std::abs(x - cx)) + (x < cx ? "D" : "C");
  if (x == 1 && x != cx && !InEscape) columns = "\r";  // the shortest way to column 1
  return rows + columns;
}

std::string ScreenControl::RelativeAvatarMove(int cx, int cy, int x, int y) const {
  // AVATAR moves a row or a column at a time; a return reaches column 1 at once.
  std::string code;
  auto steps = [&code](int count, char direction) {
    for (int i = 0; i < count; ++i) code += {kAvatarLead, direction};
  };
  steps(std::max(0, cy - y), '\x03');
  steps(std::max(0, y - cy), '\x04');
  if (x < cx && x - 1 < cx - x && !InEscape) {
    code += '\r';
    cx = 1;
  }
  steps(std::max(0, cx - x), '\x05');
  steps(std::max(0, x - cx), '\x06');
  return code;
}

void ScreenControl::ClearScreens(bool plain_clears) {
  const TerminalMode& s = mode_;
  if (!Active()) {
    screen_.ClearWindow(CurrentAttr);
    return;
  }
  const bool clears = s.RemoteAnsi || s.RemoteAvatar || plain_clears;
  if (clears) {
    writer_.Write(":\b \b");
    CurrentAttr = 3;
    RemoteAttr = 3;
    screen_.ClearWindow(CurrentAttr);
    ShareRows();
    if (s.RemoteAnsi && !s.RemoteAvatar) {
      Send("\x1b[0;36m\x1b[2J\x1b[H");
    } else {
      InsertMode = false;
      Send("\x16\x01\x03\x0c");
    }
  }
}

void ScreenControl::ClearToEol() {
  const TerminalMode& s = mode_;
  if (!Active()) {
    screen_.ClearToEol(CurrentAttr);
    return;
  }
  if (s.RemoteAvatar) {
    screen_.ClearToEol(CurrentAttr);
    InsertMode = false;
    Send("\x16\x07");
  } else if (s.RemoteAnsi) {
    screen_.ClearToEol(CurrentAttr);
    Send("\x1b[K");
  }
}

void ScreenControl::RepeatChar(uint8_t ch, int count) {
  count = std::clamp(count, 0, 255);
  if (mode_.RemoteAvatar && count >= 3) {
    writer_.Write(std::string{'\x19', static_cast<char>(ch), static_cast<char>(count)});
  } else if (count > 0) {
    writer_.Write(std::string(static_cast<size_t>(count), static_cast<char>(ch)));
  }
}

void ScreenControl::FastWrite(int column, int row, std::string_view text) {
  if (row < 0 || row >= kScreenRows) {
    throw RuntimeFailure(RuntimeFailure::kGeneral,
                         "FastWrite to row " + std::to_string(row) + " of the local screen");
  }
  if (column < 0 || column >= kScreenColumns) return;
  const size_t room = static_cast<size_t>(kScreenColumns - column);
  text = text.substr(0, std::min(text.size(), room));
  for (size_t i = 0; i < text.size(); ++i) {
    screen_.video.at(column + static_cast<int>(i), row) =
        Cell{static_cast<uint8_t>(text[i]), CurrentAttr};
  }
}

int ScreenControl::WhereX() const { return screen_.WhereX(); }
int ScreenControl::WhereY() const { return screen_.WhereY(); }

}  // namespace yoxi
