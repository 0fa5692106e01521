// Which chat Alt-C starts: the caller's terminal, the YoxiChat variable, a Shift held
// with Alt-C and the BBS's external chat program.
#include "door/chat/sysop_chat.h"

#include <gtest/gtest.h>

#include "tests/chat/chat_door.h"
#include "tests/support/fake_door.h"
#include "tests/support/occurrences.h"

namespace yoxi {
namespace {

// Runs ChooseChat alone, with no door, over a table of callers and settings. In these rows the
// kind follows from the caller's terminal and IEMSI chat alone, with EMSI chat going before the
// split screen; YoxiChat and Shift change only full_mode and external.
TEST(ChooseChat, TerminalYoxiChatShiftAndExternalProgram) {
  // Fields not named here keep their defaults. An AVATAR caller has ansi set as well, and
  // emsi_plain has the EMSI chat without ANSI.
  const ChatCaller plain{}, ansi{.ansi = true}, avatar{.ansi = true, .avatar = true},
      emsi{.ansi = true, .emsi_chat = true}, emsi_plain{.emsi_chat = true};
  using K = ChatKind;
  struct {
    const char* what;
    ChatCaller caller;
    const char* yoxi_chat;
    bool shift;
    bool external;
    // Kind, full_mode and external, in that order; rows with two values leave external at its
    // default. For example, an ANSI caller with "AVT" still gets kSplitScreen, but full_mode is
    // false because his own terminal is not in the list.
    ChatChoice expected;
  } cases[] = {
      {"plain caller: line chat only", plain, "", false, false, {K::kLineOnly, false, false}},
      {"ANSI caller: split screen", ansi, "", false, false, {K::kSplitScreen, true, false}},
      {"AVATAR caller: split screen", avatar, "", false, false, {K::kSplitScreen, true, false}},
      {"IEMSI chat caller: EMSI chat", emsi, "", false, false, {K::kEmsi, true, false}},
      {"IEMSI chat on a plain terminal", emsi_plain, "", false, false, {K::kEmsi, true, false}},
      {"YoxiChat without ANS: line chat", ansi, "AVT", false, false, {K::kSplitScreen, false}},
      {"YoxiChat with ans, any case", ansi, "emsi,ans", false, false, {K::kSplitScreen, true}},
      {"YoxiChat AVT for an AVATAR caller", avatar, "AVT", false, false, {K::kSplitScreen, true}},
      {"YoxiChat without EMSI", emsi, "ANS", false, false, {K::kEmsi, true}},
      {"YoxiChat EMSI", emsi_plain, "EMSI", false, false, {K::kEmsi, true}},
      {"YoxiChat ANS only, EMSI caller", emsi_plain, "ANS", false, false, {K::kEmsi, false}},
      {"YoxiChat for a plain caller", plain, "ANS", false, false, {K::kLineOnly, false}},
      {"Shift: line chat", avatar, "", true, false, {K::kSplitScreen, false, false}},
      {"external program", ansi, "", false, true, {K::kSplitScreen, true, true}},
      {"external program, plain caller", plain, "", false, true, {K::kLineOnly, false, true}},
      {"Shift skips the external program", ansi, "", true, true, {K::kSplitScreen, false, false}},
      {"no external program for EMSI", emsi, "", false, true, {K::kEmsi, true, false}},
  };
  for (const auto& c : cases) {
    const ChatChoice got = ChooseChat(c.caller, c.yoxi_chat, c.shift, c.external);
    EXPECT_EQ(got.kind, c.expected.kind) << c.what;
    EXPECT_EQ(got.full_mode, c.expected.full_mode) << c.what;
    EXPECT_EQ(got.external, c.expected.external) << c.what;
  }
}

TEST(StartChat, CtrlSSwitchesOnlyWhereTheCallerCanUseTheOtherChat) {
  struct {
    const char* what;
    bool ansi;
    bool iemsi_chat;
    // The ANSI caller gets it at the start and again when the second Ctrl-S leaves the split
    // screen, so 2. For the IEMSI caller each Ctrl-S tries the EMSI chat and falls back, so 1 + 2
    // = 3.
    size_t break_ins;  // a switch to the line chat shows the break-in text again
  } cases[] = {
      {"plain caller: Ctrl-S is ignored", false, false, 1},
      {"ANSI caller: line chat, split screen, line chat", true, false, 2},
      // The caller's program never answers the EMSI chat: back to the line chat, twice.
      {"IEMSI chat caller on a plain terminal: Ctrl-S counts", false, true, 3},
  };
  for (const auto& c : cases) {
    chat_testing::ChatDoorOptions options;
    options.ansi = c.ansi;
    chat_testing::ChatDoor bbs(options);
    bbs.exit_info.Set(exitinfo::IemsiSession, c.iemsi_chat);
    bbs.exit_info.Set(exitinfo::IemsiCapabilities, std::string(c.iemsi_chat ? "ZAP,cht" : ""));
    bbs.env.Set("YoxiChat", "NONE");  // every chat starts as the line chat
    bbs.Start();
    // All keys are queued first, since StartChat returns only once the chat is over; Esc comes
    // last to end it. The literal is split before "b" because b is a hex digit and would be read
    // as part of the \x13 escape.
    bbs.console.Press(std::string("a\x13\x13") + "b\x1b");
    bbs.door->chat.StartChat();
    const std::string sent = bbs.Sent();
    EXPECT_EQ(testing::Occurrences(sent, "Sysop breaking in for a chat:"), c.break_ins) << c.what;
    // As many endings as beginnings: a line chat left by a switch is closed just like the one Esc
    // ends.
    EXPECT_EQ(testing::Occurrences(sent, "Sysop chat mode ended"), c.break_ins) << c.what;
    EXPECT_FALSE(bbs.door->chat.Active());
    EXPECT_FALSE(bbs.door->session.TimeFrozen);
  }
}

TEST(StartChat, TheCallersTimeStandsStillWhileTheyChat) {
  chat_testing::ChatDoor bbs;
  bbs.Start();
  // Read after Start and from the door's own session, the same value that is checked below.
  const uint16_t left = bbs.door->session.ExitInfo.Get(exitinfo::MinutesLeft);
  // A key of the sysop's that lets three minutes pass, wherever it is pressed.
  constexpr uint8_t kThreeMinutes = 120;
  bbs.door->hotkeys.Actions[kThreeMinutes] = [&bbs] { bbs.clock.Advance(3 * 60 * 1000); };
  bbs.console.PressExtended(kThreeMinutes);
  bbs.console.Press("\x1b");
  bbs.door->chat.StartChat();
  // Had the chat's 180,000 ms been charged, this would be left - 3.
  EXPECT_EQ(bbs.door->session.ExitInfo.Get(exitinfo::MinutesLeft), left);
  // Out of the chat the minutes run again.
  bbs.console.PressExtended(kThreeMinutes);
  // The clock moves only when the door takes the key, so a further step lets the minutes be
  // counted after that.
  bbs.door->IdleStep();
  bbs.door->IdleStep();
  // Exactly three less, not six: the minutes spent in the chat are not charged afterwards either.
  EXPECT_EQ(bbs.door->session.ExitInfo.Get(exitinfo::MinutesLeft), left - 3);
}

}  // namespace
}  // namespace yoxi
