// RepaintRemote: the caller's screen drawn again from the local one, as tick codes:
// runs of equal cells become repeats, long runs of blanks cursor moves.
#include <string>

#include "door/term/door_output.h"
#include "door/term/text.h"

namespace yoxi {

namespace {

// Rows 1 to 23 without the last cell of row 23.
constexpr int kRepaintCells = 23 * kScreenColumns - 1;
constexpr size_t kWriteAt = 100;

}  // namespace

void DoorOutput::RepaintRemote() {
  ScreenControl& control = door_.control;
  const int column = control.WhereX(), row = control.WhereY();
  const uint8_t remote_attr = control.RemoteAttr;
  const VideoMemory snapshot = door_.screen.video;

  door_.ClearScreen();
  Write("`a7:");

  std::string out;
  int last_attr = 7;
  int start = 0;
  for (int i = 0; i < kRepaintCells; ++i) {
    const Cell cell = snapshot.cells[i];
    const int next = i + 1;
    const bool row_end = next % kScreenColumns == 0;
    if (next < kRepaintCells && !row_end && snapshot.cells[next] == cell) continue;
    const int length = next - start;
    if (cell.attr != last_attr) {
      out += "`a" + IntToText(cell.attr) + ":";
      last_attr = cell.attr;
    }
    if (cell.ch == '`') {
      // A back-tick on the screen is written as the code for one back-tick.
      for (int n = 0; n < length; ++n) out += "``";
    } else if (length == 1) {
      out += static_cast<char>(cell.ch);
    } else if (cell.ch == ' ' && length > 3 && (cell.attr & 0x70) == 0) {
      out += "`g" + IntToText(next % kScreenColumns + 1) + "," +
             IntToText(next / kScreenColumns + 1) + ":";
    } else if (length < 5) {
      out.append(static_cast<size_t>(length), static_cast<char>(cell.ch));
    } else {
      out += "`d" + IntToText(cell.ch) + "," + IntToText(length) + ":";
    }
    if (row_end) out += "`g1,1:`y" + IntToText(next / kScreenColumns + 1) + ":";
    if (out.size() > kWriteAt) {
      Write(out);
      out.clear();
    }
    start = next;
  }
  Write(out + "`a" + IntToText(remote_attr) + ":`g" + IntToText(column) + "," + IntToText(row) +
        ":");
}

}  // namespace yoxi
