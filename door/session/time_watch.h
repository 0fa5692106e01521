// The time and inactivity counting: the PC clock's ticks turned into the caller's
// minutes and his idle minutes. The door's time check and idle step run it and act on
// what it counts (the hooks, the status line, the end of the door).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/ticks.h"

namespace yoxi {

class Clock;
struct DoorSession;

class TimeWatch {
 public:
  TimeWatch(DoorSession& session, Clock& clock) : session_(session), clock_(clock) {}

  int32_t LastTick = 0;
  uint16_t MinuteTicks = 0;
  uint16_t IdleTicks = 0;
  uint16_t IdleTicksAtLastHook = 0;

  // Adds the ticks passed since the last count to the idle ticks and (unless the time
  // is frozen) to the minute ticks.
  void CountTicks();
  // A whole minute counted: taken off the minute ticks and the caller's time (MinutesLeft
  // down, MinutesUsed up); the minutes left after it. Nothing while less than a minute
  // is counted.
  std::optional<uint16_t> TakeMinute();
  // Whether a whole minute is counted (TakeMinute has one to take).
  bool MinuteCounted() const { return MinuteTicks >= kTicksPerMinute; }
  // Whether the minutes left after a counted minute end the call (none left, or the
  // count went below 0).
  static bool TimeUp(uint16_t minutes_left);
  // The most minutes a call can have left: above it the count is taken as gone below 0,
  // so a drop file's larger time is cut to this, not let end the call at its first minute.
  static constexpr uint16_t kMostMinutesLeft = 60000;
  // One minute given (+1) or taken (-1): MinutesLeft and MinutesUsed change against each
  // other; it never ends the call by itself. None is given above kMostMinutesLeft.
  void GiveMinutes(int minutes);
  // The inactivity step; key_waiting: a key is in the queues. The idle minutes once a
  // minute of idleness has passed since the last time (the inactivity hook is then due).
  std::optional<uint16_t> InactivityStep(bool key_waiting) {
    if (key_waiting) {
      IdleTicks = 0;
      IdleTicksAtLastHook = 0;
    }
    if (static_cast<uint16_t>(IdleTicks - IdleTicksAtLastHook) <= kTicksPerMinute) {
      return std::nullopt;
    }
    IdleTicksAtLastHook = IdleTicks;
    return static_cast<uint16_t>(IdleTicks / kTicksPerMinute);
  }
  // The ticks after the last count at which the next minute is counted or the next
  // inactivity step is due (0: due now); a door with nothing else to do may sleep until
  // then.
  uint32_t TicksUntilDue() const;

 private:
  DoorSession& session_;
  Clock& clock_;
};

}  // namespace yoxi
