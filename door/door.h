// A door: the session record, the host it runs on and the library's subsystems, for one
// run of the program. The door's own operations (the idle step, the time check, the
// screen clear that shows node messages) are the only ones that call across the
// subsystems; each subsystem below is handed only what it uses. Hotkey actions and the
// screens of the door's features are door-level operations and may take the whole Door.
#pragma once

#include "door/chat/node_messages.h"
#include "door/chat/sysop_chat.h"
#include "door/console/status_line.h"
#include "door/console/sysop_keys.h"
#include "door/session/bbs_log.h"
#include "door/session/door_session.h"
#include "door/session/language.h"
#include "door/session/session_context.h"
#include "door/session/startup_notices.h"
#include "door/session/time_watch.h"
#include "door/term/device_context.h"
#include "door/term/display_codes.h"
#include "door/term/door_idle.h"
#include "door/term/door_output.h"
#include "door/term/key_input.h"
#include "door/term/line_editor.h"
#include "door/term/local_screen.h"
#include "door/term/screen_control.h"
#include "door/term/serial_port.h"
#include "platform/platform.h"

namespace yoxi {

class Door : public DoorIdle, public DoorClear, public StartupNotices {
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

  // The idle step, run by every wait, delay and write: counts the time, checks the
  // carrier and counts down the caller's minutes (the time check), polls the sysop's
  // keyboard (handing extended keys to the hotkeys and the status pages) and the
  // caller, and runs the inactivity watch. True when a key is queued. May end the door.
  // Before start-up it only tells whether the sysop has pressed a key.
  bool IdleStep() override;
  // Brings the sysop's console up to date with the local screen (and rings its bells).
  void PresentConsole() override;
  // Until the next thing due: a byte, a key, a hang-up signal and a resize of the
  // console's own terminal wake the wait themselves. At most kLongestSleepMs while
  // something changes that nothing wakes the door for: a modem's carrier, the size of a
  // console on a terminal that is not the door's own.
  int MillisecondsUntilDue() override;
  static constexpr int kLongestSleepMs = 1000;
  // A start-up message from the session's readers (StartupMessage).
  void Notice(std::string_view text, bool end_line = true) override;
  void Bells() override;
  // What the readers of the BBS's files are given.
  operator SessionContext() { return SessionContext{session, platform, log, *this}; }
  // What the text device, the display codes and the line editor are given.
  operator DeviceContext() {
    return DeviceContext{session,  platform, screen, port,  control, keys,
                         language, display,  output, *this, *this};
  }

  // The time check: ticks counted, the carrier, the minute countdown with its warnings,
  // the status line refreshed. May end the door.
  void TimeCheck();
  // Gives (positive) or takes (negative) minutes, one at a time, each followed by a
  // time check.
  void AdjustTime(int16_t minutes);
  // The default time-warning and inactivity hooks, and their installation.
  void InstallDefaultHooks();
  void DefaultTimeWarning(uint16_t minutes_left);
  bool DefaultInactivity(uint16_t idle_minutes);

  // Clears both screens, then shows the node messages waiting for this line.
  void ClearScreen() override;
  // Clears both screens only (the clear that ends a show of node messages).
  void ClearBothScreens();

  // Shortcuts for the texts every screen uses.
  std::string Text(uint16_t prompt) { return language.LanguageText(prompt); }

 private:
  // The parts the idle step, the time check and the console's present use, reached once a
  // pass through this one plain record: the door's own parts are reached through the door
  // (a polymorphic object), which the checked build checks again at every reach of each.
  struct StepParts {
    const Platform& platform;
    DoorSession& session;
    LocalScreen& screen;
    SerialPort& port;
    KeyInput& keys;
    TimeWatch& watch;
    StatusLine& status;
    SysopKeys& hotkeys;
  };
  const StepParts parts_{platform, session, screen, port, keys, watch, status, hotkeys};
  void TimeCheck(const StepParts& d);
  void CountDownMinutes();
  // While the warnings of counted minutes are written (their writes run idle steps
  // that come back to the time check), the minutes still to count wait, so warnings
  // never interleave.
  bool counting_down_ = false;
};

}  // namespace yoxi
