#include "app/report_text.h"

#include <charconv>

#include "door/door.h"

namespace zeb {

namespace {

constexpr int kLastColumn = 79;  // the last column a row writes
// The door output hands a write on in pieces of this many characters.
constexpr size_t kOnePiece = 128;

// The stored text cut so that it ends before column 80.
std::string_view Fitted(int column, std::string_view stored) {
  const int room = column > kLastColumn ? 0 : kLastColumn - column + 1;
  return stored.size() > static_cast<size_t>(room) ? stored.substr(0, room) : stored;
}

void AppendLiteral(std::string& out, std::string_view text) {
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
  explicit MoveCode(int column) { Put("`X", column, ':'); }
  MoveCode(int column, int row) {
    Put("`G", column, ',');
    Put("", row, ':');
  }
  std::string_view text() const { return std::string_view(text_, size_); }

 private:
  void Put(std::string_view lead, int number, char after) {
    for (const char c : lead) text_[size_++] = c;
    size_ =
        static_cast<size_t>(std::to_chars(text_ + size_, text_ + sizeof text_, number).ptr - text_);
    text_[size_++] = after;
  }
  char text_[32];
  size_t size_ = 0;
};

}  // namespace

std::string LiteralText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  AppendLiteral(out, text);
  return out;
}

void WriteAt(yoxi::Door& door, int column, std::string_view code, std::string_view stored) {
  door.control.MoveCursor(column, door.control.WhereY());
  door.output.Write(std::string(code) + LiteralText(Fitted(column, stored)));
}

RowText::RowText(yoxi::Door& door) : door_(door) { held_.reserve(kOnePiece); }

void RowText::At(int column, std::string_view code, std::string_view stored) {
  const std::string_view fitted = Fitted(column, stored);
  const MoveCode move(column);
  const size_t size = move.text().size() + code.size() + LiteralSize(fitted);
  if (size > kOnePiece) {
    Send();
    WriteAt(door_, column, code, stored);
    return;
  }
  if (held_.size() + size > kOnePiece) Send();
  held_.append(move.text()).append(code);
  AppendLiteral(held_, fitted);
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
  if (held_.size() + text.size() > kOnePiece) Send();
  held_.append(text);
}

void RowText::Send() {
  if (held_.empty()) return;
  door_.output.Write(held_);
  held_.clear();
}

}  // namespace zeb
