// The line input editor: one line of text edited in a fixed-width field, the same for
// the caller and the sysop.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>

#include "door/term/device_context.h"

namespace yoxi {

using CharSet = std::bitset<256>;

// Result codes besides the key that ended the editing.
enum EditResult : uint8_t {
  kEditUp = 1,
  kEditDown = 2,
  kEditShiftTab = 3,
  kEditLeftAtStart = 4,
  kEditRightAtEnd = 5,
  kEditFieldFull = 6,
};

class LineEditor {
 public:
  explicit LineEditor(const DeviceContext& door) : door_(door) {}

  bool EditCursorAtEnd = true;
  bool EditClearOnFirstKey = false;
  bool EditInsertMode = true;
  // Non-zero: every character of the text is shown as this one (a password entry).
  uint8_t EditMaskChar = 0;

  uint8_t EditLine(std::string& text, int width, const CharSet& allowed, const CharSet& exit,
                   uint8_t fill);

 private:
  DeviceContext door_;
};

// A set of the byte values from..to.
CharSet CharRange(int from, int to);

}  // namespace yoxi
