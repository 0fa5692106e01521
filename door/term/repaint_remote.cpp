// RepaintRemote: the caller's screen drawn again from the local one: runs of equal cells
// become repeats, long runs of blanks cursor moves, each colour change a colour code.
// The moves, colours and repeats are carried out with screen control directly, the
// cells' characters go through the device in runs: the caller gets the bytes the same
// picture written as tick codes would give him, without every code being put together
// and taken apart again character by character, and whether or not tick codes are on.
#include <algorithm>
#include <array>

#include "door/term/door_output.h"
#include "door/term/text.h"

namespace yoxi {

namespace {

// Rows 1 to 23 without the last cell of row 23.
constexpr int kRepaintRows = 23;
// About this much is drawn between two idle steps, so the sysop's hotkeys stay live.
constexpr size_t kIdleEvery = 100;

}  // namespace

void DoorOutput::RepaintRemote() {
  ScreenControl& control = door_.control;
  const DoorSession& s = door_.session;
  const int column = control.WhereX(), row = control.WhereY();
  const uint8_t remote_attr = control.RemoteAttr;
  const VideoMemory snapshot = door_.screen.video;

  door_.ClearScreen();

  // Characters of the cells not yet drawn: at most a little over kIdleEvery, and a row
  // of back-ticks written as codes (160) on top.
  std::array<char, 2 * kIdleEvery + 2 * kScreenColumns> text;
  size_t held = 0;
  const auto hold = [&](size_t count, char ch) {
    std::fill_n(text.data() + held, count, ch);
    held += count;
  };
  size_t drawn = 0;  // what was drawn since the last idle step
  const auto draw_text = [&] {
    if (held == 0) return;
    for (size_t at = 0; at < held; at += 128) {
      DeviceWrite(std::string_view(text.data() + at, std::min<size_t>(128, held - at)),
                  AvatarSource::kText);
    }
    drawn += held;
    held = 0;
  };
  const auto idle_when_due = [&] {
    if (drawn <= kIdleEvery) return;
    drawn = 0;
    door_.port.Flush();
    door_.PresentConsole();
    if (s.LibraryStarted) door_.IdleStep();
  };
  // The colour as a colour code sets it: in plain mode only the caller's is brought in
  // line.
  const auto colour = [&](uint8_t attr) {
    draw_text();
    if (s.RemoteAnsi || s.RemoteAvatar) control.CurrentAttr = attr;
    control.UpdateColour();
  };
  const auto move = [&](int x, int y) {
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
      while (end < row_length && cells[end] == cell) ++end;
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
