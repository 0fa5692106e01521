/*
 * Reads the host's local time and sleeps in real time, and also keeps a settable time that moves
 * only when advanced. FromCalendar fills the fields for the host clock and for an advance that
 * leaves the day. The settable clock carries the milliseconds below a hundredth in sub_ms_, so
 * three advances of 4 ms give one hundredth with 2 ms left over.
 */
#include "platform/clock.h"

#include <sys/time.h>
#include <time.h>

#include <ctime>

#include "platform/ticks.h"

namespace yoxi {

namespace {

// The date and time of a broken-down calendar time, with the hundredths given.
LocalTime FromCalendar(const std::tm& tm, int hundredths) {
  LocalTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.day_of_week = tm.tm_wday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.hundredths = hundredths;
  return t;
}

}  // namespace

uint32_t TicksSinceMidnight(const LocalTime& t) {
  const uint64_t centis =
      ((static_cast<uint64_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths;
  return TicksFromHundredths(centis);
}

LocalTime SystemClock::Now() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm tm{};
  time_t secs = tv.tv_sec;
  localtime_r(&secs, &tm);
  return FromCalendar(tm, static_cast<int>(tv.tv_usec / 10000));
}

void SystemClock::Sleep(int milliseconds) {
  if (milliseconds <= 0) return;
  timespec ts{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  // A signal ends nanosleep early with the time left written to ts, so each retry sleeps only the
  // remainder.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

FakeClock::FakeClock(LocalTime start) : now_(start) {}

void FakeClock::Advance(int64_t milliseconds) {
  // Most waits end on the same day: only the time of day moves, without the calendar.
  constexpr int64_t kMsPerDay = 24 * 60 * 60 * 1000;
  const int64_t day_ms =
      ((static_cast<int64_t>(now_.hour) * 60 + now_.minute) * 60 + now_.second) * 1000 +
      now_.hundredths * 10 + sub_ms_;
  // Strictly less: at 23:59:59.99 an advance of 9 ms stays here, while 10 ms reaches midnight and
  // needs the calendar.
  if (milliseconds >= 0 && milliseconds < kMsPerDay - day_ms) {
    int64_t at = day_ms + milliseconds;
    sub_ms_ = at % 10;
    now_.hundredths = static_cast<int>(at / 10 % 100);
    at /= 1000;
    now_.second = static_cast<int>(at % 60);
    now_.minute = static_cast<int>(at / 60 % 60);
    now_.hour = static_cast<int>(at / 3600);
    return;
  }
  std::tm tm{};
  tm.tm_year = now_.year - 1900;
  tm.tm_mon = now_.month - 1;
  tm.tm_mday = now_.day;
  tm.tm_hour = now_.hour;
  tm.tm_min = now_.minute;
  tm.tm_sec = now_.second;
  int64_t ms = now_.hundredths * 10 + sub_ms_ + milliseconds;
  int64_t secs = ms / 1000;
  ms %= 1000;
  // Division truncates toward zero, so -5 ms gives 0 seconds and -5; borrowing a second makes it
  // 995.
  if (ms < 0) {
    ms += 1000;
    secs -= 1;
  }
  // Both conversions use UTC, so the host's daylight-saving changes never shift the result.
  time_t base = timegm(&tm) + secs;
  std::tm out{};
  gmtime_r(&base, &out);
  now_ = FromCalendar(out, static_cast<int>(ms / 10));
  sub_ms_ = ms % 10;
}

}  // namespace yoxi
