// The PC's text-mode video memory: 80 x 25 cells of character and attribute.
//
// The door keeps this grid in memory in place of the screen at B800h. The local screen
// (door/term/local_screen.h), FastWrite, screen saves and the status line work on it;
// a Console shows it to the sysop.
#pragma once

#include <array>
#include <cstdint>

namespace yoxi {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

// One row of cells (the status line folded into one row, for a console of 24 rows).
using CellRow = std::array<Cell, kScreenColumns>;

struct VideoMemory {
  std::array<Cell, kScreenColumns * kScreenRows> cells{};

  // 0-based column and row; callers keep them inside the grid.
  Cell& at(int column, int row) { return cells[row * kScreenColumns + column]; }
  const Cell& at(int column, int row) const { return cells[row * kScreenColumns + column]; }
};

}  // namespace yoxi
