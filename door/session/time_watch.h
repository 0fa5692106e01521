// The time, carrier and inactivity watch, polled from the idle loop.
#pragma once

#include <cstdint>

#include "platform/ticks.h"

namespace yoxi {

class Door;

class TimeWatch {
 public:
  explicit TimeWatch(Door& door) : door_(door) {}

  int32_t LastTick = 0;
  uint16_t MinuteTicks = 0;
  uint16_t IdleTicks = 0;
  uint16_t IdleTicksAtLastHook = 0;

  void TimeCheck();
  void AdjustTime(int16_t minutes);
  // The inactivity step of the idle loop; key_waiting: a key is in the queues.
  void InactivityStep(bool key_waiting);
  // Installs the default time-warning and inactivity hooks.
  void InstallDefaultHooks();

  // The default hooks, for the door that wants to call them from its own.
  void DefaultTimeWarning(uint16_t minutes_left);
  bool DefaultInactivity(uint16_t idle_minutes);

 private:
  void CountTicks();
  void CountDownMinutes();

  Door& door_;
  bool counting_down_ = false;  // a warning is being written: the countdown waits
};

}  // namespace yoxi
