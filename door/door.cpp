// The door's own operations: the idle step at the top of the library, the time check
// it runs, and the screen clear that shows node messages. Each subsystem only keeps
// its own state; here they are called in the order a pass needs.
#include "door/door.h"

#include <algorithm>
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
  const StepParts& d = parts_;
  Console* const shown_on = d.platform.console;
  if (shown_on == nullptr) return;
  LocalScreen& local = d.screen;
  for (int bells = local.TakeBells(); bells > 0; --bells) shown_on->Bell();
  shown_on->Present(local.video, local.WhereX() - 1, local.WhereY() - 1 + local.WindowTop() - 1);
}

void Door::Notice(std::string_view text, bool end_line) { StartupMessage(*this, text, end_line); }
void Door::Bells() { StartupBells(*this); }

bool Door::IdleStep() {
  // The parts are reached once: the step runs at every key and every write.
  const StepParts& d = parts_;
  DoorSession& s = d.session;
  if (!s.LibraryStarted) return d.platform.console != nullptr && d.platform.console->KeyWaiting();
  TimeCheck(d);
  KeyInput& k = d.keys;
  if (const std::optional<uint8_t> scan = k.PollLocalKeyboard()) {
    if (d.hotkeys.DispatchExtendedKey(*scan)) k.QueueLocalExtended(*scan);
  }
  k.PollCaller();
  const bool waiting = k.Queued();
  // While the caller is cut off from the door (the sysop's user editor holds his output
  // and keys) he cannot be idle: his inactivity counts from when he is let back in.
  const bool caller_held = s.RemoteOutputSuspended;
  if (const std::optional<uint16_t> idle_minutes = d.watch.InactivityStep(waiting || caller_held)) {
    if (s.InactivityHook && s.InactivityHook(*idle_minutes)) {
      log.WriteLogLine("Keyboard inactivity timeout. User disconnected.");
      d.port.SetDtr(false);
      throw DoorExit{0};
    }
  }
  return waiting;
}

int Door::MillisecondsUntilDue() {
  const DoorSession& s = session;
  // Before start-up nothing is counted: the plain time slice.
  if (!s.LibraryStarted) return kTickMs;
  // A caller gone (found while the step read his line) is acted on at once.
  if (HangupSignalled() || (!s.LocalOnly && !port.CarrierPresent())) return 0;
  const LocalTime now = clock().Now();
  const uint64_t hundredths =
      ((static_cast<uint64_t>(now.hour) * 60 + now.minute) * 60 + now.second) * 100 +
      static_cast<uint64_t>(now.hundredths);
  const uint32_t now_tick = TicksFromHundredths(hundredths);
  // The tick at which the next thing is due; the count restarts at midnight, so a wait
  // never goes past it.
  const TimeWatch& w = watch;
  uint64_t due = static_cast<uint64_t>(static_cast<uint32_t>(w.LastTick)) + w.TicksUntilDue();
  if (const std::optional<uint32_t> change = status.TicksUntilChange(now_tick)) {
    due = std::min<uint64_t>(due, static_cast<uint64_t>(now_tick) + *change);
  }
  due = std::min<uint64_t>(due, kTicksPerDay);
  const uint64_t at = HundredthsAtTick(static_cast<uint32_t>(due));
  // Still due right after the idle step ran (a minute that waits until the warning
  // before it is out): one tick, as any wait.
  int ms = at <= hundredths ? kTickMs : static_cast<int>((at - hundredths) * 10);
  Console* const console = platform.console;
  if (port.CarrierNeedsLooks() || (console != nullptr && console->NeedsLooks())) {
    ms = std::min(ms, kLongestSleepMs);
  }
  // A lone ESC on the sysop's keyboard becomes his Escape key once its wait is over.
  if (console != nullptr) {
    const int settles = console->MillisecondsUntilKeySettles();
    if (settles >= 0) ms = std::min(ms, std::max(settles, 1));
  }
  return ms;
}

void Door::TimeCheck() { TimeCheck(parts_); }

void Door::TimeCheck(const StepParts& d) {
  TimeWatch& w = d.watch;
  w.CountTicks();
  // SIGHUP or SIGTERM from the BBS counts as a lost carrier, in a local session too.
  if (HangupSignalled() || (!d.session.LocalOnly && !d.port.CarrierPresent())) {
    log.WriteLogLine("Carrier lost.");
    throw DoorExit{0};
  }
  // Most steps count no whole minute: the countdown is entered only for one.
  if (w.MinuteCounted() && !counting_down_) CountDownMinutes();
  d.status.RefreshStatusLine();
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
