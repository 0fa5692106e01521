// Screen frames: each frame byte as it draws into the video memory, and pictures encoded
// into frame bytes drawing themselves back.
#include "door/editor/screen_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yoxi {
namespace {

// Cells of a row (1-based) from a column as "character/attribute" pairs, the attribute in
// hex.
std::string Cells(const VideoMemory& video, int column, int row, int count) {
  std::string text;
  // Columns and rows are 1-based like a frame's start cell, while at() is 0-based, so column 24
  // with a count of 1 reads only index 23.
  for (int c = column - 1; c < column - 1 + count; ++c) {
    const Cell& cell = video.at(c, row - 1);
    char attr[3];
    snprintf(attr, sizeof attr, "%02X", cell.attr);
    text += std::string(1, static_cast<char>(cell.ch)) + "/" + attr + " ";
  }
  return text;
}

// Colours build up in one running attribute: 14 then 17 give 0x1E. In the blink case 27 sets 0x80,
// 18 adds background 2 for 0xA0, and the second 27 clears the bit, leaving 0x20. Counts are one
// less than the cells drawn, so 25, 2 makes three blanks.
TEST(DrawScreenFrame, EachByteDoesItsPart) {
  const struct {
    const char* what;
    std::vector<uint8_t> frame;
    int column, row;  // start cell
    int count;        // cells compared from the start cell
    std::string cells;
  } cases[] = {
      {"a character with attribute 0 to begin with", {'a'}, 1, 1, 2, "a/00  /07 "},
      {"foreground, then background", {14, 17, 'A'}, 3, 2, 1, "A/1E "},
      {"blanks: the count and one more", {7, 25, 2, 'x'}, 1, 1, 4, " /07  /07  /07 x/07 "},
      {"copies of a character", {26, 2, 205}, 1, 1, 4, "\xCD/00 \xCD/00 \xCD/00  /07 "},
      {"the blink bit flips and survives a new background",
       {27, 18, 'b', 27, 'c'},
       1,
       1,
       2,
       "b/A0 c/20 "},
      {"28 to 31 are ignored", {28, 29, 30, 31, 'z'}, 1, 1, 1, "z/00 "},
      {"a repeat cut short draws nothing", {'q', 26, 3}, 1, 1, 2, "q/00  /07 "},
      {"the right edge cuts the row", {'a', 'b', 'c'}, 79, 1, 2, "a/00 b/00 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh memory holds blanks with attribute 07 while a frame starts at attribute 0, so a drawn
    // character is told from an untouched cell.
    VideoMemory video;
    DrawScreenFrame(video, c.frame, c.column, c.row);
    EXPECT_EQ(Cells(video, c.column, c.row, c.count), c.cells);
    // From column 79 the letter c would fall on column 81. It must be dropped, not carried to the
    // start of the next row.
    if (c.column == 79) {
      EXPECT_EQ(Cells(video, 1, c.row + 1, 1), " /07 ") << "no wrapping";
    }
  }
}

TEST(DrawScreenFrame, TenDoubleLinesFromOneRepeat) {
  VideoMemory video;
  const uint8_t frame[] = {26, 9, 205};
  DrawScreenFrame(video, frame, 1, 1);
  for (int c = 0; c < 10; ++c) EXPECT_EQ(video.at(c, 0).ch, 205);
  EXPECT_EQ(video.at(10, 0).ch, ' ');
}

TEST(DrawScreenFrame, NextRowGoesBackToTheStartColumn) {
  VideoMemory video;
  // The first 24 moves to row 25, index 24, where c is drawn. Two more lead to row 27, so d has no
  // cell, and the call must simply get past it.
  const uint8_t frame[] = {7, 'a', 'b', 24, 'c', 24, 24, 'd'};
  DrawScreenFrame(video, frame, 5, 24);
  EXPECT_EQ(video.at(4, 23).ch, 'a');
  EXPECT_EQ(video.at(5, 23).ch, 'b');
  EXPECT_EQ(video.at(4, 24).ch, 'c');  // row 25; the row after it is off the screen
}

TEST(EncodeFrame, APictureDrawsItself) {
  const FrameColour key[] = {{'.', 7}, {'b', 30}, {'k', 0x9C}};
  // Long runs, blanks, a control byte's glyph, colours changing within a row.
  const std::string bar = "\u2552" + [] {
    std::string s;
    for (int i = 0; i < 20; ++i) s += "\u2550";
    return s;
  }() + "\u2555";
  // The second string gives one key letter for each character shown, not for each UTF-8 byte. Rows
  // without one are expected in attribute 07.
  const FrameRow rows[] = {
      {bar},
      {"\u2502 ab     \u263A      cd \u2502", "..bbbbbbbbbbbbbbbbk."},
      {"x  y"},
  };
  const std::vector<uint8_t> frame = EncodeFrame(rows, key);
  VideoMemory video;
  DrawScreenFrame(video, frame, 3, 4);
  EXPECT_EQ(Cells(video, 3, 4, 3), "\xD5/07 \xCD/07 \xCD/07 ");
  EXPECT_EQ(Cells(video, 24, 4, 1), "\xB8/07 ");
  EXPECT_EQ(Cells(video, 3, 5, 6), "\xB3/07  /07 a/1E b/1E  /1E  /1E ");
  // The smiling face is byte 1 on the screen, yet low bytes such as 14 and 17 are colour commands
  // in a frame, so the encoder must keep the two apart.
  EXPECT_EQ(Cells(video, 12, 5, 1), "\x01/1E ");
  EXPECT_EQ(Cells(video, 20, 5, 4), "d/1E  /9C \xB3/07  /07 ");
  EXPECT_EQ(Cells(video, 3, 6, 5), "x/07  /07  /07 y/07  /07 ");
  // The rows are 22, 20 and 4 cells wide. One byte per cell would already make 46 before any
  // colour or row change.
  EXPECT_LT(frame.size(), 22u + 20u + 4u) << "runs are coded short";
}

// A screen whose every cell differs from its neighbours, so that a cell drawn or left
// wrongly shows.
VideoMemory Patterned() {
  VideoMemory video;
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      // Characters run from 33 to 122, never a space, so a drawn blank shows up too. Neighbours in
      // a row differ by 1 or, at the wrap, 89, and the attribute is the row number.
      video.at(c, r) = Cell{static_cast<uint8_t>(33 + (r * 7 + c) % 90), static_cast<uint8_t>(r)};
    }
  }
  return video;
}

