// The sysop's chat on the built zeb, the caller on a socket and the sysop's console on a
// pseudo-terminal: the line chat both ways in the two colours (judged by libvterm on the
// caller's side), its word wrap, the capture file's bytes, both screens given back, and
// a caller who hangs up in mid-chat.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "door/door.h"
#include "tests/e2e/chat_bbs.h"
#include "tests/support/fake_door.h"
#include "tests/support/vterm_judge.h"

namespace yoxi::testing {
namespace {

constexpr int kTimeout = 10000;
constexpr char kEsc = '\x1b';
constexpr char kCtrlA = '\x01';
const std::string kShiftAltC = std::string(1, kEsc) + 'C';  // Shift held: the line chat
constexpr const char* kBreakIn = "Sysop breaking in for a chat:";
constexpr const char* kEnded = "Sysop chat mode ended";

// The caller's screen, 25 rows of 80 characters (1-based rows; characters beyond ASCII as
// "?") and the attribute of each cell: libvterm draws it for an ANSI caller, the door's own
// interpreter on a second door nobody calls for an AVATAR caller.
struct CallerCells {
  std::vector<std::string> rows;
  std::vector<std::vector<uint8_t>> attrs;
  std::string Row(int row) const { return rows[static_cast<size_t>(row - 1)]; }
  uint8_t Attr(int column, int row) const {
    return attrs[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
  }
  std::string Text() const {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
  }
};

CallerCells DrawnForCaller(const std::string& received, bool avatar) {
  CallerCells cells;
  if (avatar) {
    FakeHost host;
    OutputDoor judge = MakeOutputDoor(host.platform(), CallerTerminal::kAvatar);
    judge.door->session.LocalOnly = true;
    judge.door->session.TickCodesEnabled = false;
    for (size_t at = 0; at < received.size(); at += 100) {
      judge.door->output.Write(std::string_view(received).substr(at, 100));
    }
    for (int row = 0; row < 25; ++row) {
      std::string text;
      std::vector<uint8_t> attrs;
      for (int col = 0; col < 80; ++col) {
        const Cell cell = judge.door->screen.video.at(col, row);
        text += cell.ch < 128 ? static_cast<char>(cell.ch) : '?';
        attrs.push_back(cell.attr);
      }
      cells.rows.push_back(text);
      cells.attrs.push_back(attrs);
    }
    return cells;
  }
  VtermJudge judge;
  judge.Feed(received);
  for (int row = 0; row < 25; ++row) {
    std::string text;
    std::vector<uint8_t> attrs;
    for (int col = 0; col < 80; ++col) {
      const char32_t ch = judge.Char(col, row);
      text += ch == 0 ? ' ' : ch < 128 ? static_cast<char>(ch) : '?';
      attrs.push_back(judge.Attr(col, row));
    }
    cells.rows.push_back(text);
    cells.attrs.push_back(attrs);
  }
  return cells;
}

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
  const int before_column = CallerView(door.received()).judge.CursorColumn();
  const int before_row = CallerView(door.received()).judge.CursorRow();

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
  door.Send("\x1b\x13");  // the caller's Esc and Ctrl-S end nothing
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

