// Tick codes: the back-tick mark-up of the library's texts ("`a14:" colour, "`x30:"
// column, "`d196,79:" a line of characters, "`c:" centring). The collector keeps a
// code that is still open across writes; each complete code is carried out with the
// screen-control operations, so its effect follows the caller's terminal.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace yoxi {

class ScreenControl;
struct TerminalMode;

class TickCodes {
 public:
  TickCodes(ScreenControl& control, const TerminalMode& mode) : control_(control), mode_(mode) {}

  // A code holds at most this many characters, the back-tick included.
  static constexpr size_t kCapacity = 10;

  // Whether the character belongs to the tick path (a back-tick, or a code is open).
  bool Takes(uint8_t ch) const;
  // Collects the character; appends to out what is to be shown instead (text of a
  // malformed code, one back-tick for two), and carries out a complete code.
  void Expand(uint8_t ch, std::string& out);
  // With no code open: when text begins with a whole code, carries it out as Expand would
  // one character after the other and gives its length; 0 (nothing done) otherwise.
  size_t ExpandWhole(std::string_view text);

  // The code collected so far ("`a1" while "`a14:" is on its way).
  const std::string& Buffer() const { return buffer_; }

 private:
  void Execute(uint8_t letter, std::string_view arguments);
  ScreenControl& control_;
  const TerminalMode& mode_;
  std::string buffer_;
};

// A text from outside the door (a name from the BBS's files) as it is to be written
// among tick codes: each back-tick doubled (it shows as one) while the codes are
// interpreted, control characters as "?" (they would be display codes or terminal
// commands).
std::string LiteralText(std::string_view text, bool tick_codes_enabled);

// Whether a piece handed to the device begins with the centring code "`c:".
bool StartsWithCentring(std::string_view piece);
// The column at which the piece's first line starts when centred: the codes taken out,
// the display-code pairs (6 or 11 and a letter) replaced by the texts pair_text gives.
using PairText = std::function<std::string(uint8_t lead, uint8_t letter)>;
int CentredColumn(std::string_view piece, const PairText& pair_text);

}  // namespace yoxi
