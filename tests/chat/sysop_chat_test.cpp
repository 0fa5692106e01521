// Which chat Alt-C starts: the caller's terminal, the YoxiChat variable, a Shift held
// with Alt-C and the BBS's external chat program.
#include "door/chat/sysop_chat.h"

#include <gtest/gtest.h>

namespace yoxi {
namespace {

TEST(ChooseChat, TerminalYoxiChatShiftAndExternalProgram) {
  const ChatCaller plain{}, ansi{.ansi = true}, avatar{.ansi = true, .avatar = true},
      emsi{.ansi = true, .emsi_chat = true}, emsi_plain{.emsi_chat = true};
  using K = ChatKind;
  struct {
    const char* what;
    ChatCaller caller;
    const char* yoxi_chat;
    bool shift;
    bool external;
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

}  // namespace
}  // namespace yoxi
