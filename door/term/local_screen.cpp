// The local screen: every position is checked against the 80 x 25 grid before a cell is
// touched, so no input (a move off the screen, a window given upside down) can write
// outside the video memory.
#include "door/term/local_screen.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace yoxi {

namespace {

// Whether a word of four cells is each cell's character in its low byte and the attribute
// in its high byte, as on a machine that keeps a word's low byte first.
constexpr bool kCellsAsWords = std::endian::native == std::endian::little &&
                               offsetof(Cell, ch) == 0 && offsetof(Cell, attr) == 1;

// Four cells of one kind as one word, worked out in a register where the cells lie that way
// (no array in memory for each fill).
inline uint64_t FourOf(Cell cell) {
  if constexpr (kCellsAsWords) {
    return uint64_t{0x0001000100010001} * (uint64_t{cell.attr} << 8 | cell.ch);
  } else {
    const Cell four[4] = {cell, cell, cell, cell};
    uint64_t word;
    std::memcpy(&word, four, sizeof(word));
    return word;
  }
}

// count cells from first take the cell. Up to a row's worth four at a time as one 8-byte
// word, in plain stores; the rest of a longer run in copies of what is filled, doubling
// each time (five copies for a whole screen). Under AddressSanitizer a copy is a call that
// checks its whole block, too dear for a row, cheap for a screen. (Plain comparisons
// rather than std::min here and in the steps a character goes through: its references
// keep their operands in memory, a stack frame of its own under AddressSanitizer.)
void Fill(Cell* first, size_t count, Cell cell) {
  const uint64_t word = FourOf(cell);
  const size_t stored = count < kScreenColumns ? count : size_t{kScreenColumns};
  size_t i = 0;
  if (stored == kScreenColumns) {
    // A whole row (a row scrolled in, a row of a cleared window) in one straight run of
    // stores, without a loop's test and count at every word.
#pragma GCC unroll 20
    for (size_t k = 0; k < kScreenColumns; k += 4)
      std::memcpy(static_cast<void*>(first + k), &word, sizeof(word));
    i = kScreenColumns;
  }
  for (; i + 4 <= stored; i += 4) std::memcpy(static_cast<void*>(first + i), &word, sizeof(word));
  for (; i < stored; ++i) first[i] = cell;
  for (size_t done = stored; done < count;) {
    const size_t block = done < count - done ? done : count - done;
    std::memcpy(first + done, first, block * sizeof(Cell));
    done += block;
  }
}

// width cells from column of each row from first_row to last_row (0-based, inclusive;
// width 1 and more) take the cell. Whole rows that lie one after another are filled as one (a
// scrolled window's rows lie in two such runs).
void FillRows(VideoMemory& video, int column, int width, int first_row, int last_row, Cell cell) {
  if (first_row > last_row) return;
  if (width == kScreenColumns) {
    video.ForEachRowRun(first_row, last_row,
                        [cell](Cell* cells, size_t count) { Fill(cells, count, cell); });
    return;
  }
  for (int r = first_row; r <= last_row; ++r) {
    Fill(&video.at(column, r), static_cast<size_t>(width), cell);
  }
}

// Rows first_row to last_row (0-based, inclusive) become blanks.
void Blank(VideoMemory& video, int first_row, int last_row, uint8_t attr) {
  FillRows(video, 0, kScreenColumns, first_row, last_row, Cell{' ', attr});
}

// Rows first to first + count - 1 are lost, the rows below them up to last move up and
// count blank rows come in above last (0-based rows, inclusive; count within the rows).
void RowsUp(VideoMemory& video, int first, int last, int count, uint8_t attr) {
  video.TurnRowsUp(first, last, count);
  Blank(video, last - count + 1, last, attr);
}

// The characters Put does not store but acts on: bell, backspace, line feed, return (one
// test of a bit per character of a run, no look into memory).
constexpr uint32_t kActingBits = (1u << 7) | (1u << 8) | (1u << 10) | (1u << 13);
constexpr bool ActsOnTheCursor(uint8_t ch) { return ch <= 13 && ((kActingBits >> ch) & 1) != 0; }

// Eight bytes of a text looked at as one word: a run of ordinary characters is tested and
// stored eight at a time, where a look at each byte is many times the work (and, in the
// fuzzers' checked build, a check of each byte's load).
uint64_t EightBytes(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof(word));
  return word;
}

// Whether a byte of the word is below n (n at most 128): a byte below n borrows into its
// top bit when n is taken from it, and a byte with its top bit set is not below n. A borrow
// can mark a byte above one that is below n, never a word without one.
constexpr bool AnyByteBelow(uint64_t word, uint8_t n) {
  constexpr uint64_t kEveryByte = 0x0101010101010101;
  return ((word - kEveryByte * n) & ~word & (kEveryByte * 0x80)) != 0;
}
static_assert(!AnyByteBelow(0x2020202020202020, 32) && AnyByteBelow(0x20202020201F2020, 32));
static_assert(!AnyByteBelow(0xFFFF80807F7F2020, 32) && AnyByteBelow(0x00FF80807F7F2020, 1));