  // The caller's screen is drawn again as it was before the chat, the cursor too.
  const CallerView after(door.received());
  EXPECT_EQ(after.Text(23), before);
  EXPECT_EQ(after.judge.CursorColumn(), before_column);
  EXPECT_EQ(after.judge.CursorRow(), before_row);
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
  // The other hotkeys work in the chat (Up: a minute more); a second Alt-C does nothing.
  door.SendConsole("\x1b[A");
  door.SendConsole(kShiftAltC);
  door.SendConsole(kCtrlA + std::string("gone.log\r"));
  ASSERT_TRUE(ConsoleHas(door, "Logfile created."));
  SysopTypes(door, "last words", "last words");
  door.CloseLink();
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
  EXPECT_EQ(Occurrences(door.received(), kBreakIn), 1u);
  EXPECT_NE(bbs.Log().find("Carrier lost."), std::string::npos) << bbs.Log();
  const std::string capture = bbs.Node("gone.log");
  EXPECT_EQ(capture.substr(capture.size() - 12), "last words\r\n");
  EXPECT_EQ(bbs.ExitInfo().Get(exitinfo::MinutesLeft), 61);
}

TEST(SysopChatEndToEnd, CaptureFilesThatCannotBeWritten) {
  // A file that cannot be made: the chat goes on without capture, the log says why.
  {
    ChatBbs bbs(ChatBbs::Setup{});
    ZebProcess door(bbs.Run());
    ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received();
    SysopTypes(door, kShiftAltC, kBreakIn);
    door.SendConsole(kCtrlA + std::string("no/such/dir/chat.log\r"));
    ASSERT_TRUE(ConsoleHas(door, "Error creating file."));
    SysopTypes(door, "goes on", "goes on");
    door.CloseLink();
    EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
    EXPECT_NE(bbs.Log().find("Chat capture file "), std::string::npos) << bbs.Log();
    EXPECT_NE(bbs.Log().find("chat.log: "), std::string::npos) << bbs.Log();
  }
  // A file that opens but cannot be written (a full disk): the run-time error exit, with
  // the caller's record written back.
  {
    ChatBbs bbs(ChatBbs::Setup{});
    ZebProcess door(bbs.Run());
    ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received();
    SysopTypes(door, kShiftAltC, kBreakIn);
    door.SendConsole(kCtrlA + std::string("/dev/full\r"));
    EXPECT_EQ(door.Wait(kTimeout), 101) << door.error_output();
    EXPECT_NE(bbs.Log().find("Runtime error 101"), std::string::npos) << bbs.Log();
    EXPECT_EQ(bbs.Node("EXITINFO.BBS").find(kUntouched), std::string::npos);
  }
}

TEST(SysopChatEndToEnd, TheSysopsShellOpensInTheChatAndTheChatGoesOn) {
  ChatBbs bbs(ChatBbs::Setup{});
  const std::string shell =
      bbs.dir.Write("shell.sh", "#!/bin/sh\necho ran > \"$(dirname \"$0\")/shell-ran.txt\"\n");
  chmod(shell.c_str(), 0755);
  ZebProcess::Options options = bbs.Run();
  options.env["COMSPEC"] = shell;
  ZebProcess door(options);
  ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received();
  SysopTypes(door, kShiftAltC, kBreakIn);
  SysopTypes(door, "before", "before");
  door.SendConsole(std::string(1, kEsc) + 'j');  // Alt-J
  for (int waited = 0; waited < kTimeout && !bbs.dir.Exists("shell-ran.txt"); waited += 50) {
    door.Receive(50);
  }
  EXPECT_TRUE(bbs.dir.Exists("shell-ran.txt"));
  SysopTypes(door, " after", "after");
  door.SendConsole(std::string(1, kEsc));
  ASSERT_TRUE(door.WaitForText(kEnded, kTimeout)) << door.received();
  door.CloseLink();
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
}

TEST(SysopChatEndToEnd, EveryWaitOfTheChatEndsOnALostCarrier) {
  struct {
    const char* what;
    std::string keys;     // the sysop's, after Alt-C
    std::string waiting;  // what the console shows once the door waits there
  } cases[] = {
      {"the split screen", "", "Sam Sysop"},
      {"the capture file's name", kCtrlA + std::string("half"), "Logfilename: half"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChatBbs bbs(ChatBbs::Setup{});
    ZebProcess door(bbs.Run());
    ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received();
    door.SendConsole(std::string(1, kEsc) + (c.keys.empty() ? 'c' : 'C'));
    door.SendConsole(c.keys);
    ASSERT_TRUE(ConsoleHas(door, c.waiting));
    door.CloseLink();
    EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
    EXPECT_NE(bbs.Log().find("Carrier lost."), std::string::npos) << bbs.Log();
    EXPECT_EQ(bbs.Node("EXITINFO.BBS").find(kUntouched), std::string::npos);
  }
}

// Pads a row's text to the 80 columns.
std::string Columns(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

TEST(SysopChatEndToEnd, SplitScreenForAnsiAndAvatarCallers) {
  const std::string x70(70, 'x');
  struct {
    const char* what;
    bool avatar;
    // The sysop's pane (screen rows 2-10) once he has typed and scrolled: ANSI callers
    // have half the pane drawn again, AVATAR callers have the terminal scroll one line.
    std::vector<std::string> sysop_rows;
  } cases[] = {
      {"ANSI", false, {"four", "", "", "", "", "", "after", "", ""}},
      {"AVATAR", true, {"yyyyyyyyz", "", "four", "", "", "", "", "", "after"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChatBbs::Setup setup;
    setup.avatar = c.avatar;
    setup.screen_length = 20;  // the caller's bar on row 11, his lines on rows 12-20
    ChatBbs bbs(setup);
    ZebProcess door(bbs.Run());
    ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();
    Settle(door);
    const std::string before = DrawnForCaller(door.received(), c.avatar).Text();

    door.SendConsole(std::string(1, kEsc) + 'c');  // Alt-C
    ASSERT_TRUE(door.WaitForText("Sam Sysop", kTimeout)) << door.received();
    SysopTypes(door, "Hello\b", "Hello");
    // The caller's Ctrl-V is Ins: "I" on his bar; Home, then "> " goes in before "World".
    door.Send("World`\x16\x1b[H> ");  // a back-tick never shows
    // The sysop's line wraps at the blank; his arrows move his cursor (no minute more).
    SysopTypes(door, "\r" + x70 + " yyyyyyyyz", "z");
    door.SendConsole("\x1b[B\x1b[B\x1b[H");  // Down twice and Home: row 4
    SysopTypes(door, "four\r\r\r\r\r\rafter", "after");
    Settle(door);

    const CallerCells shown = DrawnForCaller(door.received(), c.avatar);
    EXPECT_EQ(shown.Row(1), Columns("Sam Sysop")) << shown.Text();
    EXPECT_EQ(shown.Attr(1, 1), 112);
    EXPECT_EQ(shown.Attr(80, 1), 112);
    EXPECT_EQ(shown.Row(11), Columns("John Caller" + std::string(63, ' ') + "I")) << shown.Text();
    EXPECT_EQ(shown.Attr(75, 11), 112);
    EXPECT_EQ(shown.Row(12), Columns("> World")) << shown.Text();
    EXPECT_EQ(shown.Attr(1, 12), 3);
    // The sysop sees the same on his console.
    const std::vector<std::string> console = ConsoleRows(door.console_output());
    EXPECT_EQ(console[0], shown.Row(1));
    EXPECT_EQ(console[11], shown.Row(12));
    for (int row = 2; row <= 10; ++row) {
      EXPECT_EQ(shown.Row(row), Columns(c.sysop_rows[static_cast<size_t>(row - 2)]))
          << "row " << row << "\n"
          << shown.Text();
    }
    for (int row = 13; row <= 20; ++row) EXPECT_EQ(shown.Row(row), Columns("")) << row;

    // Ctrl-S: the line chat; Ctrl-S again: the split screen, drawn anew.
    door.SendConsole("\x13");
    ASSERT_TRUE(door.WaitForText(kBreakIn, kTimeout)) << door.received();
    door.SendConsole("\x13");
    ASSERT_TRUE(door.WaitForCount("Sam Sysop", 2, kTimeout)) << door.received();
    door.Send("\x1b");  // the caller's Esc ends nothing
    SysopTypes(door, "still", "still");
    door.SendConsole(std::string(1, kEsc));
    Settle(door);
    EXPECT_EQ(DrawnForCaller(door.received(), c.avatar).Text(), before);
    door.CloseLink();
    EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
    // The sysop's arrows moved his cursor and did not change the caller's time.
    EXPECT_EQ(bbs.ExitInfo().Get(exitinfo::MinutesLeft), 60);
  }
}

TEST(SysopChatEndToEnd, SplitScreenOnShortAndUnknownScreenLengths) {
  struct {
    uint16_t screen_length;
    int caller_bar;  // the caller's name bar; the sysop types on row 2, the caller below his bar
  } cases[] = {
      {3, 3},   // the fewest rows: a bar and one line each, every Enter scrolls
      {0, 12},  // not known: the door's whole window
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen_length);
    ChatBbs::Setup setup;
    setup.screen_length = c.screen_length;
    ChatBbs bbs(setup);
    ZebProcess door(bbs.Run());
    ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received();
    door.SendConsole(std::string(1, kEsc) + 'c');
    ASSERT_TRUE(door.WaitForText("Sam Sysop", kTimeout)) << door.received();
    SysopTypes(door, "one", "one");
    door.Send("abc");
    ASSERT_TRUE(door.WaitForText("abc", kTimeout));
    SysopTypes(door, "\rtwo", "two");
    door.Send("\rdef");
    ASSERT_TRUE(door.WaitForText("def", kTimeout));
    Settle(door);
    const CallerCells shown = DrawnForCaller(door.received(), false);
    EXPECT_EQ(shown.Row(1), Columns("Sam Sysop")) << shown.Text();
    EXPECT_EQ(shown.Row(c.caller_bar), Columns("John Caller")) << shown.Text();
    const bool scrolled = c.caller_bar == 3;
    EXPECT_EQ(shown.Row(2), Columns(scrolled ? "two" : "one")) << shown.Text();
    EXPECT_EQ(shown.Row(c.caller_bar + 1), Columns(scrolled ? "def" : "abc")) << shown.Text();
    door.CloseLink();
    EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
  }
}

TEST(SysopChatEndToEnd, LineChatKeepsTheCallersLinesInOrderAsTheScreenScrolls) {
  for (const bool avatar : {false, true}) {
    SCOPED_TRACE(avatar ? "AVATAR" : "ANSI");
    ChatBbs::Setup setup;
    setup.avatar = avatar;
    ChatBbs bbs(setup);
    ZebProcess door(bbs.Run());
    ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received();
    SysopTypes(door, kShiftAltC, kBreakIn);
    door.SendConsole(std::string(1, kCtrlA));  // the sysop's own lines, on his screen only
    door.SendConsole("\r");
    for (int n = 1; n <= 30; ++n) {
      SysopTypes(door, "line " + std::to_string(n) + "\r", "line " + std::to_string(n) + "\r");
    }
    Settle(door);
    const CallerCells shown = DrawnForCaller(door.received(), avatar);
    int row = 0;
    for (int r = 1; r <= 25; ++r) {
      if (shown.Row(r) == Columns("line 30")) row = r;
    }
    ASSERT_GT(row, 5) << shown.Text();
    for (int back = 1; back <= 4; ++back) {
      EXPECT_EQ(shown.Row(row - back), Columns("line " + std::to_string(30 - back)))
          << shown.Text();
    }
    door.CloseLink();
    EXPECT_EQ(door.Wait(kTimeout), 0);
  }
}

constexpr const char* kStartChat = "**EMSI_CHTF5D4\r";
constexpr const char* kEndChat = "**EMSI_TCH3C60\r";
constexpr const char* kAck = "**EMSI_ACKA490\r";
constexpr const char* kNak = "**EMSI_NAKEEC3\r";

ChatBbs::Setup IemsiCaller() {
  ChatBbs::Setup setup;
  setup.iemsi = true;
  setup.iemsi_capabilities = "ASCII8,cht,TAB";
  return setup;
}

TEST(SysopChatEndToEnd, EmsiChatWithACallersProgramThatAnswers) {
  ChatBbs bbs(IemsiCaller());
  ZebProcess door(bbs.Run());
  ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();
  Settle(door);
  const std::string before = CallerView(door.received()).Text(23);

  door.SendConsole(std::string(1, kEsc) + 'c');
  ASSERT_TRUE(door.WaitForText(kStartChat, kTimeout)) << door.received();
  door.Send(std::string("\r  ") + kAck);  // line noise before the answer
  ASSERT_TRUE(ConsoleHas(door, "Sam Sysop"));
  // What the sysop types reaches the caller as typed; what the caller types is shown on
  // the sysop's half for the caller's half.
  const size_t chat_start = door.received().size();
  SysopTypes(door, "Hi there\r", "Hi there\r\n");
  door.Send("yo sysop");
  ASSERT_TRUE(ConsoleHas(door, "yo sysop"));
  const std::vector<std::string> console = ConsoleRows(door.console_output());
  EXPECT_EQ(console[0].substr(0, 9), "Sam Sysop");
  EXPECT_EQ(console[1].substr(0, 8), "Hi there");
  EXPECT_EQ(console[11].substr(0, 11), "John Caller");
  EXPECT_EQ(console[12].substr(0, 8), "yo sysop");
  EXPECT_EQ(door.received().find("yo sysop", chat_start), std::string::npos);

  // Ctrl-S: the caller's program closes its chat window, and the line chat follows.
  door.SendConsole("\x13");
  ASSERT_TRUE(door.WaitForText(kEndChat, kTimeout)) << door.received();
  door.Send(kAck);
  ASSERT_TRUE(door.WaitForText(kBreakIn, kTimeout)) << door.received();
  door.SendConsole(std::string(1, kEsc));
  ASSERT_TRUE(door.WaitForText(kEnded, kTimeout)) << door.received();
  Settle(door);
  EXPECT_EQ(CallerView(door.received()).Text(23), before);
  door.CloseLink();
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
}

TEST(SysopChatEndToEnd, EmsiChatRefusedThreeTimesFallsBackToTheSplitScreen) {
  ChatBbs bbs(IemsiCaller());
  ZebProcess door(bbs.Run());
  ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();
  door.SendConsole(std::string(1, kEsc) + 'c');
  for (size_t sends = 1; sends <= 3; ++sends) {
    ASSERT_TRUE(door.WaitForCount(kStartChat, sends, kTimeout)) << door.received();
    door.Send(kNak);
  }
  ASSERT_TRUE(door.WaitForText("Sam Sysop", kTimeout)) << door.received();
  door.SendConsole(std::string(1, kEsc));
  Settle(door);
  EXPECT_EQ(Occurrences(door.received(), kStartChat), 3u);
  EXPECT_EQ(door.received().find(kEndChat), std::string::npos);
  door.CloseLink();
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
}

// The caller's program answers in lower case, or not at all: the handshake on the real
// clock takes the one, and gives up after three tries of ten seconds for the split screen.
TEST(SysopChatEndToEnd, EmsiHandshakeInLowerCaseOrSilence) {
  const struct {
    const char* what;
    std::string answer;
    bool emsi;
  } cases[] = {
      {"acknowledged in lower case", "**emsi_acka490\r", true},
      {"silence", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChatBbs bbs(IemsiCaller());
    ZebProcess door(bbs.Run());
    ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();
    Settle(door);
    const std::string before = CallerView(door.received()).Text(23);
    door.SendConsole(std::string(1, kEsc) + 'c');
    ASSERT_TRUE(door.WaitForText(kStartChat, kTimeout)) << door.received();
    door.Send(c.answer);
    if (c.emsi) {
      // The local split view; the caller's program draws its own window, so the name
      // bars never reach him.
      ASSERT_TRUE(ConsoleHas(door, "Sam Sysop"));
      door.SendConsole(std::string(1, kEsc));
      ASSERT_TRUE(door.WaitForText(kEndChat, kTimeout)) << door.received();
      door.Send(c.answer);
      Settle(door);
      EXPECT_EQ(door.received().find("Sam Sysop"), std::string::npos);
      EXPECT_EQ(Occurrences(door.received(), kStartChat), 1u);
    } else {
      ASSERT_TRUE(door.WaitForText("Sam Sysop", 4 * kTimeout)) << door.received();
      EXPECT_EQ(Occurrences(door.received(), kStartChat), 3u);
      door.SendConsole(std::string(1, kEsc));
      Settle(door);
      EXPECT_EQ(door.received().find(kEndChat), std::string::npos);
    }
    // Either way the caller's screen comes back as it was.
    EXPECT_EQ(CallerView(door.received()).Text(23), before);
    door.CloseLink();
    EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
  }
}

TEST(SysopChatEndToEnd, ACallerWhoHangsUpDuringTheEmsiHandshakeEndsTheDoor) {
  ChatBbs bbs(IemsiCaller());
  ZebProcess door(bbs.Run());
  ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();
  door.SendConsole(std::string(1, kEsc) + 'c');
  ASSERT_TRUE(door.WaitForText(kStartChat, kTimeout)) << door.received();
  door.CloseLink();
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
  EXPECT_NE(bbs.Log().find("Carrier lost."), std::string::npos) << bbs.Log();
  EXPECT_EQ(bbs.Node("EXITINFO.BBS").find(kUntouched), std::string::npos);
}

TEST(SysopChatEndToEnd, TheExternalChatProgramUnlessShiftIsHeld) {
  struct {
    const char* what;
    char alt_c;
    bool external;
  } cases[] = {
      {"Alt-C runs the BBS's chat program", 'c', true},
      {"Shift-Alt-C: the line chat", 'C', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChatBbs bbs(ChatBbs::Setup{});
    const std::string program =
        bbs.dir.Write("chat.sh", "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/chat-ran.txt\"\n");
    chmod(program.c_str(), 0755);
    bbs.SetExternalChat(program + " *N *F");
    ZebProcess door(bbs.Run());
    ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();
    Settle(door);
    const std::string before = CallerView(door.received()).Text(23);
    door.SendConsole(std::string(1, kEsc) + c.alt_c);
    if (c.external) {
      for (int waited = 0; waited < kTimeout && !bbs.dir.Exists("chat-ran.txt"); waited += 50) {
        door.Receive(50);
      }
      Settle(door);
      EXPECT_EQ(bbs.dir.Read("chat-ran.txt"), "1 John\n");
      EXPECT_EQ(door.received().find(kBreakIn), std::string::npos);
    } else {
      ASSERT_TRUE(door.WaitForText(kBreakIn, kTimeout)) << door.received();
      door.SendConsole(std::string(1, kEsc));
      ASSERT_TRUE(door.WaitForText(kEnded, kTimeout)) << door.received();
      Settle(door);
      EXPECT_FALSE(bbs.dir.Exists("chat-ran.txt"));
    }
    EXPECT_EQ(CallerView(door.received()).Text(23), before);
    door.CloseLink();
    EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
  }
}

}  // namespace
}  // namespace yoxi::testing
