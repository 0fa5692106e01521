// The caller's screen as an independent terminal shows it, for the report's end-to-end
// tests: libvterm fed the bytes the caller received (ANSI), read back as 80 x 25 cells of
// a code page 437 character and a PC attribute; and a golden-file form of such a screen
// (the text, then a grid of foreground colours and one of background colours, readable in
// a diff).
#pragma once

#include <vterm.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/video_memory.h"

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

// ANSI colour numbers back to the PC's (the same table both ways).
inline constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The screen libvterm shows after the bytes, which the door sent in UTF-8 (--charset=utf8,
// as for a caller on a modern terminal); each character is read back as its code page 437
// byte. Bright is bold or a palette index of 8 and up.
inline CallerScreen RenderAnsi(std::string_view bytes) {
  VTerm* vt = vterm_new(yoxi::kScreenRows, yoxi::kScreenColumns);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  // Pieces of a few kilobytes: libvterm does not like megabytes in one call.
  for (size_t at = 0; at < bytes.size(); at += 4096) {
    const std::string_view piece = bytes.substr(at, 4096);
    vterm_input_write(vt, piece.data(), piece.size());
  }
  CallerScreen out;
  for (int row = 0; row < yoxi::kScreenRows; ++row) {
    for (int col = 0; col < yoxi::kScreenColumns; ++col) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{row, col}, &cell);
      const uint32_t ch = cell.chars[0];
      const int pc = ch == 0 ? ' ' : yoxi::UnicodeToCp437(static_cast<char32_t>(ch));
      out.cells.at(col, row).ch = static_cast<uint8_t>(pc < 0 ? '?' : pc);
      int fg = 7;
      int bg = 0;
      if (VTERM_COLOR_IS_INDEXED(&cell.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) {
        fg = kAnsiToPc[cell.fg.indexed.idx & 7] | (cell.fg.indexed.idx >= 8 ? 8 : 0);
      }
      if (VTERM_COLOR_IS_INDEXED(&cell.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) {
        bg = kAnsiToPc[cell.bg.indexed.idx & 7];
      }
      if (cell.attrs.bold) fg |= 8;
      out.cells.at(col, row).attr =
          static_cast<uint8_t>(fg | bg << 4 | (cell.attrs.blink ? 128 : 0));
    }
  }
  vterm_free(vt);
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

}  // namespace zeb::testing
