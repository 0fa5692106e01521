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

// A code spelt into a fixed room on the stack: the codes screen control sends are short
// (the longest, a relative AVATAR move across the whole screen, is some 200 bytes), and
// one is put together for every colour change and cursor move the door makes.
class Code {
 public:
  void Put(char c) { bytes_[size_++] = c; }
  void Put(char a, char b) {
    Put(a);
    Put(b);
  }
  void Number(int n) {
    const int digits = Digits(n);
    for (int i = digits - 1; i >= 0; --i, n /= 10)
      bytes_[size_ + static_cast<size_t>(i)] = static_cast<char>('0' + n % 10);
    size_ += static_cast<size_t>(digits);
  }
  bool Contains(char c) const { return Bytes().find(c) != std::string_view::npos; }
  bool Empty() const { return size_ == 0; }
  char Back() const { return bytes_[size_ - 1]; }
  void DropBack() { --size_; }
  std::string_view Bytes() const { return std::string_view(bytes_.data(), size_); }

 private:
  std::array<char, 256> bytes_;
  size_t size_ = 0;
};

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
  std::string_view Bytes() const { return code_.Bytes(); }

 private:
  void Put(char c) { code_.Put(c); }
  void Number(int n) { code_.Number(n); }
  Code code_;
};

// The shortest exact move of the caller's cursor from (cx, cy) to (x, y) by relative
// moves only, for when his rows are not the local ones. While an escape sequence is open
// (in_escape) no return is sent: his terminal would take it as the sequence's end and not
// move.
Code RelativeAnsiMove(int cx, int cy, int x, int y, bool in_escape) {
  Code code;
  if (y != cy) {
    code.Put(kEsc, '[');
    code.Number(std::abs(y - cy));
    code.Put(y < cy ? 'A' : 'B');
  }
  if (x == 1 && x != cx && !in_escape) {
    code.Put('\r');  // the shortest way to column 1
  } else if (x != cx) {
    code.Put(kEsc, '[');
    code.Number(std::abs(x - cx));
    code.Put(x < cx ? 'D' : 'C');
  }
  return code;
}

