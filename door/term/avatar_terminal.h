// A caller's AVATAR terminal as the door draws one: the bytes it receives go through the
// AVATAR step and the ANSI step, without tick codes or display codes. The door's own
// steps draw that way (DoorOutput::Interpret), and so does a terminal of its own, which
// stands for the caller's screen where the door's local screen is judged against it.
#pragma once

#include <string_view>

#include "door/term/ansi_step.h"
#include "door/term/avatar_step.h"
#include "door/term/local_screen.h"
#include "door/term/pen.h"

namespace yoxi {

// Draws received bytes with the two steps (source: whether they are a pattern being
// written out).
void DrawReceived(AvatarInterpreter& avatar, AnsiInterpreter& ansi, std::string_view bytes,
                  AvatarSource source = AvatarSource::kText);

class AvatarTerminal {
 public:
  // A window of the screen's first rows (23 beside a status line, as the door's).
  explicit AvatarTerminal(int window_rows = kScreenRows) { screen.SetWindow(1, window_rows); }
  AvatarTerminal(const AvatarTerminal&) = delete;
  AvatarTerminal& operator=(const AvatarTerminal&) = delete;

  void Receive(std::string_view bytes) { DrawReceived(avatar_, ansi_, bytes); }

  LocalScreen screen;
  Pen pen;

 private:
  AvatarInterpreter avatar_{screen, pen};
  AnsiInterpreter ansi_{screen, pen};
};

}  // namespace yoxi
