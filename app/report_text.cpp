#include "app/report_text.h"

#include <algorithm>
#include <cstddef>

#include "door/door.h"

namespace zeb {

namespace {

constexpr int kLastColumn = 79;  // the last column a row writes

// The stored text cut so that it ends before column 80.
std::string_view Fitted(int column, std::string_view stored) {
  const int room = column > kLastColumn ? 0 : kLastColumn - column + 1;
  return stored.size() > static_cast<size_t>(room) ? stored.substr(0, room) : stored;
}

// Puts the text as it is to be shown through put (one character at a time).
template <typename Put>
void PutLiteral(std::string_view text, Put put) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '`') {
      put('`');
      put('`');
    } else if (byte < 32) {
      put('?');
    } else {
      put(c);
    }
  }
}

size_t LiteralSize(std::string_view text) {
  size_t size = text.size();
  for (const char c : text) size += c == '`';
  return size;
}

// A move to column (and row) as a code of the door's mark-up: `X column: keeps the
// cursor's row, as MoveCursor(column, WhereY()) does; `G column,row: goes to both. (Short
// enough to need no room of their own.)
std::string ColumnCode(int column) { return "`X" + std::to_string(column) + ":"; }
std::string PlaceCode(int column, int row) {
  return "`G" + std::to_string(column) + "," + std::to_string(row) + ":";
}

}  // namespace

std::string LiteralText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  PutLiteral(text, [&out](char c) { out += c; });
  return out;
}

void WriteAt(yoxi::Door& door, int column, std::string_view code, std::string_view stored) {
  door.control.MoveCursor(column, door.control.WhereY());
  door.output.Write(std::string(code) + LiteralText(Fitted(column, stored)));
}

void RowText::At(int column, std::string_view code, std::string_view stored) {
  const std::string_view fitted = Fitted(column, stored);
  const std::string move = ColumnCode(column);
  const size_t size = move.size() + code.size() + LiteralSize(fitted);
  if (size > kOnePiece) {
    Send();
    WriteAt(door_, column, code, stored);
    return;
  }
  if (size_ + size > kOnePiece) Send();
  Append(move);
  Append(code);
  PutLiteral(fitted, [this](char c) { held_[size_++] = c; });
}

void RowText::Column(int column) { Hold(ColumnCode(column)); }

void RowText::MoveTo(int column, int row) { Hold(PlaceCode(column, row)); }

void RowText::Text(std::string_view marked_up) {
  if (marked_up.size() > kOnePiece) {
    Send();
    door_.output.Write(marked_up);
    return;
  }
  Hold(marked_up);
}

void RowText::Hold(std::string_view text) {
  if (size_ + text.size() > kOnePiece) Send();
  Append(text);
}

void RowText::Append(std::string_view text) {
  std::copy(text.begin(), text.end(), held_.begin() + static_cast<ptrdiff_t>(size_));
  size_ += text.size();
}

void RowText::Send() {
  if (size_ == 0) return;
  const size_t size = size_;
  size_ = 0;
  door_.output.Write(std::string_view(held_.data(), size));
}

}  // namespace zeb