// Whether a byte of the word is one that acts (7, 8, 10 or 13), for a word with bytes below
// 14 in it (a run with a NUL or another control character among its text): each test marks
// a zero byte of the word made by taking the acting byte out of each byte; a borrow marks
// only bytes above a zero one, so the answer is exact.
constexpr bool AnyByteActs(uint64_t word) {
  constexpr uint64_t kEveryByte = 0x0101010101010101;
  constexpr uint64_t kTopBits = kEveryByte * 0x80;
  const auto zero_bytes = [](uint64_t x) { return (x - kEveryByte) & ~x & kTopBits; };
  return (zero_bytes(word ^ (kEveryByte * 7)) | zero_bytes(word ^ (kEveryByte * 8)) |
          zero_bytes(word ^ (kEveryByte * 10)) | zero_bytes(word ^ (kEveryByte * 13))) != 0;
}
static_assert(!AnyByteActs(0x000102030405060E) && !AnyByteActs(0x090B0C0E0F1F2000));
static_assert(AnyByteActs(0x0000000000000700) && AnyByteActs(0x0800000000000000) &&
              AnyByteActs(0x00000A0000000000) && AnyByteActs(0x000000000000000D));

// Four characters (the low half of chars) as four cells of the attribute, the way they lie
// in memory.
inline uint64_t FourCells(uint64_t chars, uint8_t attr) {
  uint64_t cells = chars & 0xFFFFFFFF;
  cells = (cells | (cells << 16)) & 0x0000FFFF0000FFFF;
  cells = (cells | (cells << 8)) & 0x00FF00FF00FF00FF;
  return cells | (uint64_t{0x0100010001000100} * attr);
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

void LocalScreen::LineFeeds(int count, uint8_t attr) {
  const int below = WindowRows() - row_;
  const int down = count < below ? count : below;
  row_ += down;
  const int scrolls = count - down;
  if (scrolls <= 0) return;
  // The window scrolled that many times at its bottom: at most all its rows move.
  RowsUp(video, window_top_ - 1, window_bottom_ - 1,
         scrolls < WindowRows() ? scrolls : WindowRows(), attr);
  if (window_bottom_ < kScreenRows) short_window_scrolls_ += static_cast<uint64_t>(scrolls);
}

void LocalScreen::Write(std::string_view text, uint8_t attr) {
  for (size_t i = 0; i < text.size();) {
    const uint8_t ch = static_cast<uint8_t>(text[i]);
    if (ch == 10 || ch == 13) {
      // A run of line ends: its line feeds move down (and scroll) at once.
      int feeds = 0;
      bool returns = false;
      for (; i < text.size() && (text[i] == '\n' || text[i] == '\r'); ++i) {
        if (text[i] == '\n') {
          ++feeds;
        } else {
          returns = true;
        }
      }
      if (returns) column_ = 1;
      LineFeeds(feeds, attr);
      continue;
    }
    if (ActsOnTheCursor(ch)) {
      Put(ch, attr);
      ++i;
      continue;
    }
    // Ordinary characters up to the end of the row.
    Cell* cell = &video.at(column_ - 1, ScreenRow() - 1);
    const size_t room = static_cast<size_t>(kScreenColumns - column_ + 1);
    const size_t most = room < text.size() - i ? room : text.size() - i;
    const char* chars = text.data() + i;
    size_t n = 0;
    while (n < most) {
      if (kCellsAsWords && most - n >= 8) {
        // Eight at a time while no byte of them can act (all act below 14: most words are
        // told by one test).
        const uint64_t eight = EightBytes(chars + n);
        if (!AnyByteBelow(eight, 14) || !AnyByteActs(eight)) {
          const uint64_t low = FourCells(eight, attr), high = FourCells(eight >> 32, attr);
          std::memcpy(static_cast<void*>(cell + n), &low, sizeof(low));
          std::memcpy(static_cast<void*>(cell + n + 4), &high, sizeof(high));
          n += 8;
          continue;
        }
      }
      const uint8_t c = static_cast<uint8_t>(chars[n]);
      if (ActsOnTheCursor(c)) break;
      cell[n] = Cell{c, attr};
      ++n;
    }
    i += n;
    if (n < room) {
      column_ += static_cast<int>(n);
    } else {
      // The PC wraps at once after the last column.
      column_ = 1;
      Put(10, attr);
    }
  }
}

void LocalScreen::Repeat(uint8_t ch, int count, uint8_t attr) {
  if (ch == 10) {
    LineFeeds(std::max(count, 0), attr);
    return;
  }
  if (ActsOnTheCursor(ch)) {
    for (int i = 0; i < count; ++i) Put(ch, attr);
    return;
  }
  const Cell cell{ch, attr};
  // The rest of the cursor's row.
  const int first = std::min(count, kScreenColumns - column_ + 1);
  if (first <= 0) return;
  Fill(&video.at(column_ - 1, ScreenRow() - 1), static_cast<size_t>(first), cell);
  count -= first;
  if (column_ + first <= kScreenColumns) {
    column_ += first;
    return;
  }
  column_ = 1;
  LineFeeds(1, attr);
  // Whole rows, each ending in a wrap: the cursor goes down (and the window scrolls) by
  // all of them at once, and they are the rows above the cursor's (as far as the window
  // still holds them).
  const int whole = count / kScreenColumns;
  if (whole > 0) {
    LineFeeds(whole, attr);
    const int filled = std::min(whole, row_ - 1);
    FillRows(video, 0, kScreenColumns, ScreenRow() - 1 - filled, ScreenRow() - 2, cell);
    count -= whole * kScreenColumns;
  }
  // What is left of the last row.
  Fill(&video.at(0, ScreenRow() - 1), static_cast<size_t>(count), cell);
  column_ += count;
}

void LocalScreen::ClearWindow(uint8_t attr) {
  Blank(video, window_top_ - 1, window_bottom_ - 1, attr);
  column_ = 1;
  row_ = 1;
}

void LocalScreen::ClearToEol(uint8_t attr) {
  Fill(&video.at(column_ - 1, ScreenRow() - 1), static_cast<size_t>(kScreenColumns - column_ + 1),
       Cell{' ', attr});
}

void LocalScreen::InsertLine(uint8_t attr, int count) {
  const int row = window_top_ + row_ - 2;
  const int last = window_bottom_ - 1;
  count = std::clamp(count, 1, last - row + 1);
  video.TurnRowsDown(row, last, count);
  Blank(video, row, row + count - 1, attr);
}

void LocalScreen::DeleteLine(uint8_t attr, int count) {
  const int row = window_top_ + row_ - 2;
  const int last = window_bottom_ - 1;
  RowsUp(video, row, last, std::clamp(count, 1, last - row + 1), attr);
}

void LocalScreen::ScrollUp(uint8_t attr) {
  RowsUp(video, window_top_ - 1, window_bottom_ - 1, 1, attr);
}

void LocalScreen::InsertCell(uint8_t attr, int count) {
  Cell* row = &video.at(0, ScreenRow() - 1);
  count = std::clamp(count, 1, kScreenColumns - column_ + 1);
  // The cells from the cursor on move right through a copy of them, the blanks put in
  // between: plain copies, where an overlapping move would run byte by byte under
  // AddressSanitizer (and a row's copy costs the door's own build nothing to speak of).
  const size_t bytes = static_cast<size_t>(kScreenColumns - (column_ - 1) - count) * sizeof(Cell);
  unsigned char kept[sizeof(CellRow)];
  std::memcpy(kept, row + column_ - 1, bytes);
  Fill(row + column_ - 1, static_cast<size_t>(count), Cell{' ', attr});
  std::memcpy(row + column_ - 1 + count, kept, bytes);
}

void LocalScreen::DeleteCell(uint8_t attr) {
  Cell* row = &video.at(0, ScreenRow() - 1);
  // As InsertCell, through a copy; the blank at the end goes in between.
  const size_t bytes = static_cast<size_t>(kScreenColumns - column_) * sizeof(Cell);
  unsigned char kept[sizeof(CellRow)];
  std::memcpy(kept, row + column_, bytes);
  row[kScreenColumns - 1] = Cell{' ', attr};
  std::memcpy(row + column_ - 1, kept, bytes);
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
  // The rows that move are each copied whole onto another row: no copy overlaps.
  const size_t row_bytes = static_cast<size_t>(width) * sizeof(Cell);
  if (lines <= 0 || lines >= height) {
    FillRows(video, left - 1, width, top - 1, bottom - 1, blank);
    return;
  }
  if (width == kScreenColumns) {
    // Whole rows: the row index turns, and the rows that came in are blanked.
    if (up) {
      RowsUp(video, top - 1, bottom - 1, lines, attr);
    } else {
      video.TurnRowsDown(top - 1, bottom - 1, lines);
      Blank(video, top - 1, top + lines - 2, attr);
    }
    return;
  }
  if (up) {
    for (int r = top; r <= bottom - lines; ++r) {
      std::memcpy(&video.at(left - 1, r - 1), &video.at(left - 1, r + lines - 1), row_bytes);
    }
    FillRows(video, left - 1, width, bottom - lines, bottom - 1, blank);
  } else {
    for (int r = bottom; r >= top + lines; --r) {
      std::memcpy(&video.at(left - 1, r - 1), &video.at(left - 1, r - lines - 1), row_bytes);
    }
    FillRows(video, left - 1, width, top - 1, top + lines - 2, blank);
  }
}

void LocalScreen::FillArea(int column, int row, int rows, int columns, Cell cell) {
  if (column < 1 || row < 1 || column > kScreenColumns || row > kScreenRows) return;
  const int last_row = std::min(row + std::max(rows, 0) - 1, kScreenRows);
  const int width = std::min(std::max(columns, 0), kScreenColumns - column + 1);
  if (width > 0) FillRows(video, column - 1, width, row - 1, last_row - 1, cell);
}

int LocalScreen::TakeBells() {
  const int bells = bells_;
  bells_ = 0;
  return bells;
}

}  // namespace yoxi
