// Reading the BBS's binary files into their byte images, and the damage noticed on the
// way for the sysop's installation check: a text whose length byte is larger than its
// field (read as the field's width), a file shorter than its record (the rest reads as
// zero).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "door/session/record_view.h"

namespace yoxi {

class File;

// Reads up to image.size() bytes from the current position; gives the count read.
size_t ReadImage(File& file, MutableBytes image);

struct NamedText {
  const char* name;
  TextField field;
};

// Adds a warning for each text of image whose length byte is larger than its width.
void WarnOverlongTexts(std::vector<std::string>& warnings, std::string_view file, ConstBytes image,
                       std::initializer_list<NamedText> texts);
// Adds a warning when a file of size bytes is shorter than the record it holds.
void WarnShortFile(std::vector<std::string>& warnings, std::string_view file, uint64_t size,
                   size_t record_size);

}  // namespace yoxi
