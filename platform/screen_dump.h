// The local screen written to a file when the door ends (--screen-dump=FILE).
#pragma once

#include <string>

#include "platform/files.h"
#include "platform/video_memory.h"

namespace yoxi {

// Writes the screen to path; why not when it could not.
//   FILE.ans: code page 437 bytes with ANSI colour sequences, a file ANSI-art viewers
//     and a terminal's "cat" show as the screen was.
//   anything else (FILE.txt): UTF-8 text, 25 lines of 80 characters, each ended by "\n".
FileResult WriteScreenDump(const std::string& path, const VideoMemory& screen);

// The two forms as bytes.
std::string ScreenDumpText(const VideoMemory& screen);
std::string ScreenDumpAnsi(const VideoMemory& screen);

}  // namespace yoxi
