// The PC timer tick, the door's unit of time: 65536/1193180 s (about 55 ms, 18.2 a
// second), counted from midnight, so the count restarts at 0 every day.
#pragma once

#include <cstdint>

namespace yoxi {

// Ticks in a time of day given in hundredths of a second since midnight.
constexpr uint32_t TicksFromHundredths(uint64_t hundredths) {
  return static_cast<uint32_t>(hundredths * 1193180ull / 6553600ull);
}

// The door's minute (about 60.0 s) and the whole day.
inline constexpr uint32_t kTicksPerMinute = 1092;
inline constexpr uint32_t kTicksPerDay = TicksFromHundredths(24ull * 3600 * 100);

// One tick in whole milliseconds: how long one idle wait lasts.
inline constexpr int kTickMs = 55;

// The ticks in a wait of that many milliseconds, to the nearest tick.
constexpr uint32_t TicksForMilliseconds(int milliseconds) {
  return milliseconds <= 0 ? 0 : static_cast<uint32_t>((milliseconds + kTickMs / 2) / kTickMs);
}

// The first time of day, in hundredths of a second since midnight, whose tick count is
// tick (the inverse of TicksFromHundredths, rounded up).
constexpr uint64_t HundredthsAtTick(uint32_t tick) {
  return (static_cast<uint64_t>(tick) * 6553600ull + 1193180ull - 1) / 1193180ull;
}

// The ticks from last to now. Across midnight the count starts again from 0: the ticks
// up to the end of the day and those of the new day both count.
constexpr uint32_t TicksBetween(uint32_t last, uint32_t now) {
  return now >= last ? now - last : kTicksPerDay - last + now;
}

}  // namespace yoxi
