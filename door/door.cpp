// The door's own operations: the idle step at the top of the library, the time check
// it runs, and the screen clear that shows node messages. Each subsystem only keeps
// its own state; here they are called in the order a pass needs.
#include "door/door.h"

#include <string>

#include "door/editor/edit_user_screen.h"
#include "door/session/door_startup.h"
#include "door/session/prompts.h"
#include "door/term/text.h"
#include "platform/failure.h"
#include "platform/hangup_signals.h"

namespace yoxi {

Door::Door(const Platform& p)
    : platform(p),
      port(session, platform),
      control(screen, port, session, output),
      display(*this),
      output(*this),
      keys(session, platform, port, *this),
      watch(session, *platform.clock),
      status(*this),
      hotkeys(*this),
      language(session, platform, log, *this),
      log(session, platform, language),
      editor(*this),
      messages(*this),
      chat(*this) {
  hotkeys.Actions[scan::kAltC] = [this] { chat.StartChat(); };
  hotkeys.Actions[scan::kAltE] = [this] {
    if (!session.HotkeysSuspended) EditUserScreen(*this);
  };
}

void Door::PresentConsole() {
  if (platform.console == nullptr) return;
  for (int bells = screen.TakeBells(); bells > 0; --bells) platform.console->Bell();
  platform.console->Present(screen.video, screen.WhereX() - 1,
                            screen.WhereY() - 1 + screen.WindowTop() - 1);
}

void Door::Notice(std::string_view text, bool end_line) { StartupMessage(*this, text, end_line); }
void Door::Bells() { StartupBells(*this); }

bool Door::IdleStep() {
  if (!session.LibraryStarted) return platform.console != nullptr && console().KeyWaiting();
  TimeCheck();
  if (const std::optional<uint8_t> scan = keys.PollLocalKeyboard()) {
    if (hotkeys.DispatchExtendedKey(*scan)) keys.QueueLocalExtended(*scan);
  }
  keys.PollCaller();
  const bool waiting = keys.Queued();
  // While the caller is cut off from the door (the sysop's user editor holds his output
  // and keys) he cannot be idle: his inactivity counts from when he is let back in.
  const bool caller_held = session.RemoteOutputSuspended;
  if (const std::optional<uint16_t> idle_minutes = watch.InactivityStep(waiting || caller_held)) {
    if (session.InactivityHook && session.InactivityHook(*idle_minutes)) {
      log.WriteLogLine("Keyboard inactivity timeout. User disconnected.");
      port.SetDtr(false);
      throw DoorExit{0};
    }
  }
  return waiting;
}

void Door::TimeCheck() {
  watch.CountTicks();
  // SIGHUP or SIGTERM from the BBS counts as a lost carrier, in a local session too.
  if (HangupSignalled() || (!session.LocalOnly && !port.CarrierPresent())) {
    log.WriteLogLine("Carrier lost.");
    throw DoorExit{0};
  }
  if (!counting_down_) CountDownMinutes();
  status.RefreshStatusLine();
}

void Door::CountDownMinutes() {
  counting_down_ = true;
  while (const std::optional<uint16_t> left = watch.TakeMinute()) {
    if (session.TimeWarningHook) session.TimeWarningHook(*left);
    status.ShowAgain();
    // An end of the door here ends the countdown with it.
    if (TimeWatch::TimeUp(*left)) throw DoorExit{0};
  }
  counting_down_ = false;
}

void Door::AdjustTime(int16_t minutes) {
  for (int n = minutes; n != 0;) {
    const int step = n < 0 ? -1 : 1;
    watch.GiveMinutes(step);
    n -= step;
    TimeCheck();
  }
}

void Door::DefaultTimeWarning(uint16_t minutes_left) {
  if (minutes_left >= 1 && minutes_left <= 3) {
    output.WriteLine(Text(prompt::kTimeWarning) + " " + IntToText(minutes_left) + " " +
                     Text(prompt::kMinutes) + "!\a");
  } else if (minutes_left == 0) {
    output.WriteLine(Text(prompt::kTimeExceeded));
    port.DrainOutput();
  }
}

bool Door::DefaultInactivity(uint16_t idle_minutes) {
  if (idle_minutes == 3) {
    output.WriteLine(Text(prompt::kInactivityWarning) + "\a");
  } else if (idle_minutes == 4) {
    output.WriteLine(Text(prompt::kInactivityTimeout) + "\a");
    port.DrainOutput();
    return true;
  }
  return false;
}

void Door::InstallDefaultHooks() {
  session.TimeWarningHook = [this](uint16_t m) { DefaultTimeWarning(m); };
  session.InactivityHook = [this](uint16_t k) { return DefaultInactivity(k); };
}

void Door::ClearBothScreens() {
  control.ClearScreens((session.User().Get(user::Attribute) & user::kClearScreen) != 0);
}

void Door::ClearScreen() {
  ClearBothScreens();
  // Messages are shown on a clear of both screens (not while output is held back).
  if (control.Active()) messages.ShowNodeMessages();
}

}  // namespace yoxi
