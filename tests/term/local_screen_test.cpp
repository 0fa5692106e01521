// The local screen: writing, wrapping and scrolling inside the window, and no position,
// window or area, however wrong, reaching outside the 80 x 25 cells (the sanitizer
// build checks the last part).
#include "door/term/local_screen.h"

#include <gtest/gtest.h>

#include <string>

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
  };
  for (const auto& c : cases) {
    LocalScreen s;
    s.SetWindow(c.top, c.bottom);
    Write(s, c.text);
    EXPECT_EQ(s.WhereX(), c.x) << c.text.substr(0, 10);
    EXPECT_EQ(s.WhereY(), c.y) << c.text.substr(0, 10);
    EXPECT_EQ(testing::ScreenRow(s.video, c.row).substr(0, c.starts.size()), c.starts)
        << c.text.substr(0, 10);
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

}  // namespace
}  // namespace yoxi
