// The local screen: every position is checked against the 80 x 25 grid before a cell is
// touched, so no input (a move off the screen, a window given upside down) can write
// outside the video memory.
#include "door/term/local_screen.h"

#include <algorithm>

namespace yoxi {

namespace {

void Blank(VideoMemory& video, int first_row, int last_row, uint8_t attr) {
  // 0-based rows, inclusive.
  std::fill(video.cells.begin() + first_row * kScreenColumns,
            video.cells.begin() + (last_row + 1) * kScreenColumns, Cell{' ', attr});
}

// Row first is lost, the rows below it up to last move up one and last comes in blank
// (0-based rows, inclusive).
void RowsUp(VideoMemory& video, int first, int last, uint8_t attr) {
  std::copy(video.cells.begin() + (first + 1) * kScreenColumns,
            video.cells.begin() + (last + 1) * kScreenColumns,
            video.cells.begin() + first * kScreenColumns);
  Blank(video, last, last, attr);
}

}  // namespace

LocalScreen::LocalScreen() = default;

void LocalScreen::SetWindow(int top_row, int bottom_row) {
  top_row = std::clamp(top_row, 1, kScreenRows);
  bottom_row = std::clamp(bottom_row, top_row, kScreenRows);
  const int absolute = window_top_ + row_ - 1;
  window_top_ = top_row;
  window_bottom_ = bottom_row;
  row_ = std::clamp(absolute, window_top_, window_bottom_) - window_top_ + 1;
  column_ = std::clamp(column_, 1, kScreenColumns);
}

void LocalScreen::GotoXY(int column, int row) {
  if (column < 1 || column > kScreenColumns || row < 1 || row > WindowRows()) return;
  column_ = column;
  row_ = row;
}

void LocalScreen::Put(uint8_t ch, uint8_t attr) {
  switch (ch) {
    case 7:
      ++bells_;
      return;
    case 8:
      if (column_ > 1) --column_;
      return;
    case 10:
      if (row_ < WindowRows()) {
        ++row_;
      } else {
        ScrollUp(attr);
        if (window_bottom_ < kScreenRows) ++short_window_scrolls_;
      }
      return;
    case 13:
      column_ = 1;
      return;
    default:
      break;
  }
  video.at(column_ - 1, window_top_ + row_ - 2) = Cell{ch, attr};
  if (column_ < kScreenColumns) {
    ++column_;
    return;
  }
  // The PC wraps at once after the last column.
  column_ = 1;
  Put(10, attr);
}

void LocalScreen::ClearWindow(uint8_t attr) {
  Blank(video, window_top_ - 1, window_bottom_ - 1, attr);
  column_ = 1;
  row_ = 1;
}

void LocalScreen::ClearToEol(uint8_t attr) {
  const int row = window_top_ + row_ - 2;
  std::fill(video.cells.begin() + row * kScreenColumns + column_ - 1,
            video.cells.begin() + (row + 1) * kScreenColumns, Cell{' ', attr});
}

void LocalScreen::InsertLine(uint8_t attr) {
  const int row = window_top_ + row_ - 2;
  const int last = window_bottom_ - 1;
  std::copy_backward(video.cells.begin() + row * kScreenColumns,
                     video.cells.begin() + last * kScreenColumns,
                     video.cells.begin() + (last + 1) * kScreenColumns);
  Blank(video, row, row, attr);
}

void LocalScreen::DeleteLine(uint8_t attr) {
  RowsUp(video, window_top_ + row_ - 2, window_bottom_ - 1, attr);
}

void LocalScreen::ScrollUp(uint8_t attr) {
  RowsUp(video, window_top_ - 1, window_bottom_ - 1, attr);
}

void LocalScreen::InsertCell(uint8_t attr) {
  Cell* row = &video.at(0, ScreenRow() - 1);
  std::copy_backward(row + column_ - 1, row + kScreenColumns - 1, row + kScreenColumns);
  row[column_ - 1] = Cell{' ', attr};
}

void LocalScreen::DeleteCell(uint8_t attr) {
  Cell* row = &video.at(0, ScreenRow() - 1);
  std::copy(row + column_, row + kScreenColumns, row + column_ - 1);
  row[kScreenColumns - 1] = Cell{' ', attr};
}

void LocalScreen::ScrollArea(int top, int left, int bottom, int right, int lines, bool up,
                             uint8_t attr) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, kScreenRows);
  right = std::min(right, kScreenColumns);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  const int width = right - left + 1;
  const Cell blank{' ', attr};
  if (lines <= 0 || lines >= height) {
    for (int r = top; r <= bottom; ++r) {
      std::fill_n(&video.at(left - 1, r - 1), width, blank);
    }
    return;
  }
  if (up) {
    for (int r = top; r <= bottom - lines; ++r) {
      std::copy_n(&video.at(left - 1, r + lines - 1), width, &video.at(left - 1, r - 1));
    }
    for (int r = bottom - lines + 1; r <= bottom; ++r) {
      std::fill_n(&video.at(left - 1, r - 1), width, blank);
    }
  } else {
    for (int r = bottom; r >= top + lines; --r) {
      std::copy_n(&video.at(left - 1, r - lines - 1), width, &video.at(left - 1, r - 1));
    }
    for (int r = top; r < top + lines; ++r) {
      std::fill_n(&video.at(left - 1, r - 1), width, blank);
    }
  }
}

void LocalScreen::FillArea(int column, int row, int rows, int columns, Cell cell) {
  if (column < 1 || row < 1 || column > kScreenColumns || row > kScreenRows) return;
  const int last_row = std::min(row + std::max(rows, 0) - 1, kScreenRows);
  const int width = std::min(std::max(columns, 0), kScreenColumns - column + 1);
  for (int r = row; r <= last_row; ++r) std::fill_n(&video.at(column - 1, r - 1), width, cell);
}

int LocalScreen::TakeBells() {
  const int bells = bells_;
  bells_ = 0;
  return bells;
}

}  // namespace yoxi
