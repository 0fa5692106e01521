// Screen frames: a run-length coded picture of part of the 80 x 25 text screen, drawn
// straight into the video memory (nothing is sent to the caller), and the encoder that
// makes one from a readable picture.
//
// The frame bytes, read in order from attribute 0 at the start cell:
//   32-255   the character with the current attribute; one cell right
//   0-15     foreground (the attribute's low four bits)
//   16-23    background byte - 16 (bits 4-6); the blink bit stays
//   24       the start cell's column on the next row
//   25 n     n + 1 blanks
//   26 n c   n + 1 copies of character c
//   27       blink bit flipped
//   28-31    ignored
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/video_memory.h"

namespace yoxi {

// Draws the frame with its first cell at the 1-based column and row. Cells that would
// fall off the screen are left out; a frame cut short ends where it is cut.
void DrawScreenFrame(VideoMemory& video, std::span<const uint8_t> frame, int column, int row);

// A frame read once into the cells it covers, at its place, to be put on the screen as
// often as a form is shown again (the user editor's pages and its password box): the
// same cells as DrawScreenFrame would draw, copied row by row. The cells a frame draws
// on a row always lie together: each row starts at the frame's column and goes right.
class FramePicture {
 public:
  FramePicture(std::span<const uint8_t> frame, int column, int row);
  void Draw(VideoMemory& video) const;

 private:
  VideoMemory cells_;
  // The 0-based columns of each screen row the frame draws on: from <= c < to.
  std::array<uint8_t, kScreenRows> from_{};
  std::array<uint8_t, kScreenRows> to_{};
};

// One row of a frame's picture: its characters (UTF-8, one character per cell, all rows
// of a picture the same width) and the colour of every cell as a letter of the picture's
// colour key; the colours may be left empty for a row in the key's first colour.
struct FrameRow {
  std::string_view text;
  std::string_view colours = {};
};
struct FrameColour {
  char letter;
  uint8_t attr;
};

// The frame bytes that draw the picture. A character the code page does not have is
// drawn as "?"; a colour letter the key does not have, as the key's first colour.
std::vector<uint8_t> EncodeFrame(std::span<const FrameRow> rows, std::span<const FrameColour> key);

}  // namespace yoxi
