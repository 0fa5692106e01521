// Tick codes: the back-tick mark-up of the library's texts ("`a14:" colour, "`x30:"
// column, "`d196,79:" a line of characters, "`c:" centring). The collector keeps a
// code that is still open across writes; each complete code is carried out with the
// screen-control operations, so its effect follows the caller's terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace yoxi {

class Door;

class TickCodes {
 public:
  explicit TickCodes(Door& door) : door_(door) {}

  // A code holds at most this many characters, the back-tick included.
  static constexpr size_t kCapacity = 10;

  // Whether the character belongs to the tick path (a back-tick, or a code is open).
  bool Takes(uint8_t ch) const;
  // Collects the character; appends to out what is to be shown instead (text of a
  // malformed code, one back-tick for two), and carries out a complete code.
  void Expand(uint8_t ch, std::string& out);

  // The code collected so far ("`a1" while "`a14:" is on its way).
  const std::string& Buffer() const { return buffer_; }

 private:
  void Execute(uint8_t letter, std::string_view arguments);
  Door& door_;
  std::string buffer_;
};

// Whether a piece handed to the device begins with the centring code "`c:".
bool StartsWithCentring(std::string_view piece);
// The column at which the piece's first line starts when centred: the codes taken out,
// the display-code pairs replaced by their texts.
int CentredColumn(Door& door, std::string_view piece);

}  // namespace yoxi
