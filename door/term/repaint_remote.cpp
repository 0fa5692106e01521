// RepaintRemote: the caller's screen drawn again from the local one: runs of equal cells
// become repeats, long runs of blanks cursor moves, each colour change a colour code.
// The moves, colours and repeats are carried out with screen control directly, the
// cells' characters go through the device in runs: the caller gets the bytes the same
// picture written as tick codes would give him, without every code being put together
// and taken apart again character by character, and whether or not tick codes are on.
// A run the device would pass on as it is (the usual case: letters, digits, box
// characters) is sent and drawn at once, without the device looking at it again.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "door/term/display_codes.h"
#include "door/term/door_output.h"
#include "door/term/text.h"
#include "door/term/tick_codes.h"
#include "platform/avatar_codes.h"

namespace yoxi {

namespace {

// Rows 1 to 23 without the last cell of row 23.
constexpr int kRepaintRows = 23;
// About this much is drawn between two idle steps, so the sysop's hotkeys stay live.
constexpr size_t kIdleEvery = 100;

// Whether the device shows the character as it is: it starts no AVATAR code and is no
// display code (a back-tick is looked at on its own).
constexpr bool ShownAsItIs(uint8_t ch) { return !StartsAvatarCode(ch) && !DisplayCodes::Acts(ch); }

// Two cells compared as one word (a checked build then looks once at memory, not twice).
bool SameCell(const Cell& a, const Cell& b) {
  return std::bit_cast<uint16_t>(a) == std::bit_cast<uint16_t>(b);
}

}  // namespace

void DoorOutput::RepaintRemote() {
  ScreenControl& control = door_.control;
  const DoorSession& s = door_.session;
  const int column = control.WhereX(), row = control.WhereY();
  const uint8_t remote_attr = control.RemoteAttr;
  const VideoMemory snapshot = door_.screen.video;

  door_.ClearScreen();

  // Characters of the cells not yet drawn: at most a little over kIdleEvery, and a row
  // of back-ticks written as codes (160) on top. The steps below are inlined where they
  // are used: the counts they share then stay in registers instead of being looked up
  // (and, in a checked build, checked) in memory at every run of cells.
  constexpr size_t kRoom = 2 * kIdleEvery + 2 * kScreenColumns;
  std::array<char, kRoom> text;
  size_t held = 0;
  bool plain = true;        // every character held is shown as it is, or is a back-tick
  bool ticks_held = false;  // a back-tick among them
  const auto hold = [&](size_t count, char ch) __attribute__((always_inline)) {
    if (count == 1) {
      text[held] = ch;
    } else {
      std::fill_n(text.data() + held, count, ch);
    }
    held += count;
    plain = plain && (ch == '`' || ShownAsItIs(static_cast<uint8_t>(ch)));
    ticks_held = ticks_held || ch == '`';
  };
  // With tick codes on each back-tick held must be one of a pair (the code for one
  // back-tick, which shows one): what the caller is shown then, else nothing.
  const auto show_ticks = [this](std::string_view held_text) {
    std::array<char, kRoom> shown;
    size_t count = 0;
    for (size_t i = 0; i < held_text.size(); ++i) {
      if (held_text[i] == '`' && (i + 1 == held_text.size() || held_text[++i] != '`')) {
        return false;
      }
      shown[count++] = held_text[i];
    }
    SendAndDraw(std::string_view(shown.data(), count));
    return true;
  };
  // The held characters go straight to the caller and the local screen when the device
  // would show them as they are: no code open in its steps, and none of its pieces
  // beginning with the centring code.
  const auto draw_plain = [this, &s, &show_ticks](std::string_view held_text, bool ticks) {
    if (!NothingHeld()) return false;
    for (size_t at = 0; at < held_text.size(); at += kPieceSize) {
      if (StartsWithCentring(held_text.substr(at))) return false;
    }
    if (ticks && s.TickCodesEnabled) return show_ticks(held_text);
    SendAndDraw(held_text);
    return true;
  };
  size_t drawn = 0;  // what was drawn since the last idle step
  const auto draw_text = [&]() __attribute__((always_inline)) {
    if (held == 0) return;
    const std::string_view held_text(text.data(), held);
    if (!plain || !draw_plain(held_text, ticks_held)) {
      for (size_t at = 0; at < held; at += kPieceSize) {
        DeviceWrite(held_text.substr(at, kPieceSize), AvatarSource::kText);
      }
    }
    drawn += held;
    held = 0;
    plain = true;
    ticks_held = false;
  };
  const auto idle_when_due = [&]() __attribute__((always_inline)) {
    if (drawn <= kIdleEvery) return;
    drawn = 0;
    door_.port.Flush();
    door_.PresentConsole();
    if (s.LibraryStarted) door_.IdleStep();
  };
  // The colour as a colour code sets it: in plain mode only the caller's is brought in
  // line.
  const auto colour = [&](uint8_t attr) __attribute__((always_inline)) {
    draw_text();
    if (s.RemoteAnsi || s.RemoteAvatar) control.CurrentAttr = attr;
    control.UpdateColour();
  };
  const auto move = [&](int x, int y) __attribute__((always_inline)) {
    draw_text();
    control.MoveCursor(x, y);
  };

  colour(7);
  int last_attr = 7;
  for (int r = 0; r < kRepaintRows; ++r) {
    const Cell* cells = snapshot.Row(r);
    const int row_length = r + 1 == kRepaintRows ? kScreenColumns - 1 : kScreenColumns;
    for (int start = 0; start < row_length;) {
      // A run of equal cells, found in one look along the row.
      const Cell cell = cells[start];
      int end = start + 1;
      while (end < row_length && SameCell(cells[end], cell)) ++end;
      const int length = end - start;
      const int next = r * kScreenColumns + end;  // the cell after the run
      if (cell.attr != last_attr) {
        colour(cell.attr);
        last_attr = cell.attr;
      }
      if (cell.ch == '`') {
        // With tick codes on a back-tick is written as the code for one back-tick.
        hold(static_cast<size_t>(s.TickCodesEnabled ? 2 * length : length), '`');
      } else if (length == 1) {
        hold(1, static_cast<char>(cell.ch));
      } else if (cell.ch == ' ' && length > 3 && (cell.attr & 0x70) == 0) {
        move(next % kScreenColumns + 1, next / kScreenColumns + 1);
      } else if (length < 5) {
        hold(static_cast<size_t>(length), static_cast<char>(cell.ch));
      } else {
        draw_text();
        control.RepeatChar(cell.ch, length);
      }
      if (end == kScreenColumns) {
        move(1, 1);
        move(control.WhereX(), next / kScreenColumns + 1);
      }
      if (held > kIdleEvery) draw_text();
      idle_when_due();
      start = end;
    }
  }
  colour(remote_attr);
  move(column, row);
  door_.port.Flush();
  door_.PresentConsole();
  if (s.LibraryStarted) door_.IdleStep();
}

}  // namespace yoxi
