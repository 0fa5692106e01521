/*
 * Turns clock readings into two running tick counts, one for the caller's minutes and one for
 * idleness. CountTicks feeds both; TakeMinute then moves one whole minute at a time into the
 * session's records, and TimeUp judges the count it returns. A frozen time stops only the minute
 * count.
 */
#include "door/session/time_watch.h"

#include <algorithm>

#include "door/session/door_session.h"
#include "platform/clock.h"

namespace yoxi {

void TimeWatch::CountTicks() {
  const int32_t now = static_cast<int32_t>(clock_.Ticks());
  // The interval in which the count restarted with the new day is not counted.
  if (now > LastTick && LastTick > 0) {
    const uint16_t passed = static_cast<uint16_t>(now - LastTick);
    IdleTicks = static_cast<uint16_t>(IdleTicks + passed);
    if (!session_.TimeFrozen) MinuteTicks = static_cast<uint16_t>(MinuteTicks + passed);
  }
  // Updated even when nothing was counted, so the first call, or one after the restart, just sets
  // the starting point.
  LastTick = now;
}

std::optional<uint16_t> TimeWatch::TakeMinute() {
  if (MinuteTicks < kTicksPerMinute) return std::nullopt;
  MinuteTicks = static_cast<uint16_t>(MinuteTicks - kTicksPerMinute);
  DoorSession& s = session_;
  // Unsigned: 0 minus 1 becomes 65535, which TimeUp recognises as above kMostMinutesLeft.
  const uint16_t left = static_cast<uint16_t>(s.ExitInfo.Get(exitinfo::MinutesLeft) - 1);
  s.ExitInfo.Set(exitinfo::MinutesLeft, left);
  s.User().Set(user::MinutesUsed, static_cast<int16_t>(s.User().Get(user::MinutesUsed) + 1));
  return left;
}

bool TimeWatch::TimeUp(uint16_t minutes_left) {
  return minutes_left == 0 || minutes_left > kMostMinutesLeft;
}

void TimeWatch::GiveMinutes(int minutes) {
  DoorSession& s = session_;
  // A minute more than the door counts would read as time gone below 0.
  if (minutes > 0 && s.ExitInfo.Get(exitinfo::MinutesLeft) == kMostMinutesLeft) return;
  s.User().Set(user::MinutesUsed, static_cast<int16_t>(s.User().Get(user::MinutesUsed) - minutes));
  s.ExitInfo.Set(exitinfo::MinutesLeft,
                 static_cast<uint16_t>(s.ExitInfo.Get(exitinfo::MinutesLeft) + minutes));
}

uint32_t TimeWatch::TicksUntilDue() const {
  // The cast keeps the difference right across a 16-bit wrap: 10 - 65530 gives 16.
  const uint16_t idle = static_cast<uint16_t>(IdleTicks - IdleTicksAtLastHook);
  // One tick more than a minute, since InactivityStep fires only when the idle ticks exceed it.
  uint32_t due = idle > kTicksPerMinute ? 0 : kTicksPerMinute + 1 - idle;
  if (!session_.TimeFrozen) {
    due =
        std::min<uint32_t>(due, MinuteTicks >= kTicksPerMinute ? 0 : kTicksPerMinute - MinuteTicks);
  }
  return due;
}

}  // namespace yoxi
