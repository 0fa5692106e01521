// The caller's minutes counted down from the clock with the warnings and the end, the
// idle caller warned and hung up, the day change, frozen time, the carrier.
#include <gtest/gtest.h>

#include <string>

#include "tests/console/console_door.h"
#include "tests/support/occurrences.h"

namespace yoxi::testing {
namespace {

TEST(TimeWatch, ThreeMinutesLeftCountDownToTheEnd) {
  ConsoleDoor bbs;
  bbs.caller.minutes_left = 3;
  bbs.caller.minutes_used = 10;
  Door& door = bbs.Start();
  const uint32_t start = bbs.clock.Ticks();

  EXPECT_THROW(door.keys.ReadKey(), DoorExit);

  const std::string& sent = bbs.link()->sent();
  const size_t two = sent.find("WARNING -- Time remaining: 2 minutes!\a");
  const size_t one = sent.find("WARNING -- Time remaining: 1 minutes!\a");
  const size_t over = sent.find("Sorry, daily time limit exceeded -- call back tomorrow.");
  ASSERT_NE(two, std::string::npos) << sent;
  ASSERT_NE(one, std::string::npos);
  ASSERT_NE(over, std::string::npos);
  EXPECT_LT(two, one);
  EXPECT_LT(one, over);
  EXPECT_EQ(Occurrences(sent, "WARNING"), 2u);
  EXPECT_EQ(bbs.MinutesLeft(), 0);
  EXPECT_EQ(bbs.MinutesUsed(), 13);
  // The end came with the third counted minute, not later.
  const uint32_t waited = bbs.clock.Ticks() - start;
  EXPECT_GE(waited, 3u * kTicksPerMinute);
  EXPECT_LE(waited, 3u * kTicksPerMinute + 2);
}

TEST(TimeWatch, AWaitingDoorSleepsUntilSomethingIsDue) {
  // Three minutes to the end, an idle caller, and the status line's clock: each wait
  // lasts until the next minute, the next idle step or the next change of the clock
  // (at most a second), not one tick at a time.
  for (const uint8_t page : {uint8_t{1}, uint8_t{4}}) {
    SCOPED_TRACE(page);
    ConsoleDoor bbs;
    bbs.caller.minutes_left = 3;
    bbs.caller.status_page = page;
    Door& door = bbs.Start();
    const int waits_before = bbs.waiter.waits();
    const uint32_t start = bbs.clock.Ticks();
    EXPECT_THROW(door.keys.ReadKey(), DoorExit);
    const uint32_t waited = bbs.clock.Ticks() - start;
    EXPECT_LE(waited, 3u * kTicksPerMinute + 2);
    EXPECT_LE(bbs.waiter.waits() - waits_before, 3 * 60 + 10);
    EXPECT_EQ(Occurrences(bbs.link()->sent(), "WARNING"), 2u);
  }
}

TEST(TimeWatch, AModemsCarrierIsLookedAtEverySecondWhileTheDoorWaits) {
  // A DCD that drops tells no descriptor: the waits end each second so that the idle
  // step sees it, although nothing else is due for most of a minute.
  ConsoleDoor bbs;
  bbs.caller.minutes_left = 100;
  Door& door = bbs.Start();
  bbs.link()->CarrierOnModemLine();
  const uint32_t drop_at = bbs.clock.Ticks() + TicksForMilliseconds(30000);
  bbs.waiter.WakeForBytes([&] {
    if (bbs.clock.Ticks() >= drop_at) bbs.link()->DropCarrier();
    return -1;
  });
  EXPECT_THROW(door.keys.ReadKey(), DoorExit);
  EXPECT_NE(bbs.Log().find("Carrier lost."), std::string::npos);
  EXPECT_LE(bbs.clock.Ticks() - drop_at, TicksForMilliseconds(2000));
}

TEST(TimeWatch, NoMinutesLeftEndsWithTheFirstCountedMinute) {
  ConsoleDoor bbs;
  bbs.caller.minutes_left = 0;  // a DORINFO file's minutes line of 0
  Door& door = bbs.Start();
  door.session.ExitInfo.Set(exitinfo::MinutesLeft, uint16_t{0});
  EXPECT_THROW(door.keys.ReadKey(), DoorExit);
  EXPECT_EQ(bbs.MinutesLeft(), 65535) << bbs.link()->sent() << bbs.Log();
}

TEST(TimeWatch, IdleCallerIsWarnedAtThreeMinutesAndHungUpAtFour) {
  ConsoleDoor bbs;
  bbs.caller.minutes_left = 100;
  Door& door = bbs.Start();
  const uint32_t start = bbs.clock.Ticks();

  EXPECT_THROW(door.keys.ReadKey(), DoorExit);

  const std::string& sent = bbs.link()->sent();
  const size_t warning = sent.find("You are about to be disconnected for inactivity!\a");
  const size_t timeout = sent.find("* User Inactivity Timeout, Disconnecting *\a");
  ASSERT_NE(warning, std::string::npos) << sent;
  ASSERT_NE(timeout, std::string::npos);
  EXPECT_LT(warning, timeout);
  EXPECT_EQ(Occurrences(sent, "You are about to be disconnected"), 1u);
  EXPECT_NE(bbs.Log().find("Keyboard inactivity timeout. User disconnected."), std::string::npos);
  EXPECT_FALSE(bbs.link()->Carrier());  // DTR lowered
  const uint32_t waited = bbs.clock.Ticks() - start;
  EXPECT_GT(waited, 4u * kTicksPerMinute);
  EXPECT_LE(waited, 4u * (kTicksPerMinute + 1) + 2);
}

TEST(TimeWatch, AKeyEveryTwoMinutesKeepsTheCallerOn) {
  ConsoleDoor bbs;
  bbs.caller.minutes_left = 100;
  Door& door = bbs.Start();
  for (int round = 0; round < 10; ++round) {
    bbs.link()->Type("x");
    ASSERT_EQ(door.keys.ReadKey(), 'x');
    ASSERT_NO_THROW(door.keys.IdleDelay(121000));  // two minutes and a second
  }
  EXPECT_EQ(Occurrences(bbs.link()->sent(), "disconnected"), 0u);
  EXPECT_EQ(bbs.MinutesLeft(), 80);
  EXPECT_TRUE(bbs.link()->Carrier());
}

TEST(TimeWatch, AKeyAfterTheWarningStartsTheIdleCountAgain) {
  ConsoleDoor bbs;
  bbs.caller.minutes_left = 100;
  Door& door = bbs.Start();
  door.keys.IdleDelay(210000);
  EXPECT_EQ(Occurrences(bbs.link()->sent(), "You are about to be disconnected"), 1u);
  bbs.link()->Type("x");
  door.keys.ReadKey();
  ASSERT_NO_THROW(door.keys.IdleDelay(210000));
  EXPECT_EQ(Occurrences(bbs.link()->sent(), "You are about to be disconnected"), 2u);
}

TEST(TimeWatch, TheIntervalAcrossMidnightIsNotCounted) {
  ConsoleDoor bbs(LocalTime{1996, 3, 14, 4, 23, 59, 0, 0});
  bbs.caller.minutes_left = 100;
  Door& door = bbs.Start();
  TimeWatch& watch = door.watch;
  bbs.clock.Set(LocalTime{1996, 3, 14, 4, 23, 59, 10, 0});
  door.TimeCheck();
  watch.MinuteTicks = 0;
  const LocalTime before_midnight{1996, 3, 14, 4, 23, 59, 55, 0};
  const LocalTime after_midnight{1996, 3, 15, 5, 0, 0, 20, 0};
  const uint16_t counted =
      static_cast<uint16_t>(TicksSinceMidnight(before_midnight) - watch.LastTick);
  const uint16_t to_minute = kTicksPerMinute - counted;
  LocalTime one_minute = after_midnight;
  while (TicksSinceMidnight(one_minute) - TicksSinceMidnight(after_midnight) < to_minute) {
    if (++one_minute.hundredths == 100) {
      one_minute.hundredths = 0;
      ++one_minute.second;
    }
  }
  struct {
    LocalTime at;
    uint16_t minute_ticks;
    uint16_t minutes_left;
  } steps[] = {
      {before_midnight, counted, 100},
      {after_midnight, counted, 100},  // across 0:00: not counted
      {one_minute, 0, 99},             // what the minute still lacked, after 0:00
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.at.second);
    bbs.clock.Set(step.at);
    door.TimeCheck();
    EXPECT_EQ(watch.MinuteTicks, step.minute_ticks);
    EXPECT_EQ(bbs.MinutesLeft(), step.minutes_left);
  }
}

TEST(TimeWatch, FrozenTimeCountsNoMinutesButTheIdleTimeRuns) {
  ConsoleDoor bbs;
  bbs.caller.minutes_left = 100;
  Door& door = bbs.Start();
  door.session.TimeFrozen = true;
  for (int round = 0; round < 5; ++round) {
    door.keys.IdleDelay(60000);
    bbs.link()->Type("x");
    door.keys.ReadKey();
  }
  EXPECT_EQ(bbs.MinutesLeft(), 100);
  door.keys.IdleDelay(150000);
  EXPECT_GT(door.watch.IdleTicks, 2 * kTicksPerMinute);
  EXPECT_EQ(bbs.MinutesLeft(), 100);

  door.session.TimeFrozen = false;
  door.keys.IdleDelay(61000);
  EXPECT_EQ(bbs.MinutesLeft(), 99);
}

TEST(TimeWatch, AdjustTimeGivesAndTakesMinutes) {
  struct {
    int16_t n;
    uint16_t left;
    int16_t used;
    uint16_t from = 60;  // minutes left before
  } cases[] = {
      {5, 65, -5},  // MinutesUsed may go below zero
      {-3, 57, 3},
      {0, 60, 0},
      {-60, 0, 60},  // taking all the time does not end the door by itself
      // A caller with the most time the door counts gets no more: one more minute would
      // read as time gone below 0 and end the call at the next minute.
      {2, 60000, -1, 59999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    ConsoleDoor bbs;
    bbs.caller.minutes_left = c.from;
    bbs.caller.minutes_used = 0;
    Door& door = bbs.Start();
    EXPECT_NO_THROW(door.AdjustTime(c.n));
    EXPECT_EQ(bbs.MinutesLeft(), c.left);
    EXPECT_EQ(bbs.MinutesUsed(), c.used);
  }
}

TEST(TimeWatch, LostCarrierEndsARemoteCallOnly) {
  struct {
    uint16_t speed;
    bool ends;
  } cases[] = {{2400, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    ConsoleDoor bbs;
    bbs.caller.speed = c.speed;
    Door& door = bbs.Start();
    if (bbs.link() != nullptr) bbs.link()->DropCarrier();
    if (c.ends) {
      EXPECT_THROW(door.keys.KeyWaiting(), DoorExit);
      EXPECT_NE(bbs.Log().find("Carrier lost."), std::string::npos);
    } else {
      EXPECT_NO_THROW(door.keys.KeyWaiting());
      EXPECT_EQ(bbs.Log().find("Carrier lost."), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace yoxi::testing
