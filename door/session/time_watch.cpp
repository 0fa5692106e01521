#include "door/session/time_watch.h"

#include <string>

#include "door/door.h"
#include "door/term/text.h"
#include "platform/failure.h"
#include "platform/hangup_signals.h"

namespace yoxi {

namespace {

constexpr uint16_t kWrappedMinutes = 60000;  // above this MinutesLeft went below 0

constexpr uint16_t kTimeWarningText = 65;   // "WARNING -- Time remaining:"
constexpr uint16_t kMinutesText = 40;       // "minutes"
constexpr uint16_t kTimeExceededText = 64;  // "Sorry, daily time limit exceeded ..."
constexpr uint16_t kInactivityWarningText = 67;
constexpr uint16_t kInactivityTimeoutText = 66;

}  // namespace

void TimeWatch::CountTicks() {
  const int32_t now = static_cast<int32_t>(door_.clock().Ticks());
  // The interval in which the count restarted with the new day is not counted.
  if (now > LastTick && LastTick > 0) {
    const uint16_t passed = static_cast<uint16_t>(now - LastTick);
    IdleTicks = static_cast<uint16_t>(IdleTicks + passed);
    if (!door_.session.TimeFrozen) MinuteTicks = static_cast<uint16_t>(MinuteTicks + passed);
  }
  LastTick = now;
}

void TimeWatch::TimeCheck() {
  DoorSession& s = door_.session;
  CountTicks();

  // SIGHUP or SIGTERM from the BBS counts as a lost carrier, in a local session too.
  if (HangupSignalled() || (!s.LocalOnly && !door_.port.CarrierPresent())) {
    door_.log.WriteLogLine("Carrier lost.");
    throw DoorExit{0};
  }

  // The warnings write to the door output, whose idle steps come back here: the
  // minutes still to count wait until the warning is out, so texts never interleave.
  if (!counting_down_) CountDownMinutes();

  door_.status.RefreshStatusLine();
}

void TimeWatch::CountDownMinutes() {
  DoorSession& s = door_.session;
  counting_down_ = true;
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{counting_down_};

  while (MinuteTicks >= kTicksPerMinute) {
    MinuteTicks = static_cast<uint16_t>(MinuteTicks - kTicksPerMinute);
    const uint16_t left = static_cast<uint16_t>(s.ExitInfo.Get(exitinfo::MinutesLeft) - 1);
    s.ExitInfo.Set(exitinfo::MinutesLeft, left);
    s.User().Set(user::MinutesUsed, static_cast<int16_t>(s.User().Get(user::MinutesUsed) + 1));
    if (s.TimeWarningHook) s.TimeWarningHook(left);
    door_.status.ShowStatusPage(s.ExitInfo.Get(exitinfo::StatusPage) + 10);
    if (left == 0 || left > kWrappedMinutes) throw DoorExit{0};
  }
}

void TimeWatch::InactivityStep(bool key_waiting) {
  DoorSession& s = door_.session;
  if (key_waiting) {
    IdleTicks = 0;
    IdleTicksAtLastHook = 0;
  }
  if (static_cast<uint16_t>(IdleTicks - IdleTicksAtLastHook) <= kTicksPerMinute) return;
  IdleTicksAtLastHook = IdleTicks;
  if (s.InactivityHook && s.InactivityHook(static_cast<uint16_t>(IdleTicks / kTicksPerMinute))) {
    door_.log.WriteLogLine("Keyboard inactivity timeout. User disconnected.");
    door_.port.SetDtr(false);
    throw DoorExit{0};
  }
}

void TimeWatch::AdjustTime(int16_t minutes) {
  DoorSession& s = door_.session;
  int n = minutes;
  while (n != 0) {
    const int step = n < 0 ? 1 : -1;  // what MinutesUsed changes by
    s.User().Set(user::MinutesUsed, static_cast<int16_t>(s.User().Get(user::MinutesUsed) + step));
    s.ExitInfo.Set(exitinfo::MinutesLeft,
                   static_cast<uint16_t>(s.ExitInfo.Get(exitinfo::MinutesLeft) - step));
    n += step;
    TimeCheck();
  }
}

void TimeWatch::DefaultTimeWarning(uint16_t minutes_left) {
  if (minutes_left >= 1 && minutes_left <= 3) {
    door_.output.WriteLine(door_.Text(kTimeWarningText) + " " + IntToText(minutes_left) + " " +
                           door_.Text(kMinutesText) + "!\a");
  } else if (minutes_left == 0) {
    door_.output.WriteLine(door_.Text(kTimeExceededText));
    door_.port.DrainOutput();
  }
}

bool TimeWatch::DefaultInactivity(uint16_t idle_minutes) {
  if (idle_minutes == 3) {
    door_.output.WriteLine(door_.Text(kInactivityWarningText) + "\a");
  } else if (idle_minutes == 4) {
    door_.output.WriteLine(door_.Text(kInactivityTimeoutText) + "\a");
    door_.port.DrainOutput();
    return true;
  }
  return false;
}

void TimeWatch::InstallDefaultHooks() {
  door_.session.TimeWarningHook = [this](uint16_t m) { DefaultTimeWarning(m); };
  door_.session.InactivityHook = [this](uint16_t k) { return DefaultInactivity(k); };
}

}  // namespace yoxi
