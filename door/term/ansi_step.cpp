// ANSI sequences on the local screen: cursor moves, clears, line insert and delete,
// colours (without sending anything: the caller's terminal got the same sequence).
#include "door/term/ansi_step.h"

#include <algorithm>
#include <cstring>

#include "door/term/local_screen.h"
#include "door/term/screen_control.h"

namespace yoxi {

namespace {

constexpr uint8_t kEsc = 27;

// Foreground bits 0-3 as SetForeground sets them (blink off).
uint8_t WithForeground(uint8_t attr, uint8_t colour) {
  return static_cast<uint8_t>((attr & 0x70) | (colour & 0x0F));
}
uint8_t WithBackground(uint8_t attr, uint8_t colour) {
  return static_cast<uint8_t>((attr & 0x8F) | ((colour & 7) << 4));
}

// Whether a character written in insert mode makes room for itself (the controls that
// only move the cursor do not; ESC starts a sequence).
bool Inserts(uint8_t ch) {
  return ch != 7 && ch != 8 && ch != 9 && ch != 10 && ch != 13 && ch != kEsc;
}

}  // namespace

void AnsiInterpreter::AnsiStep(uint8_t ch) {
  if (ch == kEsc) {
    pen_.InEscape = true;
    return;
  }
  if (!pen_.InEscape) {
    if (pen_.InsertMode && Inserts(ch)) screen_.InsertCell(pen_.CurrentAttr);
    screen_.Put(ch, pen_.CurrentAttr);
    return;
  }
  if (ch == 7) {
    // A bell inside a sequence rings on the caller's terminal and the sequence goes on
    // (the door's own bells are the display codes' business).
    return;
  }
  if (ch == '[') {
    // Each parameter is zeroed when the list reaches it (the first two here: a move reads
    // both, given or not), not all hundred at every sequence.
    parameters_[0] = parameters_[1] = 0;
    count_ = 0;
    overflow_ = false;
    return;
  }
  if ((ch >= 0x20 && ch <= 0x2F) || (ch >= 0x3C && ch <= 0x3F)) {
    // Intermediate bytes and private markers ("?" of ESC [?25h) belong to the sequence;
    // the sequence has no effect here.
    overflow_ = true;
    return;
  }
  if (ch >= '0' && ch <= '9') {
    if (count_ == 0) count_ = 1;
    if (count_ > kMaxParameters) return;  // beyond the 100th: ignored
    uint8_t& p = parameters_[count_ - 1];
    const int digit = ch - '0';
    if (p * 10 + digit > 255) {
      // A number that overflows: the sequence runs on to its final character, as on
      // the caller's terminal, and then has no effect.
      overflow_ = true;
      return;
    }
    p = static_cast<uint8_t>(p * 10 + digit);
    return;
  }
  if (ch == ';') {
    if (count_ == 0) count_ = 1;
    if (count_ <= kMaxParameters) ++count_;
    if (count_ <= kMaxParameters) parameters_[count_ - 1] = 0;
    return;
  }
  pen_.InEscape = false;
  if (overflow_) {
    overflow_ = false;
    return;
  }
  Final(ch);
}

void AnsiInterpreter::Draw(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (pen_.InEscape) {
      AnsiStep(static_cast<uint8_t>(text[i++]));
      continue;
    }
    if (pen_.InsertMode) {
      // Inserted characters up to the end of the row: room is made for all at once.
      size_t n = 0;
      const size_t room = static_cast<size_t>(kScreenColumns - screen_.WhereX() + 1);
      while (n < room && i + n < text.size() && Inserts(static_cast<uint8_t>(text[i + n]))) ++n;
      if (n == 0) {
        AnsiStep(static_cast<uint8_t>(text[i++]));
        continue;
      }
      screen_.InsertCell(pen_.CurrentAttr, static_cast<int>(n));
      screen_.Write(std::string_view(text.data() + i, n), pen_.CurrentAttr);
      i += n;
      continue;
    }
    // The next ESC looked for from where the text stands (the view itself stays in
    // registers: a search through the view's own member is a call that takes its address,
    // which in the checked build gives this function a stack frame at every run).
    const void* const esc = std::memchr(text.data() + i, kEsc, text.size() - i);
    const size_t end = esc != nullptr
                           ? static_cast<size_t>(static_cast<const char*>(esc) - text.data())
                           : text.size();
    screen_.Write(std::string_view(text.data() + i, end - i), pen_.CurrentAttr);
    if (end < text.size()) pen_.InEscape = true;
    i = end + 1;
  }
}

void AnsiInterpreter::Final(uint8_t ch) {
  LocalScreen& screen = screen_;
  Pen& control = pen_;
  const int x = screen.WhereX(), y = screen.WhereY();
  const int first = count_ == 0 ? 1 : parameters_[0];
  switch (ch) {
    case 'A':
      if (first < y) screen.GotoXY(x, y - first);
      return;
    case 'B':
      screen.GotoXY(x, y + first);
      return;
    case 'C':
      screen.GotoXY(x + first, y);
      return;
    case 'D':
      if (first < x) screen.GotoXY(x - first, y);
      return;
    case 'H':
    case 'f': {
      const int row = parameters_[0] == 0 ? 1 : parameters_[0];
      const int column = parameters_[1] == 0 ? 1 : parameters_[1];
      screen.GotoXY(column, row);
      return;
    }
    case 'J':
      if (parameters_[0] == 2) screen.ClearWindow(control.CurrentAttr);
      return;
    case 'K':
      screen.ClearToEol(control.CurrentAttr);
      return;
    case 'L':
    case 'M': {
      if (first == 0) return;  // ESC [0L inserts nothing
      if (ch == 'L') {
        screen.InsertLine(control.CurrentAttr, first);
      } else {
        screen.DeleteLine(control.CurrentAttr, first);
      }
      return;
    }
    case 'm':
      SelectGraphicRendition();
      return;
    case 's':
      saved_column_ = x;
      saved_row_ = y;
      return;
    case 'u':
      screen.GotoXY(saved_column_, saved_row_);
      return;
    default:
      return;
  }
}

void AnsiInterpreter::SelectGraphicRendition() {
  Pen& control = pen_;
  uint8_t attr = control.CurrentAttr;
  const int count = count_ == 0 ? 1 : std::min(count_, kMaxParameters);
  for (int i = 0; i < count; ++i) {
    const uint8_t value = parameters_[i];
    switch (value) {
      case 0:
      case 27:
        attr = WithBackground(WithForeground(attr, 7), 0);
        break;
      case 1:
        attr |= 0x08;
        break;
      case 2:
      case 22:
        attr &= static_cast<uint8_t>(~0x08);
        break;
      case 4:
        attr = WithForeground(attr, 1);
        break;
      case 5:
        attr |= 0x80;
        break;
      case 7:
        attr = WithBackground(WithForeground(attr, 0), 7);
        break;
      case 8:
        attr = WithBackground(WithForeground(attr, 0), 0);
        break;
      case 24:
        attr = WithForeground(attr, 7);
        break;
      case 25:
        attr = WithForeground(attr, control.RemoteAttr & 0x0F);
        break;
      default:
        if (value >= 30 && value <= 37) {
          attr = static_cast<uint8_t>((attr & 0xF8) | kColourOrder[value - 30]);
        } else if (value >= 40 && value <= 47) {
          attr = WithBackground(attr, kColourOrder[value - 40]);
        }
        break;
    }
  }
  control.CurrentAttr = attr;
  control.RemoteAttr = attr;
}

}  // namespace yoxi
