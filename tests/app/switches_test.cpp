// The report's switches: ZEB.CTL when it opens, the command-line words otherwise.
#include "app/switches.h"

#include <gtest/gtest.h>

#include "tests/session/door_fixture.h"

namespace zeb {
namespace {

using yoxi::testing::DoorFixture;

// The three values stand in the order inbound, outbound, message.
constexpr Switches kNone{};
constexpr Switches kIn{true, false, false};
constexpr Switches kOut{false, true, false};
constexpr Switches kMessage{false, false, true};
constexpr Switches kInOut{true, true, false};
constexpr Switches kAll{true, true, true};

// A line counts when it begins with the switch and "=YES" in either case, whatever follows, so
// "INBOUND=YESTERDAY" turns inbound on. A leading blank or blanks around "=" spoil the match, and
// "=NO" does not turn off what an earlier line turned on.
TEST(Switches, ControlFileLines) {
  struct {
    std::vector<std::string> lines;
    Switches expected;
  } cases[] = {
      {{}, kNone},
      {{"inbound=yes"}, kIn},
      {{"OutBound=Yes"}, kOut},
      {{"MESSAGE=YES and whatever follows"}, kMessage},
      {{"INBOUND=YESTERDAY"}, kIn},
      {{" INBOUND=YES", "INBOUND = YES", "INBOUND=NO"}, kNone},
      {{"INBOUND=YES", "OUTBOUND=YES", "MESSAGE=YES", "INBOUND=NO"}, kAll},
      {{"; a comment", "OUTBOUND=YES"}, kOut},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SwitchesFromControlLines(c.lines), c.expected) << ::testing::PrintToString(c.lines);
}

TEST(Switches, CommandLineWords) {
  struct {
    std::vector<std::string> words;
    Switches expected;
  } cases[] = {
      {{}, kNone},
      {{"i", "o"}, kInOut},
      {{"O", "M"}, kOut},
      {{"all"}, kAll},
      {{"AlL"}, kAll},
      {{"M"}, kMessage},
      {{"M", "I"}, {true, false, true}},
      {{"x", "I"}, kIn},
      {{"O", "ALL"}, kOut},
      {{"I", "O", "M"}, kInOut},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SwitchesFromWords(c.words), c.expected) << ::testing::PrintToString(c.words);
}

TEST(Switches, TheControlFileInTheSystemDirectoryWinsOverTheWords) {
  struct {
    bool control_file;
    std::string content;
    Switches expected;
  } cases[] = {
      {true, "", kNone},  // an empty control file: the words are not looked at
      {true, "message=yes\r\n", kMessage},
      {false, "", kAll},
  };
  for (const auto& c : cases) {
    DoorFixture f;
    f.session().SystemPath = f.dir.MakeDir("sys") + "\\";
    if (c.control_file) f.dir.Write("sys/zeb.ctl", c.content);
    SwitchSource source;
    // The words ask for everything in each case, so a result other than kAll shows that the file
    // decided, even when it is empty.
    EXPECT_EQ(ReadSwitches(*f, {"ALL"}, &source), c.expected) << c.content;
    EXPECT_EQ(source.control_file, c.control_file);
  }
}

}  // namespace
}  // namespace zeb
