// The PC's text-mode video memory: 80 x 25 cells of character and attribute.
//
// The door keeps this grid in memory in place of the screen at B800h. The local screen
// (door/term/local_screen.h), FastWrite, screen saves and the status line work on it;
// a Console shows it to the sysop.
//
// The rows are reached through a row index: a scroll turns the index instead of moving
// the cells of every row (a line end at the bottom of the window scrolls it, once a line
// for a long text). A row's 80 cells lie together; two rows need not.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace yoxi {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};
// Rows are compared as bytes: a cell is its character and its attribute, nothing else.
static_assert(sizeof(Cell) == 2);

// One row of cells (the status line folded into one row, for a console of 24 rows).
using CellRow = std::array<Cell, kScreenColumns>;

class VideoMemory {
 public:
  VideoMemory() {
    for (int r = 0; r < kScreenRows; ++r) rows_[r] = static_cast<uint8_t>(r);
  }

  // 0-based column and row; callers keep them inside the grid.
  Cell& at(int column, int row) { return Row(row)[column]; }
  const Cell& at(int column, int row) const { return Row(row)[column]; }
  // The 80 cells of a row (0-based), one after the other.
  Cell* Row(int row) { return cells_[rows_[row]].data(); }
  const Cell* Row(int row) const { return cells_[rows_[row]].data(); }

  // Rows first to last (0-based, inclusive; count within them) turn up by count: row
  // first + count becomes row first, and the count rows that leave at the top come in at
  // the bottom with their cells as they were (the caller blanks them).
  void TurnRowsUp(int first, int last, int count) {
    std::rotate(rows_.begin() + first, rows_.begin() + first + count, rows_.begin() + last + 1);
  }
  // The same downwards: the count rows that leave at the bottom come in at the top.
  void TurnRowsDown(int first, int last, int count) {
    std::rotate(rows_.begin() + first, rows_.begin() + last + 1 - count, rows_.begin() + last + 1);
  }

  // Calls run(cells, count) for each run of rows from first to last (0-based, inclusive)
  // whose cells lie one after another: count cells from cells, whole rows.
  template <typename Run>
  void ForEachRowRun(int first, int last, Run run) {
    for (int r = first; r <= last;) {
      int end = r + 1;
      while (end <= last && rows_[end] == rows_[end - 1] + 1) ++end;
      run(cells_[rows_[r]].data(), static_cast<size_t>(end - r) * kScreenColumns);
      r = end;
    }
  }

  // Whether the first rows (0-based rows 0 to rows - 1) show the same cells as those of
  // the other, however the rows lie in memory.
  bool SameRows(const VideoMemory& other, int rows) const {
    // Rows that lie alike, and in the first rows' own cells (no lower row's among them):
    // one comparison of those cells.
    bool alike = true;
    for (int r = 0; r < rows && alike; ++r) alike = rows_[r] == other.rows_[r] && rows_[r] < rows;
    if (alike) {
      return std::memcmp(cells_.data(), other.cells_.data(),
                         sizeof(CellRow) * static_cast<size_t>(rows)) == 0;
    }
    for (int r = 0; r < rows; ++r) {
      if (std::memcmp(Row(r), other.Row(r), sizeof(CellRow)) != 0) return false;
    }
    return true;
  }
  // The same picture: every cell the same.
  bool operator==(const VideoMemory& other) const { return SameRows(other, kScreenRows); }

 private:
  std::array<CellRow, kScreenRows> cells_{};
  std::array<uint8_t, kScreenRows> rows_;  // screen row -> its cells in cells_
};

}  // namespace yoxi
