// AVATAR codes on the local screen. Every code but insert-on (22, 9) ends insert mode;
// moves that would leave the window are ignored; areas are cut to the usable rows and
// the 80 columns, so no code can reach a cell outside the screen.
#include "door/term/avatar_step.h"

#include <algorithm>

#include "door/term/local_screen.h"
#include "door/term/screen_control.h"
#include "platform/avatar_codes.h"

namespace yoxi {

namespace {

uint8_t At(std::string_view s, size_t i) { return static_cast<uint8_t>(s[i]); }

}  // namespace

AvatarResult AvatarInterpreter::AvatarStep(uint8_t ch, std::string& out, AvatarSource source) {
  if (sequence_.empty() && !StartsAvatarCode(ch)) {
    out += static_cast<char>(ch);
    return AvatarResult::kText;
  }
  // A code begun inside a pattern stays the pattern's when the text written after the
  // pattern (or a move screen control writes meanwhile) ends it.
  if (sequence_.empty()) in_pattern_ = false;
  if (source == AvatarSource::kPattern) in_pattern_ = true;
  sequence_ += static_cast<char>(ch);
  if (At(sequence_, 0) == kAvatarLead && sequence_.size() == 2) {
    const uint8_t command = At(sequence_, 1);
    if (!IsAvatarCommand(command)) {
      out += sequence_;
      Clear();
      return AvatarResult::kLiteral;
    }
  }
  if (length_ == 0) length_ = AvatarCodeLength(sequence_);
  if (length_ != 0 && sequence_.size() == length_) {
    // Nothing the code does writes through the door again before it returns; the
    // collector keeps its room for the next code.
    const AvatarResult result = Execute(sequence_, out);
    Clear();
    return result;
  }
  if (sequence_.size() >= kCapacity) Clear();
  return AvatarResult::kHeld;
}

size_t AvatarInterpreter::Collect(std::string_view bytes, AvatarSource source) {
  if (length_ == 0) return 0;
  // The byte after this size completes the code or makes it too long. (Plain comparisons:
  // std::min's references would give this function a stack frame in the checked build.)
  const size_t quiet = (length_ < kCapacity ? length_ : kCapacity) - 1;
  if (sequence_.size() >= quiet) return 0;
  const size_t room = quiet - sequence_.size();
  const size_t taken = bytes.size() < room ? bytes.size() : room;
  if (taken == 0) return 0;
  if (source == AvatarSource::kPattern) in_pattern_ = true;
  sequence_.append(bytes.data(), taken);
  return taken;
}

AvatarResult AvatarInterpreter::Execute(std::string_view code, std::string& out) {
  Pen& control = pen_;
  LocalScreen& screen = screen_;
  // The caller never sees a pattern repeat (22, 25), only the pattern: its insert mode
  // stays as it was, and so does ours.
  const bool pattern = At(code, 0) == kAvatarLead && At(code, 1) == kAvatarRepeat;
  if (!pattern) control.InsertMode = false;

  if (At(code, 0) == kAvatarClear) {
    control.CurrentAttr = 3;
    control.RemoteAttr = 3;
    screen.ClearWindow(3);
    out += "\x16\x01\x03\x0c";
    return AvatarResult::kCarriedOut;
  }
  if (At(code, 0) == kAvatarRepeat) {
    screen.Repeat(At(code, 1), At(code, 2), control.CurrentAttr);
    out += code;
    return AvatarResult::kCarriedOut;
  }

  const int x = screen.WhereX(), y = screen.WhereY();
  // The rows the door may use: the window ends above the status line while it is shown.
  const int usable_rows = screen.WindowBottom();
  switch (At(code, 1)) {
    case 1:
      control.CurrentAttr = control.RemoteAttr = At(code, 2) & 0x7F;
      break;
    case 2:
      control.CurrentAttr = control.RemoteAttr = control.CurrentAttr | 0x80;
      break;
    case 3:
      screen.GotoXY(x, y - 1);
      break;
    case 4:
      screen.GotoXY(x, y + 1);
      break;
    case 5:
      screen.GotoXY(x - 1, y);
      break;
    case 6:
      screen.GotoXY(x + 1, y);
      break;
    case 7:
      screen.ClearToEol(control.CurrentAttr);
      break;
    case 8:
      screen.GotoXY(At(code, 3), At(code, 2));
      break;
    case 9:
      control.InsertMode = true;
      break;
    case 10:
    case 11: {
      const auto bound = [&](size_t i) { return std::max<int>(At(code, i), 1); };
      screen.ScrollArea(bound(3), bound(4), std::min(bound(5), usable_rows), bound(6), At(code, 2),
                        At(code, 1) == 10, control.CurrentAttr);
      break;
    }
    case 12:
    case 13: {
      const bool blanks = At(code, 1) == 12;
      const uint8_t attr = blanks ? At(code, 2) & 0x7F : At(code, 2);
      const uint8_t ch = blanks ? ' ' : At(code, 3);
      const size_t rows = blanks ? 3 : 4;
      control.CurrentAttr = control.RemoteAttr = attr;
      const int last_row = std::min(screen.ScreenRow() + At(code, rows) - 1, usable_rows);
      screen.FillArea(x, screen.ScreenRow(), last_row - screen.ScreenRow() + 1, At(code, rows + 1),
                      Cell{ch, attr});
      break;
    }
    case 14:
      screen.DeleteCell(control.RemoteAttr);
      break;
    case kAvatarRepeat: {
      // The caller is sent the pattern as written, not the code; a pattern cannot
      // repeat patterns of its own.
      if (in_pattern_) return AvatarResult::kHeld;
      // The pattern once: whoever writes it repeats it, without a copy of every repeat
      // (up to 255 of 255 bytes).
      const size_t k = At(code, 2);
      out.append(code.substr(3, k));
      pattern_repeats_ = At(code, 3 + k);
      return AvatarResult::kPattern;
    }
    default:
      break;
  }
  out += code;
  return AvatarResult::kCarriedOut;
}

}  // namespace yoxi
