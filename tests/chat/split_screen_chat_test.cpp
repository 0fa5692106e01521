// The split screen never parts the two screens: whatever both parties type (letters,
// blanks, Enter, Backspace, Ins, Del, Home, End and the arrows, in any order, lines long
// enough to wrap and enough of them to scroll), the caller's terminal shows what the
// sysop's screen shows, at every moment the door waits. The caller's side is judged by
// libvterm for ANSI and by the door's own interpreter on a second door for AVATAR.
#include "door/chat/split_screen_chat.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/chat/chat_door.h"
#include "tests/support/fake_door.h"
#include "tests/support/vterm_judge.h"

namespace yoxi {
namespace {

// A key of the sysop's that compares the screens, wherever the door waits.
constexpr uint8_t kCompare = 120;

// The sysop's keys as the console gives them, the caller's as his terminal sends them.
struct Typed {
  const char* sysop;
  const char* caller;
};
const Typed kKeys[] = {
    {"a", "a"},           {"b", "b"},   {"-", "-"}, {" ", " "},           {" ", " "},
    {"\r", "\r"},         {"\b", "\b"}, {"`", "`"}, {"\0\x47", "\x1b[H"},  // Home
    {"\0\x4f", "\x1b[K"},                                                  // End
    {"\0\x4b", "\x1b[D"},                                                  // Left
    {"\0\x4d", "\x1b[C"},                                                  // Right
    {"\0\x48", "\x1b[A"},                                                  // Up
    {"\0\x50", "\x1b[B"},                                                  // Down
    {"\0\x52", "\x16"},                                                    // Ins
    {"\0\x53", "\x7f"},                                                    // Del
};

std::string KeyBytes(const char* key) {
  return key[0] == '\0' ? std::string(key, 2) : std::string(key);
}

// What differs between the door's screen and the caller's, empty when they agree.
class CallerSide {
 public:
  explicit CallerSide(bool avatar) : avatar_(avatar) {
    if (avatar_) {
      judge_door_ = testing::MakeOutputDoor(host_.platform(), testing::CallerTerminal::kAvatar);
      judge_door_.door->session.LocalOnly = true;
      judge_door_.door->session.TickCodesEnabled = false;
    }
  }
  // Row (1-based) of the caller's screen as text, after the bytes received.
  std::string Row(const std::string& received, int row) {
    if (!avatar_) {
      vterm_.Feed(received);
      std::string text;
      for (int col = 0; col < kScreenColumns; ++col) {
        const char32_t ch = vterm_.Char(col, row - 1);
        text += ch == 0 ? ' ' : ch < 128 ? static_cast<char>(ch) : '?';
      }
      return text;
    }
    judge_door_.door->output.Write(received);
    return testing::ScreenRow(judge_door_.door->screen.video, row);
  }
  std::string Differences(const std::string& received, const Door& door) {
    if (!avatar_) {
      vterm_.Feed(received);
      return vterm_.Differences(door.screen.video);
    }
    judge_door_.door->output.Write(received);
    const VideoMemory& shown = judge_door_.door->screen.video;
    for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
      const int column = i % kScreenColumns, row = i / kScreenColumns;
      const Cell want = door.screen.video.at(column, row), got = shown.at(column, row);
      const bool blank = want.ch == ' ' || want.ch == 0;
      if (blank ? (got.ch == ' ' || got.ch == 0) && (want.attr & 0x70) == (got.attr & 0x70)
                : want == got) {
        continue;
      }
      return "row " + std::to_string(i / kScreenColumns + 1) + ": local |" +
             testing::ScreenRow(door.screen.video, i / kScreenColumns + 1) + "|\ncaller |" +
             testing::ScreenRow(shown, i / kScreenColumns + 1) + "|";
    }
    return {};
  }

