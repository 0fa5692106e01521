#include "platform/screen_dump.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/cp437.h"
#include "platform/pc_colours.h"

namespace yoxi {
namespace {

// The SGR sequence that sets a PC attribute from scratch.
std::string AnsiAttribute(uint8_t attr) {
  std::string sgr = "\x1b[0;";
  if (attr & 0x08) sgr += "1;";
  if (attr & 0x80) sgr += "5;";
  sgr += '3';
  sgr += static_cast<char>('0' + kColourOrder[attr & 7]);
  sgr += ";4";
  sgr += static_cast<char>('0' + kColourOrder[(attr >> 4) & 7]);
  sgr += 'm';
  return sgr;
}

// Bytes that viewers and terminals would take as controls (the cursor would move or
// the colour sequences break): written as a blank so the columns stay in place.
bool IsLayoutControl(uint8_t c) {
  return c == 0 || c == 7 || c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == 26 ||
         c == 27;
}

// A cell that shows nothing: a blank on black without blink.
bool IsEmpty(const Cell& cell) {
  return (cell.ch == ' ' || IsLayoutControl(cell.ch) || cell.ch == 255) && (cell.attr & 0xF0) == 0;
}

bool EndsWith(const std::string& text, const char* tail) {
  const std::string t(tail);
  if (text.size() < t.size()) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[text.size() - t.size() + i])) != t[i])
      return false;
  }
  return true;
}

}  // namespace

std::string ScreenDumpText(const VideoMemory& screen) {
  std::string text;
  text.reserve(kScreenRows * (kScreenColumns * 3 + 1));
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      AppendUtf8(kCp437ToUnicode[screen.at(column, row).ch], text);
    }
    text += '\n';
  }
  return text;
}

// Each line is written up to its last cell that shows something, in the colours of the
// screen, and ended by CR LF. A line that fills all 80 columns has no line end: the
// viewer's own wrap at the 80th column moves to the next line, and a CR LF there would
// leave an empty line in the viewers that wrap at once.
std::string ScreenDumpAnsi(const VideoMemory& screen) {
  std::string ansi;
  int current = -1;
  for (int row = 0; row < kScreenRows; ++row) {
    int length = kScreenColumns;
    while (length > 0 && IsEmpty(screen.at(length - 1, row))) --length;
    for (int column = 0; column < length; ++column) {
      const Cell& cell = screen.at(column, row);
      if (cell.attr != current) {
        ansi += AnsiAttribute(cell.attr);
        current = cell.attr;
      }
      ansi += static_cast<char>(IsLayoutControl(cell.ch) ? ' ' : cell.ch);
    }
    if (length < kScreenColumns) {
      // The rest of the line is black: the line end is made in the default colours, so
      // the viewer fills nothing with a colour.
      if (current > 0 && (current & 0x70) != 0) {
        ansi += "\x1b[0m";
        current = 7;
      }
      ansi += "\r\n";
    }
  }
  ansi += "\x1b[0m";
  return ansi;
}

FileResult WriteScreenDump(const std::string& path, const VideoMemory& screen) {
  const std::string bytes =
      EndsWith(path, ".ans") ? ScreenDumpAnsi(screen) : ScreenDumpText(screen);
  errno = 0;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) {
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file.fail()) return {};
  }
  return FileResult::Failed(errno != 0 ? std::strerror(errno) : "cannot be written");
}

}  // namespace yoxi
