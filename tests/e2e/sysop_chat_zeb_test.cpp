// The sysop's chat on the built zeb, the caller on a socket and the sysop's console on a
// pseudo-terminal: the line chat both ways in the two colours (judged by libvterm on the
// caller's side), its word wrap, the capture file's bytes, both screens given back, and
// a caller who hangs up in mid-chat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/chat_bbs.h"
#include "tests/support/vterm_judge.h"

namespace yoxi::testing {
namespace {

constexpr int kTimeout = 10000;
constexpr char kEsc = '\x1b';
constexpr char kCtrlA = '\x01';
const std::string kShiftAltC = std::string(1, kEsc) + 'C';  // Shift held: the line chat
constexpr const char* kBreakIn = "Sysop breaking in for a chat:";
constexpr const char* kEnded = "Sysop chat mode ended";

// The caller's screen as libvterm shows it from everything he received.
struct CallerView {
  explicit CallerView(const std::string& received) { judge.Feed(received); }
  // The 0-based row whose text holds what, searched from the bottom; -1 when none.
  int RowWith(const std::string& what) const {
    for (int row = 24; row >= 0; --row) {
      if (judge.Row(row).find(what) != std::string::npos) return row;
    }
    return -1;
  }
  std::string Text(int rows) const {
    std::string text;
    for (int row = 0; row < rows; ++row) text += judge.Row(row) + "\n";
    return text;
  }
  VtermJudge judge;
};

// The sysop types on the console and waits until the caller has the text.
void SysopTypes(ZebProcess& door, const std::string& keys, const std::string& seen) {
  door.SendConsole(keys);
  ASSERT_TRUE(door.WaitForText(seen, kTimeout)) << door.received();
}

// The console's screen once a row holds text.
bool ConsoleHas(ZebProcess& door, const std::string& text) {
  for (int waited = 0; waited < kTimeout; waited += 50) {
    door.Receive(50);
    for (const std::string& row : ConsoleRows(door.console_output())) {
      if (row.find(text) != std::string::npos) return true;
    }
  }
  return false;
}

// Waits until the caller has received nothing more for a while (a repaint is over).
void Settle(ZebProcess& door) {
  for (size_t last = std::string::npos; last != door.received().size();) {
    last = door.received().size();
    door.Receive(300);
  }
}

// A capture file with the times of its headings taken out ("hh:mm:ss on dd-Mmm-yy").
std::string WithoutTimes(std::string bytes) {
  const std::string opened = "\xfe Logfile opened at ";
  for (size_t at = bytes.find(opened); at != std::string::npos; at = bytes.find(opened, at + 1)) {
    bytes.replace(at + opened.size(), 8 + 4 + 9, "hh:mm:ss on dd-Mmm-yy");
  }
  return bytes;
}

std::string Heading() {
  return "\r\n\xfe Logfile opened at hh:mm:ss on dd-Mmm-yy\r\n"
         "\xfe Chatting with user: John Caller\r\n" +
         std::string(79, '\xc4') + "\r\n";
}

TEST(SysopChatEndToEnd, LineChatBothWaysWrapsCapturesAndGivesTheScreensBack) {
  ChatBbs bbs(ChatBbs::Setup{});
  ZebProcess door(bbs.Run());
  ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();
  Settle(door);
  const std::string before = CallerView(door.received()).Text(23);

  // Shift-Alt-C: the line chat even for an ANSI caller.
  SysopTypes(door, kShiftAltC, kBreakIn);
  ASSERT_TRUE(ConsoleHas(door, "Press ^A for capture, or ^S for splitscreen chat."));

  // An empty file name captures nothing.
  door.SendConsole(std::string(1, kCtrlA));
  ASSERT_TRUE(ConsoleHas(door, "Logfilename:"));
  door.SendConsole("  \r");
  ASSERT_TRUE(ConsoleHas(door, "CANCELED"));
  door.SendConsole(std::string(1, kCtrlA));
  door.SendConsole(" chat.log \r");
  ASSERT_TRUE(ConsoleHas(door, "Logfile created."));

  // The wrap at 79: a blank or a hyphen at 70 takes the word after it to the next line,
  // a line without either simply breaks.
  const std::string a69(69, 'a'), b9(9, 'b'), c79(79, 'c');
  SysopTypes(door, "Hello there\r", "Hello there\r\n");
  door.Send("Hi sysop`\r");  // the back-tick never shows
  ASSERT_TRUE(door.WaitForText("Hi sysop\r\n", kTimeout));
  SysopTypes(door, a69 + " " + b9 + "\r", b9 + "\r\n");
  SysopTypes(door, a69 + "-" + b9 + "X\r", b9 + "X\r\n");
  SysopTypes(door, c79 + "Y\r", "Y\r\n");
  SysopTypes(door, "xz\b\bend", "end");  // backspace takes typed characters away
  door.Receive(200);

  {
    CallerView view(door.received());
    const int hello = view.RowWith("Hello there");
    const int hi = view.RowWith("Hi sysop");
    ASSERT_GE(hello, 0) << view.Text(25);
    ASSERT_EQ(hi, hello + 1) << view.Text(25);
    EXPECT_EQ(view.judge.Attr(0, hello), 12) << "the sysop's colour";
    EXPECT_EQ(view.judge.Attr(0, hi), 3) << "the caller's colour";
    EXPECT_EQ(view.judge.Row(hi).find('`'), std::string::npos);
    struct {
      int offset;  // rows after the caller's line
      std::string text;
    } rows[] = {
        {1, a69 + " "}, {2, b9}, {3, a69 + "-"}, {4, b9 + "X"}, {5, c79}, {6, "Y"}, {7, "end"},
    };
    for (const auto& r : rows) {
      EXPECT_EQ(view.judge.Row(hi + r.offset), r.text + std::string(80 - r.text.size(), ' '))
          << r.offset << "\n"
          << view.Text(25);
    }
  }

  door.SendConsole(std::string(1, kEsc));  // Esc ends the chat
  ASSERT_TRUE(door.WaitForText(kEnded, kTimeout)) << door.received();

  // A second chat, once the screens are back, appends to the same file.
  Settle(door);
  door.SendConsole(kShiftAltC);
  ASSERT_TRUE(door.WaitForCount(kBreakIn, 2, kTimeout)) << door.received();
  door.SendConsole(kCtrlA + std::string("chat.log\r"));
  ASSERT_TRUE(ConsoleHas(door, "Appending to existing logfile."));
  SysopTypes(door, "second\r", "second\r\n");
  door.SendConsole(std::string(1, kCtrlA));
  ASSERT_TRUE(ConsoleHas(door, "Logfile closed."));
  SysopTypes(door, "after", "after");
  door.SendConsole(std::string(1, kEsc));
  ASSERT_TRUE(door.WaitForCount(kEnded, 2, kTimeout)) << door.received();
  Settle(door);

  // The caller's screen is drawn again as it was before the chat.
  EXPECT_EQ(CallerView(door.received()).Text(23), before);
  // The sysop's own lines never reached the caller.
  EXPECT_EQ(door.received().find("Logfile"), std::string::npos);
  EXPECT_EQ(door.received().find("^A for capture"), std::string::npos);

  EXPECT_EQ(WithoutTimes(bbs.Node("chat.log")),
            Heading() + "Hello there\r\nHi sysop\r\n" + a69 + " \r\n" + b9 + "\r\n" + a69 +
                "-\r\n" + b9 + "X\r\n" + c79 + "\r\nY\r\nend\r\n" + Heading() + "second\r\n\r\n");

  // The door goes on where it was: Enter leads through its screens to the end.
  for (int screen = 0; screen < 6; ++screen) {
    door.Send("\r");
    door.Receive(300);
  }
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
}

TEST(SysopChatEndToEnd, ACallerWhoHangsUpInMidChatEndsTheDoorWithTheLineCaptured) {
  ChatBbs bbs(ChatBbs::Setup{});
  ZebProcess door(bbs.Run());
  ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();
  SysopTypes(door, kShiftAltC, kBreakIn);
  door.SendConsole(kCtrlA + std::string("gone.log\r"));
  ASSERT_TRUE(ConsoleHas(door, "Logfile created."));
  SysopTypes(door, "last words", "last words");
  door.CloseLink();
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
  EXPECT_NE(bbs.Log().find("Carrier lost."), std::string::npos) << bbs.Log();
  const std::string capture = bbs.Node("gone.log");
  EXPECT_EQ(capture.substr(capture.size() - 12), "last words\r\n");
  EXPECT_EQ(bbs.Node("EXITINFO.BBS").find(kUntouched), std::string::npos);
}

}  // namespace
}  // namespace yoxi::testing
