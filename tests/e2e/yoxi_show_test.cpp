// yoxi-show, the text-file door, run as a BBS runs it: the caller on a socket, the file
// in the node directory. libvterm judges the caller's screen against the local screen
// the door leaves (its screen dump); the BBS log says what came of each display, and
// every end goes through the shutdown (EXITINFO.BBS written back, exit code 0).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/keys_bbs.h"
#include "tests/support/vterm_judge.h"

namespace yoxi::testing {
namespace {

constexpr int kTimeout = 10000;
constexpr std::string_view kMore = "Continue? [Yes/no/=]";

std::string ShowBinary() {
  const std::string zeb = ZebProcess::Binary();
  return zeb.substr(0, zeb.find_last_of('/') + 1) + "yoxi-show";
}

std::string Lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "Line " + std::to_string(i) + "\r\n";
  return text;
}

class YoxiShowTest : public ::testing::Test {
 protected:
  // The caller as the BBS left him, without a status line (the door has every row).
  void Caller(bool ansi) {
    fixture::ExitInfoValues caller;
    caller.ansi = ansi;
    caller.status_page = 10;
    caller.time_of_creation = std::string(kUntouched);
    fixture::WriteExitInfo(bbs.node, caller);
  }
  ZebProcess::Options Show(std::vector<std::string> args) {
    ZebProcess::Options o = bbs.Run();
    o.program = ShowBinary();
    o.args = std::move(args);
    return o;
  }
  std::string Dump() const { return bbs.dir.Read("screen.txt"); }
  bool WrittenBack() const { return bbs.ExitInfo().Get(exitinfo::TimeOfCreation) != kUntouched; }

  KeysBbs bbs{KeysBbs::Setup{}};
};

TEST_F(YoxiShowTest, TheCallersVariantOnBothScreensAlike) {
  struct {
    bool ansi;
    const char* shown;
  } cases[] = {{true, "An ANSI bulletin"}, {false, "A plain bulletin"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    Caller(c.ansi);
    bbs.dir.Write("node/Bulletin.ANS",
                  "\x1b[2J\x1b[3;5H\x1b[1;36mAn ANSI bulletin\x1b[0m\r\n\xc9\xcd\xcd\xbb\r\n");
    bbs.dir.Write("node/BULLETIN.ASC", "A plain bulletin\r\n");
    ZebProcess door(Show({"bulletin", "--screen-dump=" + bbs.dir.Path("screen.txt")}));
    EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
    EXPECT_NE(door.received().find(c.shown), std::string::npos) << door.received();
    VtermJudge caller;
    caller.Feed(door.received());
    // The local screen (the dump, a line of 80 characters a row) and the caller's alike.
    // (A plain caller's screen is cleared by a form feed, which libvterm takes for a line
    // feed: only the ANSI caller's is compared.)
    const std::string dump = Dump();
    size_t at = 0;
    for (int row = 0; c.ansi && row < 24; ++row) {
      const size_t end = dump.find('\n', at);
      ASSERT_NE(end, std::string::npos) << dump;
      EXPECT_EQ(caller.Row(row), dump.substr(at, end - at)) << row;
      at = end + 1;
    }
    EXPECT_NE(dump.find(c.shown), std::string::npos) << dump;
    EXPECT_NE(bbs.Log().find("Displayed bulletin, result 0"), std::string::npos) << bbs.Log();
    EXPECT_TRUE(WrittenBack());
  }
}

TEST_F(YoxiShowTest, MorePromptNoMoreStopKeysAndNoFile) {
  struct {
    const char* how;
    std::vector<std::string> args;
    std::string file;
    std::string answer;  // sent once the caller sees wait_for
    std::string wait_for;
    std::string result;
    bool all_shown;
  } cases[] = {
      {"no at the more prompt", {"NEWS"}, Lines(60), "n", std::string(kMore), "2", false},
      {"Enter, then non-stop", {"NEWS"}, Lines(60), "\r", std::string(kMore), "0", true},
      {"a form feed: the count starts at row 0",
       {"NEWS"},
       "\f" + Lines(60),
       "n",
       "Line 24\r\n" + std::string(kMore),
       "2",
       false},
      {"no more prompt", {"NEWS", "--no-more"}, Lines(60), "", "", "0", true},
      {"a stop key",
       {"NEWS", "--no-more", "--stop=SQ"},
       Lines(20000),
       "Q",
       "Line 100\r\n",
       "81",
       false},
      {"no such file", {"NOSUCH"}, "", "", "", "1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Caller(true);
    bbs.dir.Write("node/NEWS.ANS", c.file);
    bbs.dir.Write("sys/RA1.LOG", "");
    ZebProcess door(Show(c.args));
    if (!c.wait_for.empty()) {
      ASSERT_TRUE(door.WaitForText(c.wait_for, kTimeout)) << door.received();
      door.Send(c.answer);
      if (c.answer == "\r") {
        ASSERT_TRUE(door.WaitForCount(kMore, 2, kTimeout)) << door.received();
        door.Send("=");
      }
    }
    EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
    const std::string name = c.args[0];
    EXPECT_NE(bbs.Log().find("Displayed " + name + ", result " + c.result), std::string::npos)
        << bbs.Log();
    const std::string last = c.file.empty() ? "" : c.file.substr(c.file.rfind("Line "));
    if (!last.empty()) {
      EXPECT_EQ(door.received().find(last) != std::string::npos, c.all_shown);
    }
    EXPECT_TRUE(WrittenBack());
  }
}

TEST_F(YoxiShowTest, ALostCallerEndsEveryWait) {
  struct {
    const char* how;
    std::vector<std::string> args;
    std::string wait_for;
  } cases[] = {
      {"at the more prompt", {"NEWS"}, std::string(kMore)},
      {"while stop keys are watched", {"NEWS", "--no-more", "--stop=S"}, "Line 100\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Caller(true);
    bbs.dir.Write("node/NEWS.ANS", Lines(200000));
    bbs.dir.Write("sys/RA1.LOG", "");
    ZebProcess door(Show(c.args));
    ASSERT_TRUE(door.WaitForText(c.wait_for, kTimeout)) << door.received();
    door.CloseLink();
    EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
    EXPECT_NE(bbs.Log().find("Carrier lost."), std::string::npos) << bbs.Log();
    EXPECT_EQ(bbs.Log().find("Displayed"), std::string::npos) << bbs.Log();
    EXPECT_TRUE(WrittenBack());
  }
}

TEST_F(YoxiShowTest, TheCheckNamesTheFileACallerWouldGet) {
  Caller(true);
  bbs.dir.Write("node/news.asc", "plain news");
  struct {
    const char* name;
    std::vector<std::string> said;
  } cases[] = {
      {"NEWS", {"Terminal:  ANSI", "NEWS.ANS -> ", "(not there)", "node/news.asc  (shown)"}},
      {"NOSUCH", {"nothing found: the log would say result 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZebProcess::Options o = Show({"--check", c.name});
    o.link = ZebProcess::LinkKind::kStdio;  // the check prints on standard output
    ZebProcess door(o);
    EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
    for (const std::string& text : c.said) {
      EXPECT_NE(door.received().find(text), std::string::npos) << text << "\n" << door.received();
    }
    EXPECT_EQ(bbs.Log().find("Displayed"), std::string::npos);  // nothing was shown
  }
}

}  // namespace
}  // namespace yoxi::testing
