// What the units below the door ask of it: key input and the text device, while they wait
// or write, one pass of the door's idle step and the sysop's screen brought up to date;
// the display codes and the repaint, the door's clear of the screen; screen control, a
// write through the whole text device. The door installs itself (and the device); the
// units know nothing of what the idle step runs.
#pragma once

#include <string_view>

namespace yoxi {

class DoorIdle {
 public:
  virtual ~DoorIdle() = default;
  // One pass of the idle step; true when a key is queued. May end the door.
  virtual bool IdleStep() = 0;
  // Brings the sysop's console up to date with the local screen (and rings its bells).
  virtual void PresentConsole() = 0;
  // How long a wait for a key may sleep before the idle step has something to do that
  // no key, byte or hang-up brings (the time watch's next minute, the status line's next
  // change); a byte from the caller or the sysop ends the wait sooner.
  virtual int MillisecondsUntilDue() = 0;
};

// The door's own clear of both screens, which also shows the node messages waiting for
// this line: the display codes and the repaint clear the screen this way.
class DoorClear {
 public:
  virtual ~DoorClear() = default;
  virtual void ClearScreen() = 0;
};

// Where screen control writes text that must go through the whole text device (a
// plain terminal's cursor moves, repeats and the clear's erase), so that both screens
// and every step of the device see it.
class TextWriter {
 public:
  virtual ~TextWriter() = default;
  virtual void Write(std::string_view text) = 0;
};

}  // namespace yoxi
