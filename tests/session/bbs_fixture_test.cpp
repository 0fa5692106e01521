// The fixture writes what the door will read: the prompt-file position words and the
// record layouts must round-trip, or every test built on them would test nothing.
#include "tools/bbs_fixture.h"

#include <gtest/gtest.h>

namespace yoxi::fixture {
namespace {

uint32_t StartOf(uint16_t v) { return v - v / 256 + 1; }

TEST(BbsFixture, PositionWordsGiveTheWantedStart) {
  const uint32_t starts[] = {2, 3, 255, 256, 257, 511, 512, 1000, 40000};
  for (uint32_t start : starts) EXPECT_EQ(StartOf(RalPositionWord(start)), start) << start;
}

TEST(BbsFixture, PromptFileTextsLieWhereTheIndexSays) {
  const std::string ral = MakeRal({{1, "Y Yes"}, {3, "third"}});
  const ConstBytes bytes(reinterpret_cast<const uint8_t*>(ral.data()), ral.size());
  ASSERT_EQ(GetU16(bytes, 0), 3);
  struct {
    uint16_t k;
    std::string text;
  } cases[] = {{1, "Y Yes"}, {2, ""}, {3, "third"}};
  for (const auto& c : cases) {
    const uint32_t s = StartOf(GetU16(bytes, RalIndexOffset(c.k)));
    const uint32_t e = c.k < 3 ? StartOf(GetU16(bytes, RalIndexOffset(c.k + 1))) : ral.size() + 1;
    EXPECT_EQ(ral.substr(s, e - s - 1), c.text) << c.k;
  }
}

TEST(BbsFixture, RecordsHaveTheirFileSizes) {
  EXPECT_EQ(MakeLimits({{10, 60, {}}, {20, 90, {}}}).size(), 160u);
  const LastCallRecord call = MakeLastCall({3, "Ann Other", "Oslo", 9600, 7, "09:00", "09:30", 1});
  EXPECT_EQ(call.Get(lastcall::Name), "Ann Other");
  EXPECT_EQ(call.bytes[117], 1);
  EXPECT_EQ(MakeUserOn({"Ann", 2, 0, "Oslo", 3, 8}).bytes[102], 8);
  EXPECT_EQ(MakeHistory({12, 24, 23, 59, "Hub", "Net", 300}).Get(history::Seconds), 300);
}

}  // namespace
}  // namespace yoxi::fixture
