// The door text device: the one output channel of the door. Every text written is,
// character by character, interpreted for AVATAR codes, expanded for tick codes and
// display codes, sent to the caller and drawn on the local screen with ANSI sequences
// carried out, so that both screens show the same picture. It also reads a line of
// keys with echo, and stops on the stop keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace yoxi {

class Door;

class DoorOutput {
 public:
  explicit DoorOutput(Door& door);
  ~DoorOutput();

  // One write operation: handed to the device in pieces of at most 128 characters,
  // flushed to the caller at its end. Before the device is installed (start-up
  // messages) the text reaches the local screen only.
  void Write(std::string_view text);
  // The text and a line end (CR LF), as one write.
  void WriteLine(std::string_view text = {});
  // Reads one line with echo (at most 126 characters).
  std::string ReadLine();
  // The sysop-only channel (the saved console output): the local screen only.
  void WriteLocal(std::string_view text);
  void WriteLocalLine(std::string_view text = {});

  // The stop-key set; empty = none. Its first byte is 0 while output is stopped.
  std::string StopKeys;

  // The per-character expander (tick codes and display codes), for those that expand
  // without writing (centring, the line editor's width).
  std::string ExpandChar(uint8_t ch);
  // Redraws the caller's screen from the local screen (the Refresh of the page prompt).
  void RepaintRemote();
  // The AVATAR and ANSI steps' insert mode (screen control turns it off).
  void SetAvatarInsertMode(bool on);
  // Draws received bytes on the local screen as an AVATAR and ANSI terminal draws them:
  // the AVATAR step and the ANSI step, without tick codes or display codes. The tests
  // judge the caller's side of an AVATAR call with it, on a second door.
  void Interpret(std::string_view bytes);
  bool AvatarInsertMode() const;

 private:
  struct State;
  void DeviceWrite(std::string_view piece);
  // Sends an expanded text to the caller and draws it on the local screen.
  void SendAndDraw(std::string_view text);
  Door& door_;
  State* state_;
};

}  // namespace yoxi
