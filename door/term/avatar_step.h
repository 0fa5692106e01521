// The local AVATAR interpreter (AVATAR/0+ codes as BBS screens use them): the first step
// of every character written. A complete code is carried out on the local screen and
// sent to the caller as one piece; the code being collected lives across writes.
//
// Where ours differs from AVATAR/0+: a pattern repeat (22, 25) met while a pattern is
// being written is dropped, so a screen file cannot nest repeats without bound; a
// pattern repeat leaves insert mode as it was (the caller receives only the pattern, so
// its terminal's insert mode stays); a code that outgrows its 255-byte collector is
// dropped.
#pragma once

#include <cstdint>
#include <string>

namespace yoxi {

class Door;

class AvatarInterpreter {
 public:
  explicit AvatarInterpreter(Door& door) : door_(door) {}

  static constexpr size_t kCapacity = 255;

  // Appends to out what goes on: the character itself when no code is open and it
  // starts none; the two bytes of an invalid 22 code; otherwise nothing. True when out
  // holds the two bytes of an invalid code: they were a pending code, so they are
  // ordinary text that no tick code or display code may take, and the caller gets them
  // together.
  bool AvatarStep(uint8_t ch, std::string& out);
  bool Pending() const { return !sequence_.empty(); }

  // While on, printable characters are inserted on the local screen (22, 9).
  bool InsertMode = false;

 private:
  void Execute();
  Door& door_;
  std::string sequence_;
  int pattern_depth_ = 0;
};

}  // namespace yoxi
