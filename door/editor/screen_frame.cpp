#include "door/editor/screen_frame.h"

#include <algorithm>

#include "platform/utf8.h"

namespace yoxi {

namespace {

constexpr uint8_t kNextRow = 24;
constexpr uint8_t kBlanks = 25;
constexpr uint8_t kRepeat = 26;
constexpr uint8_t kFlipBlink = 27;
constexpr uint8_t kBackgroundBase = 16;
constexpr uint8_t kBlinkBit = 0x80;
constexpr size_t kLongestRun = 256;  // a count byte n stands for n + 1 cells

struct PictureCell {
  uint8_t ch;
  uint8_t attr;
  bool operator==(const PictureCell&) const = default;
};

std::vector<PictureCell> RowCells(const FrameRow& row, std::span<const FrameColour> key) {
  std::string text;
  Utf8Decoder decoder;
  for (const char byte : row.text) decoder.Feed(static_cast<uint8_t>(byte), text);
  decoder.Cut(text);
  std::vector<PictureCell> cells;
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t attr = key.empty() ? 7 : key[0].attr;
    if (i < row.colours.size()) {
      for (const FrameColour& colour : key) {
        if (colour.letter == row.colours[i]) attr = colour.attr;
      }
    }
    cells.push_back(PictureCell{static_cast<uint8_t>(text[i]), attr});
  }
  return cells;
}

}  // namespace

namespace {

// Reads the frame with its first cell at the 1-based column and row, handing put(cells,
// x, count, ch, attr) each character or run that falls on a row of the screen (cells: that
// row; x may lie off its left or right end, count from there), and next_row(y) each
// 0-based row it goes on to.
template <typename Put>
void ReadFrame(VideoMemory& video, std::span<const uint8_t> frame, int column, int row, Put put) {
  const int start_column = column - 1;
  int x = start_column;
  int y = row - 1;
  uint8_t attr = 0;
  // The row being drawn, none while it lies off the screen.
  const auto row_cells = [&video](int r) {
    return r >= 0 && r < kScreenRows ? video.Row(r) : nullptr;
  };
  Cell* cells = row_cells(y);
  // The cells of a run that fall on the screen, written into their row.
  auto run = [&](uint8_t ch, size_t count) {
    if (cells != nullptr) put(y, x, static_cast<int>(count));
    const int end = x + static_cast<int>(count);
    if (cells != nullptr) {
      for (int c = std::max(x, 0); c < std::min(end, kScreenColumns); ++c)
        cells[c] = Cell{ch, attr};
    }
    x = end;
  };
  for (size_t i = 0; i < frame.size(); ++i) {
    const uint8_t byte = frame[i];
    if (byte >= 32) {
      // Most of a frame is single characters: put in place, without a run.
      if (cells != nullptr && x >= 0 && x < kScreenColumns) {
        put(y, x, 1);
        cells[x] = Cell{byte, attr};
      }
      ++x;
    } else if (byte < kBackgroundBase) {
      attr = static_cast<uint8_t>((attr & 0xF0) | byte);
    } else if (byte < kNextRow) {
      attr = static_cast<uint8_t>((attr & 0x8F) | (byte - kBackgroundBase) << 4);
    } else if (byte == kNextRow) {
      x = start_column;
      cells = row_cells(++y);
    } else if (byte == kBlanks) {
      if (i + 1 >= frame.size()) return;
      run(' ', frame[++i] + 1u);
    } else if (byte == kRepeat) {
      if (i + 2 >= frame.size()) return;
      const size_t count = frame[i + 1] + 1u;
      run(frame[i + 2], count);
      i += 2;
    } else if (byte == kFlipBlink) {
      attr ^= kBlinkBit;
    }
  }
}

}  // namespace

void DrawScreenFrame(VideoMemory& video, std::span<const uint8_t> frame, int column, int row) {
  ReadFrame(video, frame, column, row, [](int, int, int) {});
}

FramePicture::FramePicture(std::span<const uint8_t> frame, int column, int row) {
  ReadFrame(cells_, frame, column, row, [this](int y, int x, int count) {
    const int from = std::max(x, 0);
    const int to = std::min(x + count, kScreenColumns);
    if (from >= to) return;
    const size_t r = static_cast<size_t>(y);
    if (from_[r] == to_[r]) {
      from_[r] = static_cast<uint8_t>(from);
      to_[r] = static_cast<uint8_t>(to);
      return;
    }
    from_[r] = static_cast<uint8_t>(std::min<int>(from_[r], from));
    to_[r] = static_cast<uint8_t>(std::max<int>(to_[r], to));
  });
}

void FramePicture::Draw(VideoMemory& video) const {
  for (int r = 0; r < kScreenRows; ++r) {
    const size_t at = static_cast<size_t>(r);
    if (from_[at] == to_[at]) continue;
    std::copy(cells_.Row(r) + from_[at], cells_.Row(r) + to_[at], video.Row(r) + from_[at]);
  }
}

std::vector<uint8_t> EncodeFrame(std::span<const FrameRow> rows, std::span<const FrameColour> key) {
  std::vector<uint8_t> frame;
  uint8_t attr = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) frame.push_back(kNextRow);
    const std::vector<PictureCell> cells = RowCells(rows[r], key);
    for (size_t i = 0; i < cells.size();) {
      const PictureCell cell = cells[i];
      if (cell.attr != attr) {
        if ((cell.attr & 0x70) != (attr & 0x70))
          frame.push_back(kBackgroundBase + (cell.attr >> 4 & 7));
        if ((cell.attr & kBlinkBit) != (attr & kBlinkBit)) frame.push_back(kFlipBlink);
        if ((cell.attr & 0x0F) != (attr & 0x0F)) frame.push_back(cell.attr & 0x0F);
        attr = cell.attr;
      }
      size_t run = 1;
      while (i + run < cells.size() && run < kLongestRun && cells[i + run] == cell) ++run;
      if (cell.ch == ' ' && run >= 2) {
        frame.push_back(kBlanks);
        frame.push_back(static_cast<uint8_t>(run - 1));
      } else if (run >= 4 || cell.ch < 32) {
        // A control byte has no place of its own in a frame: it goes as a repeat.
        frame.push_back(kRepeat);
        frame.push_back(static_cast<uint8_t>(run - 1));
        frame.push_back(cell.ch);
      } else {
        frame.insert(frame.end(), run, cell.ch);
      }
      i += run;
    }
  }
  return frame;
}

}  // namespace yoxi
