/*
 * Fills byte images from files and words the damage found as lines appended to the caller's
 * warning list; the two checks only report, and change neither image nor file.
 */
#include "door/session/image_reading.h"

#include "platform/files.h"

namespace yoxi {

size_t ReadImage(File& file, MutableBytes image) {
  size_t total = 0;
  while (total < image.size()) {
    const size_t n = file.Read(image.data() + total, image.size() - total);
    // A read may give fewer bytes than asked, so only a count of 0 ends the loop early; the image
    // beyond the total is then left untouched here.
    if (n == 0) break;
    total += n;
  }
  return total;
}

void WarnOverlongTexts(std::vector<std::string>& warnings, std::string_view file, ConstBytes image,
                       std::initializer_list<NamedText> texts) {
  for (const NamedText& t : texts) {
    // With a width of 35, a length byte of 40 is reported and one of 35 is not.
    if (!TextLengthOverflows(image, t.field.offset, t.field.width)) continue;
    warnings.push_back(std::string(file) + ": the length byte of " + t.name + " (offset " +
                       std::to_string(t.field.offset) + ") is " +
                       std::to_string(GetU8(image, t.field.offset)) + ", larger than its " +
                       std::to_string(t.field.width) + " characters; read as " +
                       std::to_string(t.field.width));
  }
}

void WarnShortFile(std::vector<std::string>& warnings, std::string_view file, uint64_t size,
                   size_t record_size) {
  if (size >= record_size) return;
  warnings.push_back(std::string(file) + " holds " + std::to_string(size) +
                     " bytes, shorter than its " + std::to_string(record_size) +
                     "-byte record; the rest reads as zero");
}

}  // namespace yoxi
