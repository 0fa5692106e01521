// The sysop's console seam, in place of the PC screen and keyboard.
//
// A Console shows the door's video memory and gives the sysop's keys as PC key codes:
// an ordinary key as one byte, an extended key as byte 0 followed by its scan code.
#pragma once

#include <cstdint>
#include <string>

#include "platform/video_memory.h"

namespace yoxi {

class Console {
 public:
  virtual ~Console() = default;

  // Brings the display up to date with the video memory and the cursor (0-based);
  // only cells that changed since the last call are drawn.
  virtual void Present(const VideoMemory& screen, int cursor_column, int cursor_row) = 0;
  // The status line folded into one row, shown in place of its two rows by a console of
  // fewer rows than the PC screen; null while the door shows no status line. The console
  // keeps a copy and shows it from the next Present on.
  virtual void SetStatusRow(const CellRow* row) { (void)row; }
  // Whether a key byte is waiting.
  virtual bool KeyWaiting() = 0;
  // The next key byte (an extended key gives 0 and then the scan code on the next
  // call), or -1 when none is waiting.
  virtual int ReadKey() = 0;
  // Whether keys already taken from the terminal wait in the console, which a poll of
  // its descriptor does not see. The default asks KeyWaiting, which looks at the
  // terminal too.
  virtual bool HoldsKeys() { return KeyWaiting(); }
  // Whether Shift was held with the last key read (the chat's "Shift key held" test).
  virtual bool ShiftHeld() const { return false; }
  // Rings the sysop's bell (the page sound).
  virtual void Bell() = 0;
  // Gives the terminal back for a child program (in its normal mode), and takes it
  // again afterwards, drawing the whole screen anew.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // The terminal's descriptor, for a child program's standard input, output and error;
  // -1 when there is no terminal (the child then gets /dev/null).
  virtual int TerminalDescriptor() const { return -1; }
  // Gives the terminal back in its old state for good. Safe to call twice.
  virtual void Restore() = 0;
  // The descriptor to poll for keys, or -1.
  virtual int PollDescriptor() const = 0;
  // How many milliseconds from now a key begun on the keyboard (a lone ESC, a sequence
  // cut short) is settled, though no more bytes come; -1 when none is begun.
  virtual int MillisecondsUntilKeySettles() { return -1; }
  // Whether the console changes without anything waking the door for it (a terminal
  // whose resize sends the door no signal, not being its controlling terminal): a door
  // waiting for a key then wakes at least once a second, so that its refresh follows.
  virtual bool NeedsLooks() const { return false; }
  // False for --console=none: no display and no keyboard.
  virtual bool HasKeyboard() const = 0;
};

// No display, no keys: the screen is still kept in memory.
class NullConsole : public Console {
 public:
  void Present(const VideoMemory&, int, int) override {}
  bool KeyWaiting() override { return false; }
  int ReadKey() override { return -1; }
  void Bell() override {}
  void Suspend() override {}
  void Resume() override {}
  void Restore() override {}
  int PollDescriptor() const override { return -1; }
  bool HasKeyboard() const override { return false; }
};

}  // namespace yoxi