 private:
  bool avatar_;
  testing::VtermJudge vterm_;
  testing::FakeHost host_;
  testing::OutputDoor judge_door_;
};

TEST(SplitScreenChat, TheCallersEditingKeys) {
  const std::string home = "\x1b[H", end = "\x1b[K", left = "\x1b[D", ins = "\x16", del = "\x7f";
  struct {
    const char* what;
    std::string typed;  // by the caller, into his empty pane
    std::string line;   // his first line afterwards
    char insert_mark;   // column 75 of his name bar
  } cases[] = {
      {"typing", "abc", "abc", ' '},
      {"Backspace takes the character left of the cursor", "abc" + left + "\b", "ac", ' '},
      {"Del takes the character under the cursor", "abc" + left + left + del, "ac", ' '},
      {"overwrite at Home", "abc" + home + "X", "Xbc", ' '},
      {"insert at Home", "abc" + home + ins + "XY", "XYabc", 'I'},
      {"insert off again", "abc" + home + ins + ins + "X", "Xbc", ' '},
      {"End goes past the last character", "abc" + home + end + "d", "abcd", ' '},
      {"Backspace at the start does nothing", "abc" + home + "\b", "abc", ' '},
  };
  // The chat's moves and colours are its own, not tick codes in its text: a door that
  // turned tick codes off chats the same.
  for (const bool avatar : {false, true}) {
    for (const bool tick_codes : {true, false}) {
      for (const auto& c : cases) {
        SCOPED_TRACE((avatar ? "AVATAR" : "ANSI") +
                     std::string(tick_codes ? ": " : ", tick codes off: ") + c.what);
        chat_testing::ChatDoorOptions options;
        options.avatar = avatar;
        chat_testing::ChatDoor bbs(options);
        bbs.Start();  // screen length 24: the caller's bar on row 12, his lines from row 13
        bbs.door->session.TickCodesEnabled = tick_codes;
        CallerSide caller(avatar);
        caller.Row(bbs.Sent(), 1);
        std::string bar, line;
        bbs.door->hotkeys.Actions[kCompare] = [&] {
          const std::string sent = bbs.Sent();
          bar = caller.Row(sent, 12);
          line = caller.Row("", 13);
        };
        bbs.link().Type(c.typed);
        // The sysop looks once the chat has taken the caller's keys (and again, so the
        // last look comes after the last key's writes), then ends the chat.
        bbs.console.ready = [&bbs] {
          return !bbs.link().CharWaiting() && bbs.door->keys.RemoteKeys.empty();
        };
        for (int look = 0; look < 8; ++look) bbs.console.PressExtended(kCompare);
        bbs.console.Press("\x1b");
        bbs.door->chat.StartChat();
        EXPECT_EQ(line, c.line + std::string(80 - c.line.size(), ' '));
        ASSERT_EQ(bar.size(), 80u);
        EXPECT_EQ(bar.substr(0, 11), "John Caller");
        EXPECT_EQ(bar[74], c.insert_mark);
      }
    }
  }
}

TEST(SplitScreenChat, BothScreensAgreeWhateverIsTyped) {
  for (const bool avatar : {false, true}) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE((avatar ? "AVATAR seed " : "ANSI seed ") + std::to_string(seed));
      chat_testing::ChatDoorOptions options;
      options.avatar = avatar;
      chat_testing::ChatDoor bbs(options);
      bbs.exit_info.User().Set(user::ScreenLength, static_cast<uint16_t>(16 + seed % 8));
      bbs.Start();
      CallerSide caller(avatar);
      caller.Differences(bbs.Sent(), *bbs.door);

      std::string first_difference;
      int compared = 0;
      bbs.door->hotkeys.Actions[kCompare] = [&] {
        ++compared;
        if (!first_difference.empty()) return;
        first_difference = caller.Differences(bbs.Sent(), *bbs.door);
      };
      std::mt19937 random(seed);
      std::uniform_int_distribution<size_t> pick(0, std::size(kKeys) - 1);
      for (int n = 0; n < 600; ++n) {
        // Mostly letters, so lines run to their end and wrap.
        const Typed& key = random() % 3 != 0 ? kKeys[random() % 4] : kKeys[pick(random)];
        if (random() % 2 == 0) {
          bbs.console.Press(KeyBytes(key.sysop));
          if (n % 7 == 0) bbs.console.PressExtended(kCompare);
        } else {
          bbs.link().Type(key.caller);
        }
      }
      bbs.console.PressExtended(kCompare);
      bbs.console.Press("\x1b");
      bbs.door->chat.StartChat();
      EXPECT_GT(compared, 20);
      EXPECT_EQ(first_difference, "");
    }
  }
}

}  // namespace
}  // namespace yoxi
