// A row of the door's local screen as the test reads it back.
#pragma once

#include <string>

#include "platform/video_memory.h"

namespace yoxi::testing {

// Row (1-based) of the local screen as its bytes, one per column.
inline std::string ScreenRow(const VideoMemory& video, int row) {
  std::string text;
  for (int c = 0; c < kScreenColumns; ++c) text += static_cast<char>(video.at(c, row - 1).ch);
  return text;
}

}  // namespace yoxi::testing
