// The sysop's console on a real pseudo-terminal: what the terminal receives is read back
// through libvterm and compared cell by cell; keys typed on the terminal come out as PC
// key codes.
#include <gtest/gtest.h>
#include <vterm.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "platform/tty_console.h"
#include "tests/support/pty.h"

namespace yoxi {
namespace {

using testing::Pty;

// The independent judge: a terminal emulator fed with everything the console sent.
class Judge {
 public:
  explicit Judge(int rows = kScreenRows, int columns = kScreenColumns)
      : vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~Judge() { vterm_free(vt_); }

  void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  void Resize(int rows, int columns) { vterm_set_size(vt_, rows, columns); }

  // The cell as a PC cell: the code page 437 byte of its character and the attribute
  // its colours, bold and blink make.
  Cell At(int column, int row) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    const int ch = cell.chars[0] == 0 ? ' ' : UnicodeToCp437(cell.chars[0]);
    return Cell{static_cast<uint8_t>(ch < 0 ? '?' : ch),
                static_cast<uint8_t>(Colour(cell.fg, 7) | (cell.attrs.bold ? 8 : 0) |
                                     Colour(cell.bg, 0) << 4 | (cell.attrs.blink ? 0x80 : 0))};
  }

  VTermPos Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }

 private:
  // A terminal colour as a PC colour number (bright ones with bit 3).
  static int Colour(const VTermColor& colour, int default_colour) {
    static constexpr int kFromAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (!VTERM_COLOR_IS_INDEXED(&colour)) return default_colour;
    if ((colour.type & VTERM_COLOR_DEFAULT_MASK) != 0) return default_colour;
    const int index = colour.indexed.idx;
    return kFromAnsi[index & 7] | (index & 8);
  }

  VTerm* vt_;
  VTermScreen* screen_;
};

void Put(VideoMemory& screen, int column, int row, const std::string& text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) {
    screen.at(column + static_cast<int>(i), row) = Cell{static_cast<uint8_t>(text[i]), attr};
  }
}

// A screen with the PC's colours, bright and blinking text and code page 437 glyphs.
VideoMemory ColourfulScreen() {
  VideoMemory screen;
  Put(screen, 0, 0, "\xc9\xcd\xcd\xbb", 0x1F);          // ╔══╗ bright white on blue
  Put(screen, 5, 0, "Ombrel", 0x0E);                    // bright yellow
  Put(screen, 0, 1, "\xb0\xb1\xb2\xdb", 0x4A);          // shades, bright green on red
  Put(screen, 10, 1, "WANTS CHAT", 0x9C);               // blinking bright red on blue
  Put(screen, 0, 2, "\x01\x03\x18\x19\x1b\x7f", 0x03);  // ☺♥↑↓←⌂ in cyan
  Put(screen, 0, 23, std::string(80, '\xc4'), 0x70);    // ─ black on grey, the status rows
  Put(screen, 0, 24, "Security: 10", 0x70);
  for (int c = 0; c < 16; ++c) Put(screen, 20 + c, 3, "#", static_cast<uint8_t>(c | (c % 8) << 4));
  return screen;
}

std::string Describe(const Cell& cell) {
  return "'" + Cp437ToUtf8(cell.ch) + "' attr " + std::to_string(cell.attr);
}

// The judge's terminal of rows x columns shows the bottom rows and left columns of the
// screen.
void ExpectScreen(const Judge& judge, const VideoMemory& screen, const char* term,
                  int rows = kScreenRows, int columns = kScreenColumns) {
  int wrong = 0;
  for (int row = kScreenRows - rows; row < kScreenRows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const Cell expected = screen.at(column, row);
      const Cell seen = judge.At(column, row - (kScreenRows - rows));
      if (seen == expected) continue;
      // A blank shows no foreground.
      if (expected.ch == ' ' && seen.ch == ' ' && (seen.attr & 0xF0) == (expected.attr & 0xF0))
        continue;
      if (++wrong <= 5) {
        ADD_FAILURE() << term << ": cell " << column << "," << row << " is " << Describe(seen)
                      << ", want " << Describe(expected);
      }
    }
  }
}

