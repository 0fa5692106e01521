// The EMSI chat's sequences and handshake on a started door, the caller's program played
// on a fake link and the clock moved on by each wait: what answers are taken, how often
// the door sends and how long it waits, and a caller who hangs up meanwhile.
#include "door/chat/emsi_chat.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"
#include "platform/ticks.h"
#include "tests/chat/chat_door.h"
#include "tests/support/occurrences.h"

namespace yoxi {
namespace {

TEST(EmsiSequence, TheFourSequencesOfTheChat) {
  EXPECT_EQ(EmsiSequence("CHT"), "**EMSI_CHTF5D4\r");
  EXPECT_EQ(EmsiSequence("TCH"), "**EMSI_TCH3C60\r");
  EXPECT_EQ(EmsiSequence("ACK"), "**EMSI_ACKA490\r");
  EXPECT_EQ(EmsiSequence("NAK"), "**EMSI_NAKEEC3\r");
}

constexpr LocalTime kNoon{.year = 1996, .month = 3, .day = 14, .hour = 12};
constexpr LocalTime kBeforeMidnight{
    .year = 1996, .month = 3, .day = 14, .hour = 23, .minute = 59, .second = 58};

TEST(EmsiHandshake, AnswersSendsAndWaits) {
  const std::string ack = "**EMSI_ACKA490\r", nak = "**EMSI_NAKEEC3\r";
  struct {
    const char* what;
    std::string answers;  // what the caller's program sends
    LocalTime start;
    bool acknowledged;
    size_t sends;
    uint32_t min_ticks, max_ticks;  // how long the handshake took
  } cases[] = {
      {"acknowledged after line noise", "\r  x" + ack, kNoon, true, 1, 0, 5},
      {"lower case", "**emsi_acka490\r", kNoon, true, 1, 0, 5},
      {"not acknowledged, then acknowledged", nak + ack, kNoon, true, 2, 0, 5},
      {"three times not acknowledged", nak + nak + nak, kNoon, false, 3, 0, 5},
      {"silence: three sends, 10 seconds each", "", kNoon, false, 3, 3 * 182, 3 * 190},
      // The tick count starts again at midnight: that send is over at once.
      {"silence across midnight", "", kBeforeMidnight, false, 3, 2 * 182, 2 * 182 + 60},
  };
  for (const auto& c : cases) {
    chat_testing::ChatDoor bbs;
    bbs.Start();
    bbs.clock.Set(c.start);
    bbs.link().Type(c.answers);
    const uint32_t before = bbs.door->clock().Ticks();
    EXPECT_EQ(EmsiHandshake(*bbs.door, true), c.acknowledged) << c.what;
    const uint32_t took = TicksBetween(before, bbs.door->clock().Ticks());
    const std::string sent = bbs.Sent();
    EXPECT_EQ(testing::Occurrences(sent, "**EMSI_CHTF5D4\r"), c.sends) << c.what;
    EXPECT_GE(took, c.min_ticks) << c.what;
    EXPECT_LE(took, c.max_ticks) << c.what;
  }
}

TEST(EmsiHandshake, ACallerWhoHangsUpEndsTheDoor) {
  chat_testing::ChatDoor bbs;
  bbs.Start();
  bbs.link().DropCarrier();
  EXPECT_THROW(EmsiHandshake(*bbs.door, true), DoorExit);
}

}  // namespace
}  // namespace yoxi
