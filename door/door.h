// A door: the session record, the host it runs on and the library's subsystems, for one
// run of the program. Every operation of the library reaches the others through it.
#pragma once

#include "door/chat/node_messages.h"
#include "door/chat/sysop_chat.h"
#include "door/console/status_line.h"
#include "door/console/sysop_keys.h"
#include "door/session/bbs_log.h"
#include "door/session/door_session.h"
#include "door/session/language.h"
#include "door/session/time_watch.h"
#include "door/term/display_codes.h"
#include "door/term/door_output.h"
#include "door/term/key_input.h"
#include "door/term/line_editor.h"
#include "door/term/local_screen.h"
#include "door/term/screen_control.h"
#include "door/term/serial_port.h"
#include "platform/platform.h"

namespace yoxi {

class Door {
 public:
  explicit Door(const Platform& platform);
  Door(const Door&) = delete;
  Door& operator=(const Door&) = delete;

  Platform platform;
  DoorSession session;

  LocalScreen screen;
  SerialPort port;
  ScreenControl control;
  DisplayCodes display;
  DoorOutput output;
  KeyInput keys;
  TimeWatch watch;
  StatusLine status;
  SysopKeys hotkeys;
  Language language;
  BbsLog log;
  LineEditor editor;
  NodeMessages messages;
  SysopChat chat;

  Clock& clock() { return *platform.clock; }
  Environment& env() { return *platform.env; }
  FileSystem& files() { return *platform.files; }
  Console& console() { return *platform.console; }

  // Brings the sysop's console up to date with the local screen (and rings its bells).
  void PresentConsole();
  // Shortcuts for the texts every screen uses.
  std::string Text(uint16_t prompt) { return language.LanguageText(prompt); }
};

}  // namespace yoxi