// Reads keys until count bytes came or a second passed.
std::vector<int> ReadKeys(Console& console, size_t count) {
  std::vector<int> keys;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (keys.size() < count && std::chrono::steady_clock::now() < deadline) {
    if (console.KeyWaiting()) {
      keys.push_back(console.ReadKey());
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return keys;
}

class ConsoleOnPty : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.ok());
    setenv("TERM", GetParam(), 1);
    unsetenv("ESCDELAY");
    std::string error;
    console_ = OpenTtyConsole(pty_.slave_name(), &error);
    ASSERT_NE(console_, nullptr) << error;
  }

  Pty pty_;
  std::unique_ptr<Console> console_;
  Judge judge_;
};

TEST_P(ConsoleOnPty, ShowsColoursAndCodePageAndRedrawsOnlyWhatChanged) {
  VideoMemory screen = ColourfulScreen();
  console_->Present(screen, 12, 2);
  const std::string first = pty_.Take();
  judge_.Feed(first);
  ExpectScreen(judge_, screen, GetParam());
  EXPECT_EQ(judge_.Cursor().row, 2);
  EXPECT_EQ(judge_.Cursor().col, 12);

  // The same screen again: nothing is written at all (a waiting door refreshes often).
  console_->Present(screen, 12, 2);
  const std::string same = pty_.Take();
  EXPECT_EQ(same, "") << ::testing::PrintToString(same);

  // One cell changed: little more than that cell goes out.
  screen.at(40, 12) = Cell{0xDB, 0x1E};  // █ yellow on blue
  console_->Present(screen, 41, 12);
  const std::string one = pty_.Take();
  judge_.Feed(one);
  ExpectScreen(judge_, screen, GetParam());
  EXPECT_LT(one.size(), 64u) << ::testing::PrintToString(one);
  EXPECT_GT(first.size(), 10 * one.size());
}

TEST_P(ConsoleOnPty, DecodesTheSysopsKeys) {
  struct {
    std::string typed;
    std::vector<int> keys;
    bool shift;
  } cases[] = {
      {"\x1b"
       "c",
       {0, 46},
       false},  // Alt-C
      {"\x1b"
       "C",
       {0, 46},
       true},                        // Alt-C with Shift held
      {"\x1b[A", {0, 72}, false},    // Up, xterm
      {"\x1bOP", {0, 59}, false},    // F1, xterm
      {"\x1b[21~", {0, 68}, false},  // F10, VT220
      {"\x1b[[B", {0, 60}, false},   // F2, Linux console
      {"y\r", {'y', 13}, false},     // ordinary keys, Enter as CR
      {"\xc3\xa9", {130}, false},    // é typed in UTF-8
      {"\x1b", {27}, false},         // Escape alone, after the delay
  };
  for (const auto& c : cases) {
    pty_.Type(c.typed);
    EXPECT_EQ(ReadKeys(*console_, c.keys.size()), c.keys) << ::testing::PrintToString(c.typed);
    EXPECT_EQ(console_->ShiftHeld(), c.shift) << ::testing::PrintToString(c.typed);
    EXPECT_FALSE(console_->KeyWaiting());
  }
}

TEST_P(ConsoleOnPty, GivesTheTerminalBackAndTakesItAgain) {
  // While the console is open the terminal neither echoes nor waits for lines.
  ASSERT_EQ(pty_.Settings().c_lflag & (ECHO | ICANON), 0u);
  const VideoMemory screen = ColourfulScreen();
  console_->Present(screen, 0, 0);
  judge_.Feed(pty_.Take());

  console_->Bell();  // the page sound
  EXPECT_NE(pty_.Take().find('\a'), std::string::npos);

  console_->Suspend();  // a child program runs on the terminal
  EXPECT_NE(pty_.Settings().c_lflag & ICANON, 0u);
  judge_.Feed(pty_.Take());
  judge_.Feed("\x1b[2J\x1b[Hchild program output");
  console_->Resume();
  EXPECT_EQ(pty_.Settings().c_lflag & (ECHO | ICANON), 0u);
  judge_.Feed(pty_.Take());
  ExpectScreen(judge_, screen, GetParam());

  console_->Restore();
  console_->Restore();  // twice is harmless
  EXPECT_EQ(console_->PollDescriptor(), -1);
}

INSTANTIATE_TEST_SUITE_P(Terminals, ConsoleOnPty,
                         ::testing::Values("xterm-256color", "xterm", "linux", "screen"));

