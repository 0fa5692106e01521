/*
 * Reads and writes integers, low byte first, and length-prefixed texts at byte offsets of an
 * image. The integer functions share one bounds test, so a field that does not fit whole is never
 * touched in part; the signed forms pass through the unsigned ones. Texts are instead cut to what
 * both the field and the image hold.
 */
#include "door/session/record_view.h"

namespace yoxi {

namespace {

// Subtracting after the offset test avoids offset + width, which could wrap for huge values. With
// size 10 and offset 8, width 2 fits and width 4 does not.
bool Fits(size_t size, size_t offset, size_t width) {
  return offset <= size && width <= size - offset;
}

}  // namespace

uint8_t GetU8(ConstBytes image, size_t offset) {
  return Fits(image.size(), offset, 1) ? image[offset] : 0;
}

uint16_t GetU16(ConstBytes image, size_t offset) {
  if (!Fits(image.size(), offset, 2)) return 0;
  return static_cast<uint16_t>(image[offset] | (image[offset + 1] << 8));
}

int16_t GetI16(ConstBytes image, size_t offset) {
  return static_cast<int16_t>(GetU16(image, offset));
}

uint32_t GetU32(ConstBytes image, size_t offset) {
  if (!Fits(image.size(), offset, 4)) return 0;
  // Widened before shifting: a plain byte promotes to int, where a top byte of 128 or more would
  // reach the sign bit.
  return static_cast<uint32_t>(image[offset]) | (static_cast<uint32_t>(image[offset + 1]) << 8) |
         (static_cast<uint32_t>(image[offset + 2]) << 16) |
         (static_cast<uint32_t>(image[offset + 3]) << 24);
}

int32_t GetI32(ConstBytes image, size_t offset) {
  return static_cast<int32_t>(GetU32(image, offset));
}

void PutU8(MutableBytes image, size_t offset, uint8_t value) {
  if (Fits(image.size(), offset, 1)) image[offset] = value;
}

void PutU16(MutableBytes image, size_t offset, uint16_t value) {
  if (!Fits(image.size(), offset, 2)) return;
  image[offset] = static_cast<uint8_t>(value);
  image[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void PutI16(MutableBytes image, size_t offset, int16_t value) {
  PutU16(image, offset, static_cast<uint16_t>(value));
}

void PutU32(MutableBytes image, size_t offset, uint32_t value) {
  if (!Fits(image.size(), offset, 4)) return;
  for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutI32(MutableBytes image, size_t offset, int32_t value) {
  PutU32(image, offset, static_cast<uint32_t>(value));
}

std::string GetText(ConstBytes image, size_t offset, size_t width) {
  return std::string(GetTextView(image, offset, width));
}

std::string_view GetTextView(ConstBytes image, size_t offset, size_t width) {
  if (offset >= image.size()) return {};
  size_t length = image[offset];
  if (length > width) length = width;
  // Cannot wrap, as offset is below the size here; a length byte that ends the image leaves 0
  // characters.
  const size_t available = image.size() - offset - 1;
  if (length > available) length = available;
  return std::string_view(reinterpret_cast<const char*>(image.data() + offset + 1), length);
}

void PutText(MutableBytes image, size_t offset, size_t width, std::string_view text) {
  if (offset >= image.size()) return;
  if (text.size() > width) text = text.substr(0, width);
  const size_t available = image.size() - offset - 1;
  if (text.size() > available) text = text.substr(0, available);
  // Stored after both cuts, so the length matches the characters copied.
  image[offset] = static_cast<uint8_t>(text.size());
  for (size_t i = 0; i < text.size(); ++i) image[offset + 1 + i] = static_cast<uint8_t>(text[i]);
}

// Tests the raw byte, because GetTextView's cut hides the excess: at width 35, a stored 40 gives
// true and 35 false.
bool TextLengthOverflows(ConstBytes image, size_t offset, size_t width) {
  return offset < image.size() && image[offset] > width;
}

}  // namespace yoxi
