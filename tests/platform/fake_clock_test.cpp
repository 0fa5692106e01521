// The tests' clock moves on as a calendar does: within the day, across midnight, month
// and year ends and leap days, with the milliseconds below a hundredth carried.
#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"

namespace yoxi {
namespace {

TEST(FakeClock, MovesOnAsACalendarDoes) {
  const struct {
    const char* what;
    LocalTime start;
    std::vector<int64_t> advances;  // milliseconds, one after the other
    LocalTime want;
  } cases[] = {
      {"a second and a half",
       {1996, 3, 14, 4, 4, 14, 30, 0},
       {1500},
       {1996, 3, 14, 4, 4, 14, 31, 50}},
      {"milliseconds carried",
       {1996, 3, 14, 4, 4, 14, 30, 0},
       {5, 5, 5},
       {1996, 3, 14, 4, 4, 14, 30, 1}},
      {"to the last hundredth",
       {1996, 3, 14, 4, 23, 59, 0, 0},
       {59990},
       {1996, 3, 14, 4, 23, 59, 59, 99}},
      {"over midnight", {1996, 3, 14, 4, 23, 59, 59, 99}, {10}, {1996, 3, 15, 5, 0, 0, 0, 0}},
      {"onto the leap day",
       {1996, 2, 28, 3, 23, 0, 0, 0},
       {3600 * 1000},
       {1996, 2, 29, 4, 0, 0, 0, 0}},
      {"over the year's end",
       {1995, 12, 31, 0, 12, 0, 0, 0},
       {12 * 3600 * 1000 + 61000},
       {1996, 1, 1, 1, 0, 1, 1, 0}},
      {"two days at once",
       {1996, 3, 14, 4, 4, 14, 30, 0},
       {2 * 24 * 3600 * 1000},
       {1996, 3, 16, 6, 4, 14, 30, 0}},
      {"back a second", {1996, 3, 15, 5, 0, 0, 0, 50}, {-1000}, {1996, 3, 14, 4, 23, 59, 59, 50}},
  };
  for (const auto& c : cases) {
    FakeClock clock(c.start);
    for (const int64_t ms : c.advances) clock.Advance(ms);
    const LocalTime t = clock.Now();
    EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.day_of_week, t.hour, t.minute, t.second,
                                t.hundredths}),
              (std::vector<int>{c.want.year, c.want.month, c.want.day, c.want.day_of_week,
                                c.want.hour, c.want.minute, c.want.second, c.want.hundredths}))
        << c.what;
  }
}

// A clock set anew reads the time set and counts from it: nothing of the milliseconds
// below a hundredth carried before is left (a fuzz target sets its clock for every run,
// and a run must come out the same whatever ran before it).
TEST(FakeClock, SetAnewCarriesNothingOver) {
  const LocalTime start{1996, 3, 14, 4, 14, 30, 0, 0};
  FakeClock clock(start);
  clock.Advance(5);
  clock.Set(start);
  clock.Advance(5);
  EXPECT_EQ(clock.Now().hundredths, 0);
  clock.Advance(5);
  EXPECT_EQ(clock.Now().hundredths, 1);
}

}  // namespace
}  // namespace yoxi
