// The independent judge of the caller's screen: libvterm, 80 x 25 (or fewer rows, as a
// caller's terminal may have), fed the bytes the caller received, compared cell by cell
// with the door's local screen.
//
// The caller's terminal is taken to show code page 437: bytes 128-255 are handed to
// libvterm as the Unicode characters of the code page (as a caller's terminal with a PC
// font shows them), controls and sequences as they are.
//
// Colours: a PC attribute's foreground is libvterm's palette index through the ANSI
// colour order, the PC's bright bit is libvterm's bold, the blink bit its blink; the
// terminal's default colours count as white on black. A blank cell shows only its
// background (libvterm erases with the pen's colours but not its bold or blink), so
// blanks are compared by background alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/video_memory.h"

struct VTerm;
struct VTermScreen;

namespace yoxi::testing {

class VtermJudge {
 public:
  explicit VtermJudge(int rows = kScreenRows);
  ~VtermJudge();
  VtermJudge(const VtermJudge&) = delete;
  VtermJudge& operator=(const VtermJudge&) = delete;

  // The caller's terminal receives these bytes (fed on in pieces of a few KB).
  void Feed(std::string_view bytes);
  // The same for bytes the door sent in UTF-8 (--charset=utf8): fed on as they are.
  void FeedUtf8(std::string_view bytes);

  // What a cell shows (0-based column and row): its character and the PC attribute.
  char32_t Char(int column, int row) const;
  uint8_t Attr(int column, int row) const;
  // 1-based cursor position.
  int CursorColumn() const;
  int CursorRow() const;
  // A row as UTF-8 text, for messages.
  std::string Row(int row) const;

  // The differences between the caller's screen and the local one in the first rows
  // (empty when both show the same picture), one line per differing cell, at most a
  // handful, followed by both rows.
  std::string Differences(const VideoMemory& local, int rows = kScreenRows) const;

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

// A local screen row as UTF-8 text.
std::string LocalRow(const VideoMemory& local, int row);

}  // namespace yoxi::testing
