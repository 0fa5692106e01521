// Tick codes: a back-tick, a code letter, its arguments and a colon. What is not a
// code is passed on as the text it was, so a stray back-tick in a caller's text shows
// as it was typed.
#include "door/term/tick_codes.h"

#include <algorithm>
#include <cstdlib>

#include "door/term/screen_control.h"
#include "door/term/text.h"

namespace yoxi {

namespace {

constexpr char kTick = '`';

bool IsCodeLetter(uint8_t ch) {
  switch (AsciiUpCaseChar(ch)) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'F':
    case 'G':
    case 'H':
    case 'L':
    case 'X':
    case 'Y':
      return true;
    default:
      return false;
  }
}

bool IsArgument(uint8_t ch) {
  return ch == '+' || ch == ',' || ch == '-' || ch == ':' || (ch >= '0' && ch <= '9');
}

bool IsRelative(std::string_view number) {
  return !number.empty() && (number[0] == '+' || number[0] == '-');
}

// A position from a number: relative to the current one with a sign, then held to the
// range a cursor position can take.
int Position(std::string_view number, int current) {
  int64_t value = TextToInt(number);
  if (IsRelative(number)) value += current;
  return static_cast<int>(std::clamp<int64_t>(value, -1000, 1000));
}

std::string_view Unsigned(std::string_view number) {
  while (!number.empty() && (number[0] == '+' || number[0] == '-')) number.remove_prefix(1);
  return number;
}

}  // namespace

bool TickCodes::Takes(uint8_t ch) const {
  return mode_.TickCodesEnabled && (ch == kTick || !buffer_.empty());
}

void TickCodes::Expand(uint8_t ch, std::string& out) {
  if (ch != kTick && !IsCodeLetter(ch) && !IsArgument(ch)) {
    out += buffer_;
    out += static_cast<char>(ch);
    buffer_.clear();
    return;
  }
  if (buffer_.size() >= kCapacity) {
    // A code longer than the buffer cannot be collected whole: it is not a code, and
    // shows as the text it was.
    out += buffer_;
    out += static_cast<char>(ch);
    buffer_.clear();
    return;
  }
  buffer_ += static_cast<char>(ch);
  if (buffer_.size() == 2) {
    if (!IsCodeLetter(ch)) {
      out += (ch == kTick) ? std::string(1, kTick) : buffer_;
      buffer_.clear();
    }
    return;
  }
  if (buffer_.size() > 2 && !IsArgument(ch)) {
    out += buffer_;
    buffer_.clear();
    return;
  }
  if (ch == ':' && buffer_.size() > 2) {
    const std::string code = std::move(buffer_);
    buffer_.clear();
    Execute(AsciiUpCaseChar(static_cast<uint8_t>(code[1])),
            std::string_view(code).substr(2, code.size() - 3));
  }
}

size_t TickCodes::ExpandWhole(std::string_view text) {
  if (!mode_.TickCodesEnabled || !buffer_.empty() || text.size() < 3 || text[0] != kTick ||
      !IsCodeLetter(static_cast<uint8_t>(text[1])))
    return 0;
  // Arguments up to the colon, the whole code within the collector's room.
  for (size_t k = 2; k < text.size() && k < kCapacity; ++k) {
    const auto ch = static_cast<uint8_t>(text[k]);
    if (ch == ':') {
      Execute(AsciiUpCaseChar(static_cast<uint8_t>(text[1])), text.substr(2, k - 2));
      return k + 1;
    }
    if (!IsArgument(ch)) return 0;
  }
  return 0;
}

void TickCodes::Execute(uint8_t letter, std::string_view arguments) {
  ScreenControl& control = control_;
  const TerminalMode& s = mode_;
  const auto low_byte = [](std::string_view number) {
    return static_cast<uint8_t>(TextToInt(number) & 0xFF);
  };
  switch (letter) {
    case 'A':
      if (s.RemoteAnsi || s.RemoteAvatar) control.CurrentAttr = low_byte(arguments);
      control.UpdateColour();
      return;
    case 'B':
      control.SetBackground(low_byte(arguments));
      return;
    case 'F':
      control.SetForeground(low_byte(arguments));
      return;
    case 'H':
      control.HighIntensity();
      return;
    case 'L':
      control.LowIntensity();
      return;
    case 'X': {
      int column = Position(arguments, control.WhereX());
      if (IsRelative(arguments)) column = std::max(column, 1);
      control.MoveCursor(column, control.WhereY());
      return;
    }
    case 'Y': {
      int row = Position(arguments, control.WhereY());
      if (IsRelative(arguments)) row = std::max(row, 1);
      control.MoveCursor(control.WhereX(), row);
      return;
    }
    case 'G':
    case 'D': {
      // Without a comma there are no two numbers: the code does nothing.
      const size_t comma = arguments.find(',');
      if (comma == std::string_view::npos) return;
      const std::string_view first = arguments.substr(0, comma);
      const std::string_view second = arguments.substr(comma + 1);
      if (letter == 'D') {
        control.RepeatChar(low_byte(Unsigned(first)), low_byte(Unsigned(second)));
        return;
      }
      const int column = std::max(Position(first, control.WhereX()), 1);
      const int row = std::max(Position(second, control.WhereY()), 1);
      control.MoveCursor(column, row);
      return;
    }
    default:  // C: centring happens at the start of a write only
      return;
  }
}

bool StartsWithCentring(std::string_view piece) {
  return piece.size() >= 3 && piece[0] == kTick && (piece[1] == 'c' || piece[1] == 'C') &&
         piece[2] == ':';
}

int CentredColumn(std::string_view piece, const PairText& pair_text) {
  // The length of what the piece shows before its first line end.
  int length = 0;
  const auto shown = [&length](std::string_view text) {
    const size_t end = std::min(text.find('\n'), text.find('\r'));
    length += static_cast<int>(std::min(end, text.size()));
    return end == std::string_view::npos;  // whether the line goes on
  };
  for (size_t i = 0; i < piece.size();) {
    const uint8_t ch = static_cast<uint8_t>(piece[i]);
    if (ch == kTick) {
      ++i;
      while (i < piece.size() && piece[i] != ':' &&
             (IsCodeLetter(static_cast<uint8_t>(piece[i])) ||
              IsArgument(static_cast<uint8_t>(piece[i])))) {
        ++i;
      }
      if (i < piece.size() && piece[i] == ':') ++i;
      continue;
    }
    if ((ch == 6 || ch == 11) && i + 1 < piece.size()) {
      if (!shown(pair_text(ch, static_cast<uint8_t>(piece[i + 1])))) break;
      i += 2;
      continue;
    }
    if (ch == '\n' || ch == '\r') break;  // a character of the piece itself
    ++length;
    ++i;
  }
  return length <= kScreenColumns ? 41 - length / 2 : 1;
}

std::string LiteralText(std::string_view text, bool tick_codes_enabled) {
  std::string out;
  for (const char c : text) {
    if (static_cast<uint8_t>(c) < 32) {
      out += '?';
    } else if (c == '`' && tick_codes_enabled) {
      out += "``";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace yoxi
