// CONFIG.RA and MODEM.RA at start-up, LIMITS.RA for a new security level.
#include "door/session/configuration.h"

#include <gtest/gtest.h>

#include "door/session/time_watch.h"
#include "platform/failure.h"
#include "tests/session/door_fixture.h"

namespace yoxi {
namespace {

using testing::DoorFixture;
namespace fx = fixture;

TEST(ReadConfiguration, PrefersTheCurrentDirectoryAndEndsTheSystemPath) {
  struct Case {
    const char* what;
    std::string stored_path;
    bool also_here;
    std::string bbs_name;
    std::string system_path;
  } cases[] = {
      {"under RA, path without backslash", "C:\\RA", false, "Under RA", "C:\\RA\\"},
      {"under RA, path with backslash", "C:\\RA\\", false, "Under RA", "C:\\RA\\"},
      {"the current directory wins", "C:\\RA", true, "Here", "C:\\RA\\"},
  };
  for (const Case& c : cases) {
    DoorFixture f;
    f.env.Set("RA", f.dir.MakeDir("ra"));
    fx::WriteConfig(f.dir.Path("ra"), {.system_path = c.stored_path, .bbs_name = "Under RA"});
    if (c.also_here)
      fx::WriteConfig(f.dir.path(), {.system_path = c.stored_path, .bbs_name = "Here"},
                      "CONFIG.RA");
    // MODEM.RA lies in the current directory in each case, even where CONFIG.RA is under RA: the
    // two files are looked for separately and need not lie together.
    fx::WriteModem(f.dir.path(), {.send_break = true});
    ReadConfiguration(*f);
    EXPECT_TRUE(f.session().ConfigRead) << c.what;
    EXPECT_EQ(f.session().Config.Get(config::BbsName), c.bbs_name) << c.what;
    EXPECT_EQ(f.session().SystemPath, c.system_path) << c.what;
    EXPECT_TRUE(f.session().Modem.Get(modem::SendBreak)) << c.what;
    EXPECT_EQ(f.session().StartupMessages, "") << c.what;
  }
}

// A MODEM.RA that is there but cannot be read is named with the system's reason.
TEST(ReadConfiguration, AFileThereButUnreadableSaysWhy) {
  DoorFixture f;
  const std::string sys = f.dir.MakeDir("sys");
  f.env.Set("RA", sys);
  fx::WriteConfig(sys, {.system_path = sys});
  // A directory with the file's name exists but fails to read, whoever runs the test, which taking
  // away permissions would not ensure for root. The door goes on after the message, as it does
  // when MODEM.RA is missing.
  f.dir.MakeDir("sys/MODEM.RA");
  ReadConfiguration(*f);
  EXPECT_EQ(f.session().StartupMessages, "\xFE Error opening MODEM.RA\n  (" + sys +
                                             "/MODEM.RA is there but cannot be read: Is a "
                                             "directory)\n");
}

// 0x200 is the lowest version accepted, so 0x1FF is the nearest one that stops. A missing
// CONFIG.RA does not throw at once: the version check still follows and fails too, which is why
// its message comes second. A missing MODEM.RA leaves just a message.
TEST(ReadConfiguration, VersionAndMissingFiles) {
  struct Case {
    const char* what;
    bool config, modem;
    uint16_t version;
    bool stops;
    std::string messages;
  } cases[] = {
      {"version 512 passes", true, true, 0x200, false, ""},
      {"version 511 ends the door", true, true, 0x1FF, true,
       "\xFE Incompatible RA version, exiting!!!\n"},
      {"no MODEM.RA goes on", true, false, 0x200, false, "\xFE Error opening MODEM.RA\n"},
      {"no CONFIG.RA ends after both messages", false, true, 0x200, true,
       "\xFE Error opening CONFIG.RA!\n\xFE Incompatible RA version, exiting!!!\n"},
  };
  for (const Case& c : cases) {
    DoorFixture f;
    const std::string sys = f.dir.MakeDir("sys");
    f.env.Set("RA", sys);
    if (c.config) fx::WriteConfig(sys, {.version = c.version, .system_path = sys});
    if (c.modem) fx::WriteModem(sys);
    // The messages are compared after the throw as well, since they are kept in the session and
    // outlive the DoorExit.
    if (c.stops) {
      EXPECT_THROW(ReadConfiguration(*f), DoorExit) << c.what;
    } else {
      ReadConfiguration(*f);
    }
    EXPECT_EQ(f.session().StartupMessages, c.messages) << c.what;
  }
}

// Both values are read after DoorExit was thrown, so the defaults must be in place before the door
// stops. The log's directory comes from the RA variable, with the backslash added.
TEST(ReadConfiguration, WithoutConfigTheLogGoesToTheSystemDirectory) {
  DoorFixture f;
  f.env.Set("RA", "C:\\RA");
  EXPECT_THROW(ReadConfiguration(*f), DoorExit);
  EXPECT_EQ(f.session().Config.Get(config::LogFileName), "C:\\RA\\YOXI.LOG");
  EXPECT_EQ(f.session().Config.Get(config::StatusBackground), 7);
}

class ApplySecurityTest : public ::testing::Test {
 protected:
  // With no minutes used, MinutesLeft equals the minutes of the level taken, unless a test sets
  // its own count.
  ApplySecurityTest() { f.session().User().Set(user::MinutesUsed, int16_t{0}); }
  void Limits(const std::vector<fx::LimitsValues>& records) {
    fx::WriteLimits(f.dir.path(), records);
  }
  uint16_t MinutesLeft() { return f.session().ExitInfo.Get(exitinfo::MinutesLeft); }
  uint16_t DownloadLimit() { return f.session().ExitInfo.Get(exitinfo::DownloadLimit); }
  DoorFixture f;
};

// Download limits 1 ... 12 by column, so the column taken shows in the result.
fx::LimitsValues Level(uint16_t level, uint16_t minutes, uint16_t base = 0) {
  // Level(20, 20, 200) holds the download limits 201 to 212, so a result of 201 names both the
  // record and its first column.
  fx::LimitsValues v{level, minutes, {}};
  for (uint16_t i = 0; i < 12; ++i) v.download[i] = static_cast<uint16_t>(base + i + 1);
  return v;
}

// The records are out of order on purpose: level 30 must search them all to find 20. Of the two
// records for level 20 the first wins, giving 20 minutes and not 99. The record for level 0 is not
// taken even for level 0 or 5; these get no download limit and the least time, 1 minute.
TEST_F(ApplySecurityTest, TakesTheHighestLevelNotAboveTheNewOne) {
  Limits({Level(10, 10, 100), Level(50, 50, 500), Level(20, 20, 200), Level(20, 99, 900),
          Level(0, 77, 700)});
  struct {
    uint16_t level;
    uint16_t minutes;
    uint16_t download_base;
  } cases[] = {{30, 20, 200}, {20, 20, 200}, {50, 50, 500}, {65535, 50, 500}, {5, 1, 0}, {0, 1, 0}};
  // 300 baud selects the first download column, so the limit expected below is the record's base
  // plus 1.
  f.session().ExitInfo.Set(exitinfo::ConnectSpeed, uint16_t{300});
  for (const auto& c : cases) {
    ApplySecurity(*f, c.level);
    EXPECT_EQ(f.session().User().Get(user::Security), c.level);
    EXPECT_EQ(MinutesLeft(), c.minutes) << c.level;
    EXPECT_EQ(DownloadLimit(), c.download_base == 0 ? 0 : c.download_base + 1) << c.level;
  }
}

// What is left is the level's minutes less those used, but at least 1: 60 - 40 gives 20, while 60
// - 60 = 0 and 60 - 70 = -10 both become 1. The count is signed, so -5 used minutes add time and
// give 65.
TEST_F(ApplySecurityTest, MinutesLeftCountTheMinutesUsed) {
  Limits({Level(20, 60)});
  struct {
    int16_t used;
    uint16_t left;
  } cases[] = {{40, 20}, {70, 1}, {60, 1}, {-5, 65}};
  for (const auto& c : cases) {
    f.session().User().Set(user::MinutesUsed, c.used);
    ApplySecurity(*f, 20);
    EXPECT_EQ(MinutesLeft(), c.left) << c.used;
  }
}

// A sysop's "no limit" level (65535 minutes) must not end the call as time exceeded when
// the first minute is counted.
TEST_F(ApplySecurityTest, ALevelWithoutARealLimitKeepsTheCallGoing) {
  Limits({Level(20, 65535)});
  // The difference is cut to 60000 after the subtraction: 65535 - 5000 = 60535 becomes 60000, but
  // 65535 - 10000 = 55535 is below the cap and stays. Cutting first would give 50000 in the last
  // case.
  struct {
    int16_t used;
    uint16_t left;
  } cases[] = {{0, 60000}, {5000, 60000}, {10000, 55535}};
  for (const auto& c : cases) {
    f.session().User().Set(user::MinutesUsed, c.used);
    ApplySecurity(*f, 20);
    EXPECT_EQ(MinutesLeft(), c.left) << c.used;
    EXPECT_FALSE(TimeWatch::TimeUp(static_cast<uint16_t>(MinutesLeft() - 1))) << c.used;
  }
}

// Each listed speed must match exactly. 2401 falls into column 11 together with 38400, not into
// the column of 2400, and speed 0, a local call, has column 12. With a base of 0 the limit is the
// column's number.
TEST_F(ApplySecurityTest, DownloadLimitByConnectSpeed) {
  Limits({Level(20, 60)});
  struct {
    uint16_t speed;
    uint16_t column;
  } cases[] = {{300, 1},   {1200, 2},  {2400, 3},   {4800, 4},   {7200, 5},  {9600, 6}, {12000, 7},
               {14400, 8}, {16800, 9}, {19200, 10}, {38400, 11}, {2401, 11}, {0, 12}};
  for (const auto& c : cases) {
    f.session().ExitInfo.Set(exitinfo::ConnectSpeed, c.speed);
    ApplySecurity(*f, 20);
    EXPECT_EQ(DownloadLimit(), c.column) << c.speed;
  }
}

// No LIMITS.RA is written here. The level is still stored, and the 33 minutes set beforehand must
// stay.
TEST_F(ApplySecurityTest, WithoutLimitsOnlyTheSecurityChanges) {
  f.session().ExitInfo.Set(exitinfo::MinutesLeft, uint16_t{33});
  ApplySecurity(*f, 40);
  EXPECT_EQ(f.session().User().Get(user::Security), 40);
  EXPECT_EQ(MinutesLeft(), 33);
}

// One record is 80 bytes, so the three bytes more make a file of 83, no whole number of records.
// The complete record for level 20 in front must not be used either: the minutes stay at 33.
TEST_F(ApplySecurityTest, ALimitsFileOfPartRecordsIsARunTimeFailure) {
  fx::WriteBytes(f.dir.path(), "LIMITS.RA", fx::MakeLimits({Level(20, 60)}) + "xyz");
  f.session().ExitInfo.Set(exitinfo::MinutesLeft, uint16_t{33});
  EXPECT_THROW(ApplySecurity(*f, 20), RuntimeFailure);
  EXPECT_EQ(MinutesLeft(), 33);
}

}  // namespace
}  // namespace yoxi
