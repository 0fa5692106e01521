// What the door text device, the display codes and the line editor are given: the
// session record, the host, the terminal's units, the caller's language, each other, and
// the door above them for its idle step, the console and its screen clear (the one that
// shows node messages). A Door converts to one, so it hands itself on.
#pragma once

#include "door/session/door_session.h"
#include "door/session/language.h"
#include "door/term/door_idle.h"
#include "door/term/key_input.h"
#include "door/term/local_screen.h"
#include "door/term/screen_control.h"
#include "door/term/serial_port.h"
#include "platform/platform.h"

namespace yoxi {

class DisplayCodes;
class DoorOutput;

struct DeviceContext {
  DoorSession& session;
  const Platform& platform;
  LocalScreen& screen;
  SerialPort& port;
  ScreenControl& control;
  KeyInput& keys;
  Language& language;
  DisplayCodes& display;
  DoorOutput& output;
  DoorIdle& idle;
  DoorClear& clear;

  Clock& clock() const { return *platform.clock; }
  FileSystem& files() const { return *platform.files; }
  bool IdleStep() const { return idle.IdleStep(); }
  void PresentConsole() const { idle.PresentConsole(); }
  void ClearScreen() const { clear.ClearScreen(); }
};

}  // namespace yoxi
