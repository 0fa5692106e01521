// How the report's rows reach the door output. Names, cities, times and activity texts
// come from files that other programs write; they are shown as stored, so they must not
// be taken for the door's own mark-up: a back-tick is doubled (the tick-code step shows
// two as one) and a control byte, which the output would carry out (a pause, a hang-up
// code, an AVATAR or ANSI sequence for the caller's terminal), is shown as "?".
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace yoxi {
class Door;
}

namespace zeb {

// The text as it is to be shown, made safe for the door output.
std::string LiteralText(std::string_view text);

// Moves to column of the cursor's row and writes code (a colour tick code of ours) and the
// stored text. The text is cut so that nothing reaches column 80: writing there would move
// the sysop's cursor on to the next row while the caller's terminal stays at the end of
// the row, and the two screens would part.
void WriteAt(yoxi::Door& door, int column, std::string_view code, std::string_view stored = {});

// A row of a list or of the statistics screen, put together field by field and written
// in as few writes as it can: each move to a field's column goes into the text as a column
// code (`X), and what would have been written one after the other goes out as one text.
// The caller gets the same bytes as field by field; the door's round of checks after a
// write (carrier, time, keys, the status line) runs once for the row instead of once a
// field. A text goes out whole only while it fits one output piece (the door cuts a longer
// one at its own places, where a field of ours may not end); a longer field goes out on
// its own, as WriteAt writes it. Send() writes what is held; nothing is written without it.
class RowText {
 public:
  // The door output hands a write on in pieces of this many characters.
  static constexpr size_t kOnePiece = 128;

  explicit RowText(yoxi::Door& door) : door_(door) {}
  RowText(const RowText&) = delete;
  RowText& operator=(const RowText&) = delete;

  // As WriteAt: the stored text in code at column of the cursor's row.
  void At(int column, std::string_view code, std::string_view stored);
  // A move to column of the cursor's row.
  void Column(int column);
  // A move to column and row (as MoveCursor(column, row)).
  void MoveTo(int column, int row);
  // Marked-up text of ours (no centring code: that one acts only at the start of a write).
  void Text(std::string_view marked_up);
  // The end of the row (CR LF).
  void LineEnd() { Text("\r\n"); }
  // Writes what is held.
  void Send();

 private:
  // Holds text (at most a piece), first writing what is held when the two would not fit
  // one piece.
  void Hold(std::string_view text);
  void Append(std::string_view text);

  yoxi::Door& door_;
  std::array<char, kOnePiece> held_;  // what is held never passes one piece
  size_t size_ = 0;
};

}  // namespace zeb