TEST(FramePicture, PutsTheCellsTheFrameDrawsAndLeavesTheRest) {
  // The three rows are 6, 7 and 2 cells wide, so the background to the right of the short ones
  // must survive. From column 77 only four cells of a row fit.
  const std::vector<uint8_t> box = {14, 17, 'a', 25, 3, 'b', 24, 26, 6, 205, 24, 27, 'c', 'd'};
  const struct {
    const char* what;
    std::vector<uint8_t> frame;
    int column, row;
  } cases[] = {
      {"a box within the screen", box, 10, 5},
      {"cut by the right edge", box, 77, 5},
      {"rows off the bottom", box, 1, 24},
      {"starting left of the screen", box, -2, 1},
      {"starting above the screen", box, 3, 0},
      {"a repeat cut short ends it", {'q', 24, 'r', 26, 3}, 40, 12},
      {"empty rows draw nothing", {24, 24, 'x', 24}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VideoMemory drawn = Patterned();
    DrawScreenFrame(drawn, c.frame, c.column, c.row);
    VideoMemory pictured = Patterned();
    FramePicture(c.frame, c.column, c.row).Draw(pictured);
    // DrawScreenFrame supplies the expected screen, so this shows that both ways agree. Whole rows
    // are compared to catch stray cells outside the picture.
    for (int r = 0; r < kScreenRows; ++r) {
      EXPECT_EQ(Cells(pictured, 1, r + 1, kScreenColumns), Cells(drawn, 1, r + 1, kScreenColumns))
          << "row " << r + 1;
    }
  }
}

}  // namespace
}  // namespace yoxi
