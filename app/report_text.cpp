#include "app/report_text.h"

#include <algorithm>
#include <array>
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
// cursor's row, as MoveCursor(column, WhereY()) does; `G column,row: goes to both.
class MoveCode {
 public:
  explicit MoveCode(int column) {
    Put("`X");
    Number(column);
    Put(":");
  }
  MoveCode(int column, int row) {
    Put("`G");
    Number(column);
    Put(",");
    Number(row);
    Put(":");
  }
  std::string_view text() const { return std::string_view(text_.data(), size_); }

 private:
  void Put(std::string_view part) {
    for (const char c : part) text_[size_++] = c;
  }
  void Number(int n) {
    std::array<char, 10> digits;  // an int has at most 10
    size_t count = 0;
    auto rest = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    do {
      digits[count++] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0 && count < digits.size());
    if (n < 0) text_[size_++] = '-';
    while (count > 0) text_[size_++] = digits[--count];
  }
  std::array<char, 32> text_;  // "`G", two numbers of 11 characters, "," and ":"
  size_t size_ = 0;
};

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
  const MoveCode move(column);
  const size_t size = move.text().size() + code.size() + LiteralSize(fitted);
  if (size > kOnePiece) {
    Send();
    WriteAt(door_, column, code, stored);
    return;
  }
  if (size_ + size > kOnePiece) Send();
  Append(move.text());
  Append(code);
  PutLiteral(fitted, [this](char c) { held_[size_++] = c; });
}

void RowText::Column(int column) { Hold(MoveCode(column).text()); }

void RowText::MoveTo(int column, int row) { Hold(MoveCode(column, row).text()); }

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
