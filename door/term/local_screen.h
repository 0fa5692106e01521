// The local screen: the PC text screen as the door's BIOS and CRT output saw it. A
// window of rows, a cursor, writing with an attribute (bell, backspace, line feed and
// carriage return handled, scrolling at the window's bottom), clears, insert and delete
// line, over the 80 x 25 video memory that FastWrite and screen saves reach directly.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/video_memory.h"

namespace yoxi {

class LocalScreen {
 public:
  LocalScreen();

  VideoMemory video;  // the cells; direct access for FastWrite and screen saves

  // The window of rows in use (1-based, inclusive, full width). The cursor is moved into
  // it when it falls outside.
  void SetWindow(int top_row, int bottom_row);
  int WindowTop() const { return window_top_; }
  int WindowBottom() const { return window_bottom_; }
  int WindowRows() const { return window_bottom_ - window_top_ + 1; }

  // Cursor, 1-based, relative to the window.
  int WhereX() const { return column_; }
  int WhereY() const { return row_; }
  // Moves the cursor; a position outside the window is ignored.
  void GotoXY(int column, int row);

  // Writes one character with the attribute at the cursor: 7 rings the bell, 8 moves
  // left (not past column 1), 10 moves down (scrolling the window at its bottom), 13
  // goes to column 1; every other byte is stored and the cursor moves on, wrapping at
  // column 80.
  void Put(uint8_t ch, uint8_t attr);
  // Put for each character of the text; a run of ordinary characters goes into the
  // cells of a row at once.
  void Write(std::string_view text, uint8_t attr);
  // Put of the character count times.
  void Repeat(uint8_t ch, int count, uint8_t attr);
  void ClearWindow(uint8_t attr);  // blanks the window; cursor to its top left
  void ClearToEol(uint8_t attr);   // blanks from the cursor to column 80
  // count rows (1 and more) at the cursor row: inserting loses the window's last rows,
  // deleting brings blank rows in at its bottom.
  void InsertLine(uint8_t attr, int count = 1);
  void DeleteLine(uint8_t attr, int count = 1);
  void ScrollUp(uint8_t attr);  // the whole window one row up

  // Cell operations at the cursor: insert shifts the row right from the cursor by count
  // cells (up to the end of the row; the last columns are lost, the cells from the cursor
  // become blanks); delete shifts it left by one (a blank comes in at column 80).
  void InsertCell(uint8_t attr, int count = 1);
  void DeleteCell(uint8_t attr);
  // Area operations in screen rows and columns (1-based, inclusive, whatever the
  // window). The area is cut to the screen; an empty area does nothing. Scrolling by
  // 0 lines, or by the area's height or more, blanks it.
  void ScrollArea(int top, int left, int bottom, int right, int lines, bool up, uint8_t attr);
  void FillArea(int column, int row, int rows, int columns, Cell cell);
  // The cursor's row on the screen (1-based), whatever the window.
  int ScreenRow() const { return window_top_ + row_ - 1; }

  // Bells rung since the last TakeBells() (the console rings them).
  int TakeBells();

  // How often writing past the bottom of a window that stops above the screen's last row
  // has scrolled it. The caller's screen is taller than such a window: there the same line
  // end moves his cursor down a row instead, so after such a scroll his cursor no longer
  // stands on the local cursor's row.
  uint64_t ShortWindowScrolls() const { return short_window_scrolls_; }

 private:
  // count line feeds (Put of 10 count times).
  void LineFeeds(int count, uint8_t attr);

  int window_top_ = 1;
  int window_bottom_ = kScreenRows;
  int column_ = 1;
  int row_ = 1;
  int bells_ = 0;
  uint64_t short_window_scrolls_ = 0;
};

}  // namespace yoxi