// AVATAR moves a row or a column at a time; a return reaches column 1 at once.
Code RelativeAvatarMove(int cx, int cy, int x, int y, bool in_escape) {
  Code code;
  const auto steps = [&code](int count, char direction) {
    for (int i = 0; i < count; ++i) code.Put(kAvatarLead, direction);
  };
  steps(std::max(0, cy - y), '\x03');
  steps(std::max(0, y - cy), '\x04');
  if (x < cx && x - 1 < cx - x && !in_escape) {
    code.Put('\r');
    cx = 1;
  }
  steps(std::max(0, cx - x), '\x05');
  steps(std::max(0, x - cx), '\x06');
  return code;
}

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
      Code code;
      code.Put(kAvatarLead, '\x01');
      code.Put(static_cast<char>(CurrentAttr & 0x7F));
      if (CurrentAttr & 0x80) code.Put(kAvatarLead, '\x02');
      Send(code.Bytes());
    } else if (s.RemoteAnsi) {
      const int fg = CurrentAttr & 7, bright = (CurrentAttr >> 3) & 1;
      const int bg = (CurrentAttr >> 4) & 7, blink = (CurrentAttr >> 7) & 1;
      bool fg_changed = fg != (RemoteAttr & 7);
      bool bright_changed = bright != ((RemoteAttr >> 3) & 1);
      bool bg_changed = bg != ((RemoteAttr >> 4) & 7);
      bool blink_changed = blink != ((RemoteAttr >> 7) & 1);
      const uint8_t ansi_fg = kColourOrder[fg], ansi_bg = kColourOrder[bg];
      Code code;
      code.Put(kEsc, '[');
      // SGR cannot turn bright or blink off on every terminal: reset and build again.
      if ((bright_changed && !bright) || (blink_changed && !blink)) {
        code.Put('0', ';');
        fg_changed = ansi_fg != 7;
        bg_changed = ansi_bg != 0;
        bright_changed = bright;
        blink_changed = blink;
      }
      if (bright_changed && bright) code.Put('1', ';');
      if (blink_changed && blink) code.Put('5', ';');
      if (fg_changed) {
        code.Put('3', static_cast<char>('0' + ansi_fg));
        code.Put(';');
      }
      if (bg_changed) {
        code.Put('4', static_cast<char>('0' + ansi_bg));
        code.Put(';');
      }
      if (code.Back() == ';') code.DropBack();
      code.Put('m');
      Send(code.Bytes());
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
      const Code move = RelativeAvatarMove(cx, cy, x, y, InEscape);
      if (move.Contains(kAvatarLead)) InsertMode = false;
      Send(move.Bytes());
      screen.GotoXY(x, y);
      return;
    }
    InsertMode = false;
    Code code;
    code.Put(kAvatarLead);
    if (x == cx && y == cy + 1) {
      code.Put('\x04');
    } else if (x == cx && y == cy - 1) {
      code.Put('\x03');
    } else if (y == cy && x == cx + 1) {
      code.Put('\x06');
    } else if (y == cy && x == cx - 1) {
      code.Put('\x05');
    } else {
      code.Put('\x08', static_cast<char>(y));
      code.Put(static_cast<char>(x));
    }
    Send(code.Bytes());
    screen.GotoXY(x, y);
    return;
  }

  if (s.RemoteAnsi) {
    if (!s.LocalOnly && !shared) {
      Send(RelativeAnsiMove(cx, cy, x, y, InEscape).Bytes());
    } else if (!s.LocalOnly) {
      Send(AnsiMove(cx, cy, x, y).Bytes());
    }
    screen.GotoXY(x, y);
    return;
  }

  // A plain terminal: line ends, then blanks or backspaces. Its cursor cannot go up.
  Code moves;
  int column = cx;
  for (int row = cy; row < y; ++row) {
    moves.Put('\r', '\n');
    column = 1;
  }
  for (int n = column; n < x; ++n) moves.Put(' ');
  for (int n = x; n < column; ++n) moves.Put('\b');
  if (!moves.Empty()) writer_.Write(moves.Bytes());
}

bool ScreenControl::CallerRowsShared() const {
  return screen_.ShortWindowScrolls() == rows_shared_at_;
}

void ScreenControl::ShareRows() { rows_shared_at_ = screen_.ShortWindowScrolls(); }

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
  std::array<char, 255> run;
  if (mode_.RemoteAvatar && count >= 3) {
    run = {'\x19', static_cast<char>(ch), static_cast<char>(count)};
    writer_.Write(std::string_view(run.data(), 3));
  } else if (count > 0) {
    run.fill(static_cast<char>(ch));
    writer_.Write(std::string_view(run.data(), static_cast<size_t>(count)));
  }
}

void ScreenControl::FastWrite(int column, int row, std::string_view text) {
  if (row < 0 || row >= kScreenRows) {
    throw RuntimeFailure(RuntimeFailure::kGeneral,
                         "FastWrite to row " + std::to_string(row) + " of the local screen");
  }
  if (column < 0 || column >= kScreenColumns) return;
  const size_t room = static_cast<size_t>(kScreenColumns - column);
  const size_t count = std::min(text.size(), room);
  // The row is looked up once: the status line writes two whole rows at every page shown.
  Cell* const cells = screen_.video.Row(row) + column;
  const uint8_t attr = CurrentAttr;
  for (size_t i = 0; i < count; ++i) cells[i] = Cell{static_cast<uint8_t>(text[i]), attr};
}

int ScreenControl::WhereX() const { return screen_.WhereX(); }
int ScreenControl::WhereY() const { return screen_.WhereY(); }

}  // namespace yoxi
