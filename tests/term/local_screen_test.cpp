// The local screen: writing, wrapping and scrolling inside the window, and no position,
// window or area, however wrong, reaching outside the 80 x 25 cells (the sanitizer
// build checks the last part).
#include "door/term/local_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/support/screen_row.h"

namespace yoxi {
namespace {

void Write(LocalScreen& s, const std::string& text, uint8_t attr = 7) {
  for (const char c : text) s.Put(static_cast<uint8_t>(c), attr);
}

TEST(LocalScreen, WritesWrapsAndScrollsInsideTheWindow) {
  struct {
    int top, bottom;
    std::string text;
    int x, y;
    int row;  // a screen row to look at
    std::string starts;
  } cases[] = {
      {1, 25, "ab\bc\r\nd", 2, 2, 1, "ac "},
      {1, 25, "\b\b\bx", 2, 1, 1, "x "},
      {1, 25, std::string(80, 'w') + "z", 2, 2, 2, "z "},
      {1, 23, "top\r\n" + std::string(23, '\n') + "last", 5, 23, 22, "    "},
      {1, 23, "top" + std::string(23, '\n'), 4, 23, 24, "    "},  // the status rows stay
      {5, 6, "a\r\nb\r\nc", 2, 2, 5, "b "},
      {5, 6, "x\a" + std::string(169, 'k'), 11, 2, 6, "kkkkkkkkkk "},
  };
  // A character at a time, and the whole text as one run.
  for (const bool whole : {false, true}) {
    for (const auto& c : cases) {
      LocalScreen s;
      s.SetWindow(c.top, c.bottom);
      if (whole) {
        s.Write(c.text, 7);
      } else {
        Write(s, c.text);
      }
      const std::string what = c.text.substr(0, 10) + (whole ? " (whole)" : "");
      EXPECT_EQ(s.WhereX(), c.x) << what;
      EXPECT_EQ(s.WhereY(), c.y) << what;
      EXPECT_EQ(testing::ScreenRow(s.video, c.row).substr(0, c.starts.size()), c.starts) << what;
    }
  }
}

// Random texts of characters, bells, backspaces and line ends, from random places in
// random windows: written as one run they draw what a character at a time draws.
TEST(LocalScreen, WriteDrawsAsPutDoes) {
  std::mt19937 random(15);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const char alphabet[] = {'a', 'b', 'c', ' ', '\r', '\n', '\b', '\a', '\t'};
  for (int round = 0; round < 300; ++round) {
    const int top = pick(1, 25), bottom = pick(top, 25);
    std::string text;
    for (int i = pick(0, 600); i > 0; --i) text += alphabet[pick(0, pick(0, 1) ? 3 : 8)];
    LocalScreen put, write;
    for (LocalScreen* s : {&put, &write}) {
      Write(*s, std::string(300, 'o'));
      s->SetWindow(top, bottom);
      s->GotoXY(pick(1, 80), pick(1, s->WindowRows()));
    }
    write.GotoXY(put.WhereX(), put.WhereY());
    Write(put, text, 0x1F);
    write.Write(text, 0x1F);
    ASSERT_TRUE(put.video == write.video) << "round " << round;
    ASSERT_EQ(write.WhereX(), put.WhereX()) << "round " << round;
    ASSERT_EQ(write.WhereY(), put.WhereY()) << "round " << round;
    ASSERT_EQ(write.ShortWindowScrolls(), put.ShortWindowScrolls()) << "round " << round;
    ASSERT_EQ(write.TakeBells(), put.TakeBells()) << "round " << round;
  }
}

// A run is stored eight characters at a time while none of them acts: one character of
// another kind at each place of a run, from columns where the run fits the row and where it
// wraps, draws as a character at a time draws it (high bytes and a high attribute included).
TEST(LocalScreen, EveryKindOfCharacterInARunDrawsAsPutDoes) {
  const uint8_t kinds[] = {0, 7, 8, 9, 10, 12, 13, 14, 27, 31, 32, 0x7F, 0x80, 0xFF};
  for (const int column : {1, 3, 61, 75}) {
    for (const uint8_t kind : kinds) {
      for (size_t at = 0; at < 20; ++at) {
        // Alone among letters, and with a control character that only shows (a NUL) two
        // places after it.
        for (const bool with_nul : {false, true}) {
          std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
          text[at] = static_cast<char>(kind);
          if (with_nul) text[at + 2] = '\0';
          LocalScreen put, write;
          for (LocalScreen* s : {&put, &write}) s->GotoXY(column, 2);
          Write(put, text, 0x9E);
          write.Write(text, 0x9E);
          const std::string what = std::to_string(column) + "/" + std::to_string(kind) + "/" +
                                   std::to_string(at) + (with_nul ? " with NUL" : "");
          ASSERT_TRUE(put.video == write.video) << what;
          ASSERT_EQ(write.WhereX(), put.WhereX()) << what;
          ASSERT_EQ(write.WhereY(), put.WhereY()) << what;
        }
      }
    }
  }
}

TEST(LocalScreen, RepeatDrawsAsPutDoes) {
  struct {
    int top, bottom, column, row;
    uint8_t ch;
    int count;
  } cases[] = {
      {1, 25, 1, 1, 'x', 5},   {5, 6, 70, 2, 'y', 170}, {1, 25, 80, 25, 'z', 1},
      {1, 23, 3, 22, '\n', 3}, {1, 25, 9, 1, '\b', 4},  {1, 25, 4, 4, 'q', 0},
  };
  for (const auto& c : cases) {
    LocalScreen put, repeat;
    for (LocalScreen* s : {&put, &repeat}) {
      s->SetWindow(c.top, c.bottom);
      Write(*s, "line one\r\nline two");
      s->GotoXY(c.column, c.row);
    }
    for (int i = 0; i < c.count; ++i) put.Put(c.ch, 0x1E);
    repeat.Repeat(c.ch, c.count, 0x1E);
    EXPECT_TRUE(put.video == repeat.video) << c.ch << " x " << c.count;
    EXPECT_EQ(repeat.WhereX(), put.WhereX()) << c.ch << " x " << c.count;
    EXPECT_EQ(repeat.WhereY(), put.WhereY()) << c.ch << " x " << c.count;
    EXPECT_EQ(repeat.ShortWindowScrolls(), put.ShortWindowScrolls()) << c.ch << " x " << c.count;
  }
  // Random characters, counts, places and windows.
  std::mt19937 random(25);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const uint8_t characters[] = {'r', '\n', '\r', '\b', '\a', '\t'};
  for (int round = 0; round < 300; ++round) {
    const int top = pick(1, 25), bottom = pick(top, 25);
    const uint8_t ch = characters[pick(0, 1) ? 0 : pick(0, 5)];
    const int count = pick(0, 255);
    LocalScreen put, repeat;
    for (LocalScreen* s : {&put, &repeat}) {
      Write(*s, std::string(300, 'o'));
      s->SetWindow(top, bottom);
    }
    put.GotoXY(pick(1, 80), pick(1, put.WindowRows()));
    repeat.GotoXY(put.WhereX(), put.WhereY());
    for (int i = 0; i < count; ++i) put.Put(ch, 0x1E);
    repeat.Repeat(ch, count, 0x1E);
    ASSERT_TRUE(put.video == repeat.video) << "round " << round;
    ASSERT_EQ(repeat.WhereX(), put.WhereX()) << "round " << round;
    ASSERT_EQ(repeat.WhereY(), put.WhereY()) << "round " << round;
    ASSERT_EQ(repeat.ShortWindowScrolls(), put.ShortWindowScrolls()) << "round " << round;
    ASSERT_EQ(repeat.TakeBells(), put.TakeBells()) << "round " << round;
  }
}

TEST(LocalScreen, BellsAreCountedNotDrawn) {
  LocalScreen s;
  Write(s, "\a\ax");
  EXPECT_EQ(s.TakeBells(), 2);
  EXPECT_EQ(s.TakeBells(), 0);
  EXPECT_EQ(testing::ScreenRow(s.video, 1).substr(0, 2), "x ");
}

TEST(LocalScreen, BadPositionsAndWindowsStayOnTheScreen) {
  LocalScreen s;
  s.GotoXY(81, 1);
  s.GotoXY(0, 0);
  s.GotoXY(5, 26);
  EXPECT_EQ(s.WhereX(), 1);
  EXPECT_EQ(s.WhereY(), 1);
  s.GotoXY(80, 25);
  s.SetWindow(30, -4);
  EXPECT_GE(s.WindowTop(), 1);
  EXPECT_LE(s.WindowBottom(), kScreenRows);
  EXPECT_LE(s.WindowTop(), s.WindowBottom());
  EXPECT_LE(s.WhereY(), s.WindowRows());
  Write(s, "edge");
  s.SetWindow(1, 25);
  s.GotoXY(80, 25);
  s.InsertCell(7);
  s.DeleteCell(7);
  s.InsertLine(7);
  s.DeleteLine(7);
  s.ClearToEol(7);
  for (const int huge : {-1000, 0, 1, 24, 25, 26, 255, 100000}) {
    s.ScrollArea(huge, huge, huge, huge, huge, true, 7);
    s.ScrollArea(-huge, 1, huge, 80, huge, false, 7);
    s.FillArea(huge, huge, huge, huge, Cell{'#', 7});
    s.FillArea(80, 25, huge, huge, Cell{'#', 7});
  }
  EXPECT_EQ(s.video.at(79, 24).ch, '#');
}

TEST(LocalScreen, AreasMoveOnlyTheirCells) {
  LocalScreen s;
  for (int r = 1; r <= 4; ++r) Write(s, std::string(10, static_cast<char>('0' + r)) + "\r\n");
  s.ScrollArea(1, 3, 3, 5, 1, /*up=*/true, 0x1F);
  EXPECT_EQ(testing::ScreenRow(s.video, 1).substr(0, 10), "1122211111");
  EXPECT_EQ(testing::ScreenRow(s.video, 2).substr(0, 10), "2233322222");
  EXPECT_EQ(testing::ScreenRow(s.video, 3).substr(0, 10), "33   33333");
  EXPECT_EQ(s.video.at(2, 2).attr, 0x1F);
  s.ScrollArea(1, 1, 4, 2, 2, /*up=*/false, 7);
  EXPECT_EQ(testing::ScreenRow(s.video, 1).substr(0, 3), "  2");
  EXPECT_EQ(testing::ScreenRow(s.video, 3).substr(0, 3), "11 ");
  s.GotoXY(1, 4);
  s.InsertLine(7);
  EXPECT_EQ(testing::ScreenRow(s.video, 5).substr(0, 4), "2244");
  s.DeleteLine(7);
  EXPECT_EQ(testing::ScreenRow(s.video, 4).substr(0, 4), "2244");
}

// Inserting and deleting cells shift the cursor's row from the cursor on, to its last
// column: the other rows and the cells before the cursor stay.
TEST(LocalScreen, CellsShiftWithinTheirRow) {
  const std::string row(kScreenColumns, 'x');
  std::string letters;
  for (int c = 0; c < kScreenColumns; ++c) letters += static_cast<char>('0' + c % 40);
  struct {
    int column;
    int insert;  // cells inserted, 0 = one deleted
    std::string want;
  } cases[] = {
      {1, 0, letters.substr(1) + " "},
      {5, 0, letters.substr(0, 4) + letters.substr(5) + " "},
      {80, 0, letters.substr(0, 79) + " "},
      {1, 1, " " + letters.substr(0, 79)},
      {3, 4, letters.substr(0, 2) + "    " + letters.substr(2, 74)},
      {79, 1, letters.substr(0, 78) + " " + letters.substr(78, 1)},
      {78, 9, letters.substr(0, 77) + "   "},
      {80, 1, letters.substr(0, 79) + " "},
  };
  for (const auto& c : cases) {
    LocalScreen s;
    s.Write(row + letters + row, 7);
    s.GotoXY(c.column, 2);
    if (c.insert == 0) {
      s.DeleteCell(0x1F);
    } else {
      s.InsertCell(0x1F, c.insert);
    }
    const std::string what = std::to_string(c.column) + "/" + std::to_string(c.insert);
    EXPECT_EQ(testing::ScreenRow(s.video, 2), c.want) << what;
    EXPECT_EQ(testing::ScreenRow(s.video, 1), row) << what;
    EXPECT_EQ(testing::ScreenRow(s.video, 3), row) << what;
  }
}

// Scrolls at the window's bottom, line inserts and deletes and whole-width area scrolls,
// one after another on the same screen, move every row's cells as a plain grid of rows
// would; the rows outside the window and outside the area stay. The moved screen, a copy
// of it and the same picture put down cell by cell are one picture, as far as their
// first rows go, up to a cell that differs.
TEST(LocalScreen, WholeRowMovesKeepEveryRow) {
  using Grid = std::vector<std::vector<Cell>>;
  const auto blank_rows = [](Grid& g, int first, int last, uint8_t attr) {  // 1-based
    for (int r = first; r <= last; ++r) g[r - 1].assign(kScreenColumns, Cell{' ', attr});
  };
  // Rows first to last turn by count, up or down; the rows that come in are blanks.
  const auto move = [&](Grid& g, int first, int last, int count, bool up, uint8_t attr) {
    auto begin = g.begin() + first - 1, end = g.begin() + last;
    if (up) {
      std::rotate(begin, begin + count, end);
      blank_rows(g, last - count + 1, last, attr);
    } else {
      std::rotate(begin, end - count, end);
      blank_rows(g, first, first + count - 1, attr);
    }
  };
  struct Step {
    char op;  // f: line feed at the bottom, i/d: insert/delete lines, u/w: area up/down
    int row, count;
    int top, bottom;  // the area (u, w)
  };
  const Step steps[] = {
      {'f', 0, 0, 0, 0},  {'d', 4, 2, 0, 0},   {'i', 2, 3, 0, 0},  {'f', 0, 0, 0, 0},
      {'u', 0, 2, 1, 25}, {'w', 0, 3, 2, 24},  {'d', 1, 20, 0, 0}, {'i', 20, 1, 0, 0},
      {'u', 0, 1, 7, 9},  {'w', 0, 1, 25, 25}, {'f', 0, 0, 0, 0},  {'i', 1, 20, 0, 0},
  };
  LocalScreen s;
  Grid want(kScreenRows);
  for (int r = 1; r <= kScreenRows; ++r) {
    const Cell cell{static_cast<uint8_t>('A' + r - 1), static_cast<uint8_t>(r)};
    s.FillArea(1, r, 1, kScreenColumns, cell);
    want[r - 1].assign(kScreenColumns, cell);
  }
  const int top = 3, bottom = 22;
  s.SetWindow(top, bottom);
  uint8_t attr = 0x30;
  for (const Step& step : steps) {
    ++attr;
    switch (step.op) {
      case 'f':
        s.GotoXY(1, s.WindowRows());
        s.Put(10, attr);
        move(want, top, bottom, 1, true, attr);
        break;
      case 'd':
      case 'i': {
        s.GotoXY(1, step.row);
        const int row = top + step.row - 1;
        const int count = std::min(step.count, bottom - row + 1);
        if (step.op == 'd') {
          s.DeleteLine(attr, step.count);
        } else {
          s.InsertLine(attr, step.count);
        }
        move(want, row, bottom, count, step.op == 'd', attr);
        break;
      }
      default:
        s.ScrollArea(step.top, 1, step.bottom, kScreenColumns, step.count, step.op == 'u', attr);
        if (step.count >= step.bottom - step.top + 1) {
          blank_rows(want, step.top, step.bottom, attr);
        } else {
          move(want, step.top, step.bottom, step.count, step.op == 'u', attr);
        }
        break;
    }
    VideoMemory drawn;
    for (int r = 0; r < kScreenRows; ++r) {
      for (int c = 0; c < kScreenColumns; ++c) {
        ASSERT_EQ(s.video.at(c, r), want[r][c]) << step.op << " row " << r + 1 << " column " << c;
        drawn.at(c, r) = want[r][c];
      }
    }
    // The first rows alike, however they lie, up to a cell that differs.
    VideoMemory copy = s.video;
    EXPECT_TRUE(copy == s.video && drawn == s.video) << step.op;
    copy.at(5, 21).attr ^= 0x80;
    drawn.at(79, 24).ch ^= 1;
    EXPECT_TRUE(copy.SameRows(s.video, 21) && drawn.SameRows(s.video, 24)) << step.op;
    EXPECT_FALSE(copy.SameRows(s.video, 22) || drawn == s.video) << step.op;
  }
}

}  // namespace
}  // namespace yoxi
