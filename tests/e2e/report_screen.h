// The caller's screen as an independent terminal shows it, for the report's end-to-end
// tests: libvterm fed the bytes the caller received (ANSI), read back as 80 x 25 cells of
// a code page 437 character and a PC attribute; and a golden-file form of such a screen
// (the text, then a grid of foreground colours and one of background colours, readable in
// a diff).
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/video_memory.h"
#include "tests/support/vterm_judge.h"

namespace zeb::testing {

struct CallerScreen {
  yoxi::VideoMemory cells;

  // Row (1-based) as code page 437 text; columns [from, to] of it.
  std::string Row(int row) const {
    std::string text;
    for (int c = 0; c < yoxi::kScreenColumns; ++c)
      text += static_cast<char>(cells.at(c, row - 1).ch);
    return text;
  }
  std::string Cells(int row, int from, int to) const {
    return Row(row).substr(from - 1, to - from + 1);
  }
  uint8_t Attr(int row, int column) const { return cells.at(column - 1, row - 1).attr; }
  int Foreground(int row, int column) const { return Attr(row, column) & 15; }
  int Background(int row, int column) const { return (Attr(row, column) >> 4) & 7; }
};

// The screen libvterm shows after the bytes, which the door sent in UTF-8 (--charset=utf8,
// as for a caller on a modern terminal): the terminal tests' judge, each character read
// back as its code page 437 byte ("?" for one the code page does not have). A terminal of
// fewer rows shows blanks below them.
inline CallerScreen RenderAnsi(std::string_view bytes, int rows = yoxi::kScreenRows) {
  yoxi::testing::VtermJudge judge(rows);
  judge.FeedUtf8(bytes);
  CallerScreen out;
  for (int row = 0; row < yoxi::kScreenRows; ++row) {
    for (int col = 0; col < yoxi::kScreenColumns; ++col) {
      const int pc = yoxi::UnicodeToCp437(judge.Char(col, row));
      out.cells.at(col, row).ch = static_cast<uint8_t>(pc < 0 ? '?' : pc);
      out.cells.at(col, row).attr = judge.Attr(col, row);
    }
  }
  return out;
}

// The golden form: 25 lines of text (UTF-8), then 25 lines of foreground colours (hex
// digit; "." for a blank on black) and 25 of background colours ("." for black).
inline std::string GoldenText(const yoxi::VideoMemory& cells) {
  std::string text = "text\n";
  for (int row = 0; row < yoxi::kScreenRows; ++row) {
    for (int col = 0; col < yoxi::kScreenColumns; ++col)
      text += yoxi::Cp437ToUtf8(cells.at(col, row).ch);
    text += "\n";
  }
  text += "foreground\n";
  for (int row = 0; row < yoxi::kScreenRows; ++row) {
    for (int col = 0; col < yoxi::kScreenColumns; ++col) {
      const yoxi::Cell& c = cells.at(col, row);
      const bool blank = (c.ch == ' ' || c.ch == 0) && (c.attr & 0x70) == 0;
      text += blank ? '.' : "0123456789ABCDEF"[c.attr & 15];
    }
    text += "\n";
  }
  text += "background\n";
  for (int row = 0; row < yoxi::kScreenRows; ++row) {
    for (int col = 0; col < yoxi::kScreenColumns; ++col) {
      const int bg = (cells.at(col, row).attr >> 4) & 7;
      text += bg == 0 ? '.' : static_cast<char>('0' + bg);
    }
    text += "\n";
  }
  return text;
}

// The golden picture stored as tests/golden/<name> in the source tree. With
// ZEB_UPDATE_GOLDEN set, picture is stored there first (read the diff before committing
// it), so that it matches.
inline std::string StoredGolden(const std::string& name, const std::string& picture) {
  const std::filesystem::path file =
      std::filesystem::path(__FILE__).parent_path().parent_path() / "golden" / name;
  if (std::getenv("ZEB_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(file, std::ios::binary) << picture;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream stored;
  stored << in.rdbuf();
  return stored.str();
}

}  // namespace zeb::testing
