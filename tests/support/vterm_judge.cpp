/*
 * Feeds received bytes to a libvterm screen and reads its cells back as Unicode characters and PC
 * attributes. Feed translates code page 437 to UTF-8 first, while FeedUtf8 passes the bytes
 * through. Char and Attr turn one libvterm cell into the terms of the local screen, and
 * Differences builds on both to compare the two pictures. Cells are addressed from 0, but cursor
 * positions and the rows and columns named in a report count from 1.
 */
#include "tests/support/vterm_judge.h"

#include <vterm.h>

#include <algorithm>

#include "platform/cp437.h"

namespace yoxi::testing {

namespace {

constexpr size_t kFeedPiece = 4096;
// ANSI colour number -> PC colour number.
constexpr uint8_t kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

uint8_t PcColour(const VTermColor& colour, bool foreground, bool* bright) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return foreground ? 7 : 0;
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    const uint8_t idx = colour.indexed.idx;
    // Index 9 sets bright and gives kPcColour[1] = 4, from which Attr makes 4 | 8 = 12. A
    // background passes nullptr, so its indexes 8 to 15 fall on the same eight colours without a
    // mark.
    if (idx >= 8 && idx < 16 && bright != nullptr) *bright = true;
    return kPcColour[idx & 7];
  }
  return foreground ? 7 : 0;  // no RGB colour is ever sent
}

}  // namespace

VtermJudge::VtermJudge(int rows) : vt_(vterm_new(rows, kScreenColumns)) {
  // Feed hands over UTF-8 for the upper half of the code page, so libvterm has to decode its input
  // that way.
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_reset(screen_, 1);
}

VtermJudge::~VtermJudge() { vterm_free(vt_); }

void VtermJudge::Feed(std::string_view bytes) {
  std::string piece;
  for (size_t at = 0; at < bytes.size(); at += kFeedPiece) {
    piece.clear();
    for (const char c : bytes.substr(at, kFeedPiece)) {
      const uint8_t b = static_cast<uint8_t>(c);
      if (b < 128) {
        piece += c;
      } else {
        AppendUtf8(kCp437ToUnicode[b], piece);
      }
    }
    vterm_input_write(vt_, piece.data(), piece.size());
  }
}

void VtermJudge::FeedUtf8(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size(); at += kFeedPiece) {
    const std::string_view piece = bytes.substr(at, kFeedPiece);
    vterm_input_write(vt_, piece.data(), piece.size());
  }
}

char32_t VtermJudge::Char(int column, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

uint8_t VtermJudge::Attr(int column, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  bool bright = cell.attrs.bold;
  const uint8_t fg = PcColour(cell.fg, true, &bright);
  const uint8_t bg = PcColour(cell.bg, false, nullptr);
  // Bold ANSI yellow on blue with blink gives 6 | 8 | (1 << 4) | 0x80 = 0x9E.
  return static_cast<uint8_t>(fg | (bright ? 8 : 0) | (bg << 4) | (cell.attrs.blink ? 0x80 : 0));
}

int VtermJudge::CursorColumn() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

int VtermJudge::CursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

std::string VtermJudge::Row(int row) const {
  std::string text;
  for (int c = 0; c < kScreenColumns; ++c) AppendUtf8(Char(c, row), text);
  return text;
}

std::string LocalRow(const VideoMemory& local, int row) {
  std::string text;
  for (int c = 0; c < kScreenColumns; ++c) {
    const uint8_t ch = local.at(c, row).ch;
    // A zero byte is shown as a blank, as Char does for an empty cell, so both rows of a report
    // line up.
    AppendUtf8(ch == 0 ? U' ' : kCp437ToUnicode[ch], text);
  }
  return text;
}

std::string VtermJudge::Differences(const VideoMemory& local, int rows) const {
  std::string report;
  int shown = 0;
  int first_row = -1;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      const Cell cell = local.at(c, r);
      const char32_t want = cell.ch == 0 ? U' ' : kCp437ToUnicode[cell.ch];
      const char32_t got = Char(c, r);
      const uint8_t got_attr = Attr(c, r);
      const bool blank = want == U' ';
      // For blanks the mask 0x70 drops the foreground, bright and blink bits: 0x07 and 0x0F match,
      // 0x07 and 0x17 do not.
      const bool same =
          want == got && (blank ? (cell.attr & 0x70) == (got_attr & 0x70) : cell.attr == got_attr);
      if (same) continue;
      if (first_row < 0) first_row = r;
      // Only the first six differences get a line; first_row is set before this test and comes
      // from the first of them.
      if (++shown > 6) continue;
      std::string line =
          "row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) + ": local '";
      AppendUtf8(want, line);
      line += "' attr " + std::to_string(cell.attr) + ", caller '";
      AppendUtf8(got, line);
      line += "' attr " + std::to_string(got_attr) + "\n";
      report += line;
    }
  }
  if (first_row >= 0) {
    report += "local:  |" + LocalRow(local, first_row) + "|\n";
    report += "caller: |" + Row(first_row) + "|\n";
  }
  return report;
}

}  // namespace yoxi::testing
