// The clock seam: time of day, date and the PC-style tick count.
#pragma once

#include <cstdint>

namespace yoxi {

// A local date and time as the door needs it.
struct LocalTime {
  int year = 1995;      // four digits
  int month = 1;        // 1-12
  int day = 1;          // 1-31
  int day_of_week = 0;  // 0 = Sunday
  int hour = 0;         // 0-23
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

// The tick count (platform/ticks.h) of a time of day. Restarts at midnight as the PC's
// count did.
uint32_t TicksSinceMidnight(const LocalTime& t);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() = 0;
  // The tick count of Now().
  virtual uint32_t Ticks() { return TicksSinceMidnight(Now()); }
  // A plain wait that serves nothing (used before the library has started and for the
  // fixed pauses of start-up messages).
  virtual void Sleep(int milliseconds) = 0;
};

// The host's local clock.
class SystemClock : public Clock {
 public:
  LocalTime Now() override;
  void Sleep(int milliseconds) override;
};

// A clock for tests: stands still until advanced; Sleep advances it.
class FakeClock : public Clock {
 public:
  explicit FakeClock(LocalTime start = {});
  LocalTime Now() override { return now_; }
  // Counted from the time of day it holds, without a copy of the whole time (the door
  // asks at every step of its idle loop).
  uint32_t Ticks() override { return TicksSinceMidnight(now_); }
  void Sleep(int milliseconds) override { Advance(milliseconds); }
  // Reads t from now on, with no part of a hundredth left of the time before.
  void Set(const LocalTime& t) {
    now_ = t;
    sub_ms_ = 0;
  }
  // Moves the time on, across midnight and month ends as a calendar does.
  void Advance(int64_t milliseconds);

 private:
  LocalTime now_;
  int64_t sub_ms_ = 0;  // milliseconds below the hundredth
};

}  // namespace yoxi
