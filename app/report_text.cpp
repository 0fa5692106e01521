#include "app/report_text.h"

#include "door/door.h"

namespace zeb {

namespace {
constexpr int kLastColumn = 79;  // the last column a row writes
}

std::string LiteralText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '`') {
      out += "``";
    } else if (byte < 32) {
      out += '?';
    } else {
      out += c;
    }
  }
  return out;
}

void WriteAt(yoxi::Door& door, int column, std::string_view code, std::string_view stored) {
  door.control.MoveCursor(column, door.control.WhereY());
  const int room = column > kLastColumn ? 0 : kLastColumn - column + 1;
  if (stored.size() > static_cast<size_t>(room)) stored = stored.substr(0, room);
  door.output.Write(std::string(code) + LiteralText(stored));
}

}  // namespace zeb
