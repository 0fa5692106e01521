// The line input editor. The field is drawn at the cursor as the text and fill
// characters; every change is written through the door text device, so the caller's
// screen and the sysop's show the same field.
#include "door/term/line_editor.h"

#include <algorithm>

#include "door/term/door_output.h"
#include "platform/pc_keys.h"

namespace yoxi {

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kCtrlV = 22;
constexpr uint8_t kCtrlY = 25;

}  // namespace

CharSet CharRange(int from, int to) {
  from = std::max(from, 0);
  to = std::min(to, 255);
  if (from > to) return {};
  // All 256 set, then shifted down to the range's width and up to its start: a few word
  // moves instead of a bit at a time (every field and prompt makes one).
  CharSet set;
  set.set();
  set >>= static_cast<size_t>(255 - (to - from));
  set <<= static_cast<size_t>(from);
  return set;
}

namespace {

// One editing run: the text, the cursor index and the drawing of the field.
class Field {
 public:
  Field(const DeviceContext& door, std::string& text, uint8_t fill, uint8_t mask)
      : door_(door), text_(text), fill_(static_cast<char>(fill)), mask_(static_cast<char>(mask)) {}

  size_t p = 0;  // characters before the cursor

  void Write(std::string_view s) { door_.output.Write(s); }
  // Characters of the text as the field shows them: each as the mask character when
  // there is one.
  std::string Shown(std::string_view s) const {
    return mask_ == 0 ? std::string(s) : std::string(s.size(), mask_);
  }
  void WriteText(std::string_view s) {
    if (mask_ == 0) {
      Write(s);
    } else {
      Write(std::string(s.size(), mask_));
    }
  }

  void Back(size_t n) {
    if (n > 0)
      door_.control.MoveCursor(door_.control.WhereX() - static_cast<int>(n),
                               door_.control.WhereY());
  }

  // Moves the cursor to index t of the text (0..length).
  void MoveTo(size_t t) {
    if (t < p) {
      Back(p - t);
    } else if (t > p) {
      if (PlainTerminal()) {
        // A plain terminal moves right only by printing: print the characters that are
        // there, so the field keeps showing the text.
        WriteText(std::string_view(text_).substr(p, t - p));
      } else {
        door_.control.MoveCursor(door_.control.WhereX() + static_cast<int>(t - p),
                                 door_.control.WhereY());
      }
    }
    p = t;
  }

  // Ctrl-Y: the text is erased from its end back to the start of the field.
  void Clear() {
    MoveTo(text_.size());
    const std::string rub{static_cast<char>(kBackspace), fill_, static_cast<char>(kBackspace)};
    while (!text_.empty()) {
      Write(rub);
      text_.pop_back();
    }
    p = 0;
  }

  // Redraws from the cursor to the end of the text and one fill character (the text has
  // just lost a character there), then puts the cursor back.
  void RedrawTail() {
    Write(Shown(std::string_view(text_).substr(p)) + fill_);
    Back(text_.size() - p + 1);
  }

  bool PlainTerminal() const {
    const DoorSession& s = door_.session;
    return s.LibraryStarted && !s.RemoteOutputSuspended && !s.RemoteAnsi && !s.RemoteAvatar;
  }

 private:
  const DeviceContext& door_;
  std::string& text_;
  char fill_;
  char mask_;
};

bool IsWordBlank(char c) { return c == ' '; }

}  // namespace

uint8_t LineEditor::EditLine(std::string& text, int width, const CharSet& allowed_keys,
                             const CharSet& exit, uint8_t fill) {
  CharSet allowed = allowed_keys;
  if (door_.session.TickCodesEnabled) allowed.reset('`');
  const size_t w = static_cast<size_t>(std::clamp(width, 1, 255));
  if (text.size() > w) text.resize(w);

  Field field(door_, text, fill, EditMaskChar);
  field.WriteText(text);
  door_.control.RepeatChar(fill, static_cast<int>(w - text.size()));

  bool insert = EditInsertMode;
  bool first_key = EditClearOnFirstKey;
  if (EditCursorAtEnd) {
    field.p = text.size();
    field.Back(w - text.size());
  } else {
    field.p = 0;
    field.Back(w);
  }

  uint8_t result = 0;
  do {
    const uint8_t key = door_.keys.ReadKey();
    if (key != 0) {
      result = key;
      switch (key) {
        case kCtrlY:
          field.Clear();
          break;
        case kCtrlV:
          insert = !insert;
          break;
        case kBackspace:
          if (field.p > 0) {
            text.erase(field.p - 1, 1);
            --field.p;
            field.Write("\b");
            field.RedrawTail();
          }
          break;
        default: {
          const bool taken =
              allowed.test(key) && (first_key || (field.p < w && (text.size() < w || !insert)));
          if (!taken) {
            if (!exit.test(key)) field.Write("\a");
            break;
          }
          if (first_key) field.Clear();
          if (insert) {
            text.insert(field.p, 1, static_cast<char>(key));
            field.WriteText(std::string_view(text).substr(field.p));
            ++field.p;
            field.Back(text.size() - field.p);
          } else {
            if (field.p == text.size()) {
              text.push_back(static_cast<char>(key));
            } else {
              text[field.p] = static_cast<char>(key);
            }
            ++field.p;
            const char typed = static_cast<char>(key);
            field.WriteText(std::string_view(&typed, 1));
          }
          if (field.p == w) result = kEditFieldFull;
          break;
        }
      }
    } else {
      const uint8_t code = door_.keys.ReadKey();
      result = 0;
      switch (code) {
        case scan::kHome:
          field.MoveTo(0);
          break;
        case scan::kEnd:
          field.MoveTo(text.size());
          break;
        case scan::kLeft:
          if (field.p > 0) {
            field.MoveTo(field.p - 1);
          } else {
            result = kEditLeftAtStart;
          }
          break;
        case scan::kRight:
          if (field.p < text.size()) {
            field.MoveTo(field.p + 1);
          } else {
            result = kEditRightAtEnd;
          }
          break;
        case scan::kUp:
          result = kEditUp;
          break;
        case scan::kDown:
          result = kEditDown;
          break;
        case scan::kShiftTab:
          result = kEditShiftTab;
          break;
        case scan::kInsert:
          insert = !insert;
          break;
        case scan::kDelete:
          // At the end of the text there is nothing under the cursor (and in a full
          // field a fill written there would fall outside it).
          if (field.p < text.size()) {
            text.erase(field.p, 1);
            field.RedrawTail();
          }
          break;
        case scan::kCtrlLeft:
          if (field.p > 0) {
            size_t t = field.p - 1;
            while (t > 0 && IsWordBlank(text[t])) --t;
            while (t > 0 && !IsWordBlank(text[t - 1])) --t;
            field.MoveTo(t);
          }
          break;
        case scan::kCtrlRight:
          if (field.p < text.size()) {
            size_t t = field.p + 1;
            while (t < text.size() && !IsWordBlank(text[t])) ++t;
            while (t < text.size() && IsWordBlank(text[t])) ++t;
            field.MoveTo(t);
          }
          break;
        default:
          break;
      }
    }
    first_key = false;
  } while (!exit.test(result));
  return result;
}

}  // namespace yoxi
