// Text files shown to the caller: the variant for his terminal and where it is looked
// for, the more prompt every screenful, the stop keys, and the file's codes drawn on
// both screens alike. The BBS and its files are real files in a temporary directory.
#include "door/chat/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.h"
#include "tests/chat/chat_door.h"
#include "tests/support/fake_door.h"
#include "tests/support/zeb_process.h"

namespace yoxi::chat_testing {
namespace {

using Names = std::vector<std::string>;
using testing::Occurrences;

constexpr std::string_view kPrompt = "Continue? [Yes/no/=]";

TEST(TextFileCandidatesTest, TheVariantsForEachTerminalInTheirOrder) {
  const Names dirs = {"LANG\\", "DOOR/", "", "TEXT\\"};
  struct {
    bool avatar;
    bool ansi;
    Names first;  // the first names tried, in the language's directory
    size_t count;
  } cases[] = {
      {false, false, {"LANG\\NEWS.ASC", "DOOR/NEWS.ASC"}, 5},
      {false, true, {"LANG\\NEWS.ANS", "LANG\\NEWS.ASC", "DOOR/NEWS.ANS"}, 9},
      {true, true, {"LANG\\NEWS.AVT", "LANG\\NEWS.ANS", "LANG\\NEWS.ASC"}, 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const Names names = TextFileCandidates("NEWS", dirs, c.avatar, c.ansi);
    ASSERT_EQ(names.size(), c.count);
    EXPECT_EQ(Names(names.begin(), names.begin() + c.first.size()), c.first);
    EXPECT_EQ(names.back(), "NEWS");  // the bare name is the last try
    EXPECT_EQ(names[names.size() - 2], "TEXT\\NEWS.ASC");
  }
}

TEST(ScreenfulCounterTest, RowsAndColumnsAsTheTerminalMoves) {
  struct {
    std::string bytes;
    int row;
    int column;
  } cases[] = {
      {"abc", 1, 4},
      {"abc\r\n", 2, 1},
      {"ab\b\b\bc", 1, 2},            // backspace stops at column 1
      {"\a\a", 1, 1},                 // a bell moves nothing
      {"x\f", 0, 0},                  // a form feed starts the count again
      {std::string(79, 'x'), 1, 80},  // at the last column
      {std::string(80, 'x'), 2, 0},   // the next byte counts as the next row
      {std::string(80, 'x') + "z", 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    ScreenfulCounter counter(24);
    EXPECT_EQ(counter.Walk(c.bytes), c.bytes.size());
    EXPECT_EQ(counter.row(), c.row);
    EXPECT_EQ(counter.column(), c.column);
  }
  // A full screen stops the walk before the next byte.
  ScreenfulCounter counter(3);
  EXPECT_EQ(counter.Walk("a\nb\nc\nd"), 4u);
  EXPECT_TRUE(counter.Full());
}

// A file of n short lines, "Line 1" to "Line n".
std::string Lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "Line " + std::to_string(i) + "\r\n";
  return text;
}

class TextFileTest : public ::testing::Test {
 protected:
  void Start(bool ansi = true, bool avatar = false, uint16_t screen_length = 24) {
    ChatDoorOptions options;
    options.ansi = ansi;
    options.avatar = avatar;
    bbs = std::make_unique<ChatDoor>(options);
    bbs->exit_info.User().Set(user::ScreenLength, screen_length);
    bbs->Start();
    door = bbs->door.get();
  }
  uint8_t Show(std::string_view name, std::string_view stop_keys = "", bool more = false) {
    const uint8_t result = ShowTextFile(*door, name, stop_keys, more);
    sent = bbs->Sent();
    return result;
  }

  std::unique_ptr<ChatDoor> bbs;
  Door* door = nullptr;
  std::string sent;
};

TEST_F(TextFileTest, TheVariantForTheCallersTerminalIsFound) {
  struct {
    const char* how;
    bool ansi;
    bool avatar;
    std::vector<std::pair<std::string, std::string>> files;  // under lang/, door/, ., text/
    std::string name;
    uint8_t result;
    std::string shown;
  } cases[] = {
      {"ANSI caller: .ANS of the language before .ASC of the door",
       true,
       false,
       {{"lang/NEWS.ANS", "ansi news"}, {"door/NEWS.ASC", "plain news"}},
       "NEWS",
       0,
       "ansi news"},
      {"AVATAR caller: the only .AVT",
       true,
       true,
       {{"lang/news.avt", "avatar news"}},
       "NEWS",
       0,
       "avatar news"},
      {"plain caller: never .ANS or .AVT, the bare name last",
       false,
       false,
       {{"lang/NEWS.ANS", "ansi"}, {"text/NEWS.AVT", "avatar"}, {"NEWS", "bare news"}},
       "NEWS",
       0,
       "bare news"},
      {"the BBS's text directory",
       true,
       false,
       {{"text/NEWS.ASC", "bbs news"}},
       "news",
       0,
       "bbs news"},
      {"an extension: opened as named",
       true,
       false,
       {{"NEWS.TXT", "text news"}, {"NEWS.TXT.ANS", "wrong"}},
       "NEWS.TXT",
       0,
       "text news"},
      {"a directory: opened as named",
       true,
       false,
       {{"text/NEWS.ANS", "named"}, {"lang/NEWS.ANS", "wrong"}},
       "TEXT\\NEWS.ANS",
       0,
       "named"},
      {"nothing there", true, false, {}, "NEWS", 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Start(c.ansi, c.avatar);
    for (const auto& [file, text] : c.files) bbs->dir.Write(file, text);
    door->session.Language.Set(language::TextFileDirectory, bbs->dir.Path("LANG"));
    door->session.DoorDirectory = bbs->dir.Path("door") + "/";
    door->session.Config.Set(config::TextFileDirectory, bbs->dir.Path("text"));
    EXPECT_EQ(Show(c.name), c.result);
    EXPECT_EQ(sent, c.shown);
  }
}

TEST_F(TextFileTest, ADirectoryIsNoFile) {
  Start();
  bbs->dir.MakeDir("NEWS.ANS");
  bbs->door->output.StopKeys = "Q";
  EXPECT_EQ(Show("NEWS", "S"), shown::kNoFile);
  EXPECT_EQ(sent, "");
  EXPECT_EQ(door->output.StopKeys, "Q");  // left as it was
}

TEST_F(TextFileTest, TheMorePromptComesEveryScreenful) {
  struct {
    const char* how;
    std::string file;
    std::string keys;
    uint8_t result;
    std::vector<int> prompt_after;  // the prompts follow these lines
    int last_line;                  // the last line sent
  } cases[] = {
      {"Enter, Y, then non-stop", Lines(60), "\rY=", 0, {23, 46}, 60},
      {"other keys are not answers", Lines(60), "xq\x1b[Ay\r", 0, {23, 46}, 60},
      {"N ends the display", Lines(60), "n", 2, {23}, 23},
      {"a form feed starts the count at row 0", "\f" + Lines(30), "\r", 0, {24}, 30},
      {"a line of 85 characters takes two rows",
       std::string(85, 'x') + "\r\n" + Lines(30),
       "\r",
       0,
       {21},
       30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Start();
    bbs->dir.Write("NEWS.ANS", c.file);
    bbs->link().Type(c.keys);
    EXPECT_EQ(Show("NEWS", "", true), c.result);
    size_t at = 0;
    for (const int line : c.prompt_after) {
      const std::string after = "Line " + std::to_string(line) + "\r\n";
      at = sent.find(after, at);
      ASSERT_NE(at, std::string::npos) << line;
      at += after.size();
      // The prompt, then taken away again character by character.
      std::string erase;
      for (size_t i = 0; i < kPrompt.size(); ++i) erase += "\b \b";
      EXPECT_EQ(sent.substr(at, kPrompt.size() + erase.size()), std::string(kPrompt) + erase);
    }
    EXPECT_EQ(Occurrences(sent, kPrompt), c.prompt_after.size());
    EXPECT_NE(sent.find("Line " + std::to_string(c.last_line) + "\r\n"), std::string::npos);
    EXPECT_EQ(sent.find("Line " + std::to_string(c.last_line + 1) + "\r"), std::string::npos);
  }
}

TEST_F(TextFileTest, AShortScreenHasNoMorePrompt) {
  for (const uint16_t length : {0, 1}) {
    SCOPED_TRACE(length);
    Start(true, false, length);
    bbs->dir.Write("NEWS.ANS", Lines(60));
    EXPECT_EQ(Show("NEWS", "", true), shown::kToTheEnd);
    EXPECT_EQ(Occurrences(sent, kPrompt), 0u);
    EXPECT_NE(sent.find("Line 60\r\n"), std::string::npos);
  }
}

TEST_F(TextFileTest, AStopKeyEndsTheDisplay) {
  struct {
    char key;
    uint8_t result;
    bool whole;
  } cases[] = {{'S', 'S', false}, {'s', 0, true}, {'x', 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Start();
    bbs->dir.Write("NEWS.ANS", Lines(2000));
    // The caller presses the key while line 100 goes out.
    std::string going;
    door->port.OutputHook = [&](uint8_t ch) {
      going += static_cast<char>(ch);
      if (going.size() < 20000 && going.ends_with("Line 100\r")) bbs->link().Type({&c.key, 1});
    };
    const int purges = bbs->link().purges();
    EXPECT_EQ(Show("NEWS", "S"), c.result);
    EXPECT_EQ(sent.find("Line 2000\r\n") != std::string::npos, c.whole);
    EXPECT_EQ(bbs->link().purges() - purges, c.whole ? 0 : 1);  // unsent output dropped
    EXPECT_TRUE(door->output.StopKeys.empty());
    EXPECT_FALSE(door->keys.KeyWaiting());  // the key was taken or lost
  }
}

TEST_F(TextFileTest, AStopKeyBeforeTheMorePromptIsTheResult) {
  // The caller presses S as the last line of the screenful, or the prompt, goes out; the
  // prompt must not take it (or the next key) for its answer.
  for (const std::string at : {"Line 23\r", "Co"}) {
    SCOPED_TRACE(at);
    Start();
    bbs->dir.Write("NEWS.ANS", Lines(60));
    std::string going;
    door->port.OutputHook = [&](uint8_t ch) {
      going += static_cast<char>(ch);
      if (going.ends_with(at)) bbs->link().Type("S\r\r");
    };
    EXPECT_EQ(Show("NEWS", "S", true), 'S');
    EXPECT_EQ(sent.find("Line 24"), std::string::npos);
  }
}

TEST_F(TextFileTest, ALongFileArrivesWholeAndInOrder) {
  Start();
  // Longer than the parts the file is read in, and not a whole number of blocks.
  const std::string file = Lines(20000) + "end";
  bbs->dir.Write("LONG.ANS", file);
  EXPECT_EQ(Show("LONG"), shown::kToTheEnd);
  EXPECT_EQ(sent, file);
}

TEST_F(TextFileTest, AnEmptyFileIsShownAtOnce) {
  Start();
  bbs->dir.Write("EMPTY.ANS", "");
  EXPECT_EQ(Show("EMPTY", "S", true), shown::kToTheEnd);
  EXPECT_EQ(sent, "");
}

TEST_F(TextFileTest, TheFilesCodesAreDrawnOnBothScreens) {
  Start();
  // ANSI, a display code (the caller's name) and a tick code are all the door output's.
  bbs->dir.Write("HELLO.ANS",
                 "\x1b[2J\x1b[5;10H\x1b[1;33mHello \x06"
                 "A!\r\n");
  ASSERT_EQ(Show("HELLO"), shown::kToTheEnd);
  EXPECT_EQ(bbs->screen.Row(5).substr(9, 18), "Hello John Caller!");
  EXPECT_EQ(testing::ScreenRow(door->screen.video, 5).substr(9, 18), "Hello John Caller!");
  EXPECT_EQ(door->screen.video.at(9, 4).attr, 0x0E);  // bright yellow on the sysop's side
}

TEST_F(TextFileTest, ALostCallerEndsTheWaitAtTheMorePrompt) {
  Start();
  bbs->dir.Write("NEWS.ANS", Lines(60));
  door->port.OutputHook = [&](uint8_t ch) {
    if (ch == '?') bbs->link().DropCarrier();  // gone while the prompt is sent
  };
  EXPECT_THROW(ShowTextFile(*door, "NEWS", "", true), DoorExit);
}

}  // namespace
}  // namespace yoxi::chat_testing