TEST(ConsoleOnPty, ASmallWindowKeepsTheStatusLineInViewAndFollowsAResize) {
  Pty pty(70, 24);
  ASSERT_TRUE(pty.ok());
  setenv("TERM", "xterm-256color", 1);
  std::string error;
  auto console = OpenTtyConsole(pty.slave_name(), &error);
  ASSERT_NE(console, nullptr) << error;
  const VideoMemory screen = ColourfulScreen();
  Judge judge(24, 70);
  console->Present(screen, 3, 24);
  judge.Feed(pty.Take());
  ExpectScreen(judge, screen, "70x24", 24, 70);
  EXPECT_EQ(judge.Cursor().row, 23);

  pty.Resize(80, 25);  // the sysop makes the window larger
  judge.Resize(25, 80);
  console->Present(screen, 3, 24);
  judge.Feed(pty.Take());
  ExpectScreen(judge, screen, "80x25");
}

// With the status line folded into one row, a terminal of fewer rows than the door's
// window shows the window rows around the cursor above it.
TEST(ConsoleOnPty, AShortWindowFollowsTheCursorAboveTheFoldedStatusLine) {
  Pty pty(80, 12);
  ASSERT_TRUE(pty.ok());
  setenv("TERM", "xterm-256color", 1);
  std::string error;
  auto console = OpenTtyConsole(pty.slave_name(), &error);
  ASSERT_NE(console, nullptr) << error;
  VideoMemory screen;
  for (int row = 0; row < kScreenRows; ++row)
    Put(screen, 0, row, "row " + std::to_string(row + 1), 7);
  CellRow status;
  status.fill(Cell{' ', 0x70});
  for (size_t i = 0; i < 6; ++i) status[i] = Cell{static_cast<uint8_t>("folded"[i]), 0x70};
  console->SetStatusRow(&status);
  struct {
    int cursor_row;  // 0-based screen row
    int first_row;   // the screen row on the terminal's first row
  } cases[] = {{3, 0}, {15, 5}, {22, 12}};
  Judge judge(12, 80);
  for (const auto& c : cases) {
    console->Present(screen, 0, c.cursor_row);
    judge.Feed(pty.Take());
    SCOPED_TRACE(c.cursor_row);
    for (int line = 0; line < 11; ++line) {
      const std::string want = "row " + std::to_string(c.first_row + line + 1);
      std::string seen;
      for (size_t i = 0; i < want.size() + 1; ++i)
        seen += static_cast<char>(judge.At(static_cast<int>(i), line).ch);
      EXPECT_EQ(seen, want + " ") << "line " << line;
    }
    EXPECT_EQ(judge.At(0, 11).ch, 'f');
    EXPECT_EQ(judge.At(5, 11).ch, 'd');
    EXPECT_EQ(judge.Cursor().row, c.cursor_row - c.first_row);
  }
}

TEST(ConsoleOnPty, RestoresTheTerminalsOwnSettings) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  setenv("TERM", "xterm", 1);
  const termios before = pty.Settings();
  {
    std::string error;
    auto console = OpenTtyConsole(pty.slave_name(), &error);
    ASSERT_NE(console, nullptr) << error;
    console->Present(VideoMemory{}, 0, 0);
    pty.Take();
  }  // the end of the console gives the terminal back
  const termios after = pty.Settings();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
}

// The reason comes with the failure, and --check's look at the terminal, which takes it
// not over, finds the same reason beforehand.
TEST(ConsoleOnPty, ATerminalThatCannotBeOpenedSaysWhy) {
  struct {
    std::string device;
    std::string reason;
  } cases[] = {
      {"/nonexistent/pts/9", "/nonexistent/pts/9"},
      {"/dev/null", "not a terminal"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(OpenTtyConsole(c.device, &error), nullptr) << c.device;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(TtyConsoleProblem(c.device), error);
  }
  Pty pty;
  const char* const term = std::getenv("TERM");
  const std::string kept = term != nullptr ? term : "";
  setenv("TERM", "no-such-terminal-type", 1);
  std::string error;
  EXPECT_EQ(OpenTtyConsole(pty.slave_name(), &error), nullptr);
  EXPECT_NE(error.find("no-such-terminal-type"), std::string::npos) << error;
  EXPECT_EQ(TtyConsoleProblem(pty.slave_name()), error);
  setenv("TERM", "xterm", 1);
  EXPECT_EQ(TtyConsoleProblem(pty.slave_name()), "");
  if (term != nullptr) setenv("TERM", kept.c_str(), 1);
}

}  // namespace
}  // namespace yoxi
