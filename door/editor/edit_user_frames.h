// The three frames of the sysop's user editor, kept in the source as pictures of the
// screen (see edit_user_frames.cpp) and encoded into frame bytes once, on first use.
#pragma once

#include <cstdint>
#include <vector>

#include "door/editor/screen_frame.h"

namespace yoxi {

// The main page: the whole screen, drawn at column 1, row 1.
inline constexpr int kMainFrameColumn = 1;
inline constexpr int kMainFrameRow = 1;
const std::vector<uint8_t>& MainFrame();

// The flags page, over the right of the main page: columns 51-76, rows 2-19.
inline constexpr int kFlagsFrameColumn = 51;
inline constexpr int kFlagsFrameRow = 2;
const std::vector<uint8_t>& FlagsFrame();

// The password box: columns 11-43, rows 3-7.
inline constexpr int kPasswordFrameColumn = 11;
inline constexpr int kPasswordFrameRow = 3;
const std::vector<uint8_t>& PasswordFrame();

// Each frame at its place, as the editor draws it.
const FramePicture& MainFramePicture();
const FramePicture& FlagsFramePicture();
const FramePicture& PasswordFramePicture();

}  // namespace yoxi
