// The door text device: the one output channel of the door. Every text written is,
// character by character, interpreted for AVATAR codes, expanded for tick codes and
// display codes, sent to the caller and drawn on the local screen with ANSI sequences
// carried out, so that both screens show the same picture. It also reads a line of
// keys with echo, and stops on the stop keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "door/term/avatar_step.h"
#include "door/term/device_context.h"
#include "door/term/door_idle.h"

namespace yoxi {

// The keys that end the current output, and whether one of them has ended it: the rest
// of the output is then shown nowhere. A new set (or none) lets output run again.
class StopKeySet {
 public:
  StopKeySet& operator=(std::string keys) {
    keys_ = std::move(keys);
    stopped_ = false;
    return *this;
  }
  void clear() { *this = std::string(); }
  bool empty() const { return keys_.empty(); }
  bool Has(uint8_t key) const { return keys_.find(static_cast<char>(key)) != std::string::npos; }
  const std::string& Keys() const { return keys_; }
  bool Stopped() const { return stopped_; }
  // A stop key was pressed (only while there is a set).
  void Stop() { stopped_ = !keys_.empty(); }
  friend bool operator==(const StopKeySet& set, std::string_view keys) { return set.keys_ == keys; }

 private:
  std::string keys_;
  bool stopped_ = false;
};

class DoorOutput : public TextWriter {
 public:
  explicit DoorOutput(const DeviceContext& door);
  ~DoorOutput();

  // One write operation: handed to the device in pieces of at most 128 characters,
  // flushed to the caller at its end, each piece followed by an idle step. Before the
  // device is installed (start-up messages) the text reaches the local screen only.
  void Write(std::string_view text) override;
  // The text and a line end (CR LF), as one write.
  void WriteLine(std::string_view text = {});
  // Reads one line with echo (at most 126 characters).
  std::string ReadLine();
  // The sysop-only channel (the saved console output): the local screen only.
  void WriteLocal(std::string_view text);
  void WriteLocalLine(std::string_view text = {});

  // The stop keys in force; empty = none.
  StopKeySet StopKeys;

  // The per-character expander (tick codes and display codes), for those that expand
  // without writing (centring, the line editor's width); the second form appends to out.
  std::string ExpandChar(uint8_t ch);
  void ExpandChar(uint8_t ch, std::string& out);
  // Redraws the caller's screen from the local screen (the Refresh of the page prompt).
  void RepaintRemote();
  // Draws received bytes on the local screen as an AVATAR and ANSI terminal draws them:
  // the AVATAR step and the ANSI step, without tick codes or display codes. The tests
  // judge the caller's side of an AVATAR call with it, on a second door.
  void Interpret(std::string_view bytes, AvatarSource source = AvatarSource::kText);

 private:
  struct State;
  // The device takes a text in pieces of this many characters.
  static constexpr size_t kPieceSize = 128;
  void WritePieces(std::string_view text, AvatarSource source);
  // One piece: the device, the flush to the caller, the console and an idle step.
  void WritePiece(std::string_view piece, AvatarSource source);
  // A pattern repeated, in the pieces of its whole text.
  void WritePattern(std::string_view pattern, size_t repeats);
  void DeviceWrite(std::string_view piece, AvatarSource source);
  // Sends an expanded text to the caller and draws it on the local screen.
  void SendAndDraw(std::string_view text);
  // The same for an AVATAR caller's text with line ends.
  [[gnu::noinline]] void SendAndDrawScrolling(std::string_view text);
  // Whether the device would hand a text of characters that every step passes on straight
  // to SendAndDraw: no stop keys to look for, and no AVATAR, tick or display code open.
  bool NothingHeld() const;
  // Puts text on the local screen alone, without showing the console.
  void PutLocal(std::string_view text);
  DeviceContext door_;
  State* state_;
};

}  // namespace yoxi
