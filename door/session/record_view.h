// Little-endian fields and length-prefixed texts over the exact byte image of a BBS
// record. Every record type (EXITINFO.BBS, CONFIG.RA, LASTCALL.BBS, USERON.BBS ...) is a
// byte array read and written through these helpers; no packed struct is ever laid
// over file bytes. Reads outside the image give 0 or the empty text; writes outside it
// do nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace yoxi {

using ConstBytes = std::span<const uint8_t>;
using MutableBytes = std::span<uint8_t>;

uint8_t GetU8(ConstBytes image, size_t offset);
uint16_t GetU16(ConstBytes image, size_t offset);
int16_t GetI16(ConstBytes image, size_t offset);
uint32_t GetU32(ConstBytes image, size_t offset);
int32_t GetI32(ConstBytes image, size_t offset);

void PutU8(MutableBytes image, size_t offset, uint8_t value);
void PutU16(MutableBytes image, size_t offset, uint16_t value);
void PutI16(MutableBytes image, size_t offset, int16_t value);
void PutU32(MutableBytes image, size_t offset, uint32_t value);
void PutI32(MutableBytes image, size_t offset, int32_t value);

// A text[width] field: one length byte and width character bytes. A length byte
// larger than the width reads as the width (reading on would show the next field's
// bytes as text).
std::string GetText(ConstBytes image, size_t offset, size_t width);
// The same text where it stands in the image (valid while the image is).
std::string_view GetTextView(ConstBytes image, size_t offset, size_t width);
// Stores text cut to width; the character bytes after the new length keep whatever
// they held.
void PutText(MutableBytes image, size_t offset, size_t width, std::string_view text);
// Whether the stored length byte is larger than the field's width (a damaged field).
bool TextLengthOverflows(ConstBytes image, size_t offset, size_t width);

// Field descriptors: a record layout is written down as a table of these, at the
// offsets of the file format (see exit_info.h), and read with Get / stored with Set.
// clang-format off
struct U8Field { size_t offset; };
struct BoolField { size_t offset; };
struct U16Field { size_t offset; };
struct I16Field { size_t offset; };
struct U32Field { size_t offset; };
struct I32Field { size_t offset; };
struct TextField { size_t offset; size_t width; };
// clang-format on

inline uint8_t Get(ConstBytes b, U8Field f) { return GetU8(b, f.offset); }
inline bool Get(ConstBytes b, BoolField f) { return GetU8(b, f.offset) != 0; }
inline uint16_t Get(ConstBytes b, U16Field f) { return GetU16(b, f.offset); }
inline int16_t Get(ConstBytes b, I16Field f) { return GetI16(b, f.offset); }
inline uint32_t Get(ConstBytes b, U32Field f) { return GetU32(b, f.offset); }
inline int32_t Get(ConstBytes b, I32Field f) { return GetI32(b, f.offset); }
inline std::string Get(ConstBytes b, TextField f) { return GetText(b, f.offset, f.width); }
inline std::string_view View(ConstBytes b, TextField f) {
  return GetTextView(b, f.offset, f.width);
}

inline void Set(MutableBytes b, U8Field f, uint8_t v) { PutU8(b, f.offset, v); }
inline void Set(MutableBytes b, BoolField f, bool v) { PutU8(b, f.offset, v ? 1 : 0); }
inline void Set(MutableBytes b, U16Field f, uint16_t v) { PutU16(b, f.offset, v); }
inline void Set(MutableBytes b, I16Field f, int16_t v) { PutI16(b, f.offset, v); }
inline void Set(MutableBytes b, U32Field f, uint32_t v) { PutU32(b, f.offset, v); }
inline void Set(MutableBytes b, I32Field f, int32_t v) { PutI32(b, f.offset, v); }
inline void Set(MutableBytes b, TextField f, std::string_view v) {
  PutText(b, f.offset, f.width, v);
}

// A view of a record inside some larger image (a UserRecord inside EXITINFO.BBS).
class RecordView {
 public:
  explicit RecordView(MutableBytes bytes) : bytes_(bytes) {}
  template <typename F>
  auto Get(F field) const {
    return yoxi::Get(ConstBytes(bytes_), field);
  }
  std::string_view View(TextField field) const { return yoxi::View(ConstBytes(bytes_), field); }
  template <typename F, typename V>
  void Set(F field, V value) {
    yoxi::Set(bytes_, field, value);
  }
  MutableBytes bytes() const { return bytes_; }

 private:
  MutableBytes bytes_;
};

// A whole record of N bytes, owned. Bytes that no field names are kept exactly.
template <size_t N>
struct ByteImage {
  static constexpr size_t kSize = N;
  std::array<uint8_t, N> bytes{};

  template <typename F>
  auto Get(F field) const {
    return yoxi::Get(ConstBytes(bytes), field);
  }
  std::string_view View(TextField field) const { return yoxi::View(ConstBytes(bytes), field); }
  template <typename F, typename V>
  void Set(F field, V value) {
    yoxi::Set(MutableBytes(bytes), field, value);
  }
  void Clear() { bytes.fill(0); }
  MutableBytes span() { return MutableBytes(bytes); }
  ConstBytes span() const { return ConstBytes(bytes); }
};

}  // namespace yoxi
