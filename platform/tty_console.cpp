#include "platform/tty_console.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "platform/pc_colours.h"
#include "platform/signal_wake.h"

namespace yoxi {
namespace {

// The signals ncurses would take over when they are left at their defaults. The door
// handles the end of a call itself (SIGTERM, SIGHUP are a lost carrier), and in raw
// mode the terminal sends no SIGINT or SIGTSTP: keep whatever the door set.
constexpr int kKeptSignals[] = {SIGINT, SIGTERM, SIGTSTP, SIGQUIT};

// SIGWINCH: the door's own terminal was resized. The handler counts it (each console
// compares the count with the one it last followed) and wakes the door's wait, so that
// the refresh asks the terminal for its size only after one.
volatile sig_atomic_t terminal_resizes = 0;
// The handler that stood before ours, when the program that links the library had one.
void (*earlier_resize_handler)(int) = nullptr;

void OnTerminalResize(int sig) {
  terminal_resizes = terminal_resizes + 1;
  WakeFromSignal();
  if (earlier_resize_handler != nullptr) earlier_resize_handler(sig);
}

// Installed once, before ncurses starts: ncurses then leaves SIGWINCH to us (it takes
// over only a signal left at its default) and the console tells it the new size itself
// (resize_term), as ncurses does for a program that handles the signal. Restarting
// keeps a resize from breaking off a write to a terminal or a file; the door's wait
// ends all the same (poll is never restarted, and the wake pipe wakes it).
void FollowResizeSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  OpenSignalWake();
  struct sigaction before {};
  sigaction(SIGWINCH, nullptr, &before);
  if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler != SIG_DFL &&
      before.sa_handler != SIG_IGN) {
    earlier_resize_handler = before.sa_handler;
  }
  struct sigaction action {};
  action.sa_handler = OnTerminalResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, nullptr);
}

// Whether a resize of the terminal on fd sends this process SIGWINCH: only the
// foreground group of the terminal's own session gets it (a terminal of another window,
// --console=/dev/pts/N, sends it to the programs running there).
bool ResizesSignalled(int fd) { return tcgetsid(fd) == getsid(0) && tcgetpgrp(fd) == getpgrp(); }

// The terminal database's names of the keys with a PC scan code.
struct KeyCapability {
  const char* name;
  uint8_t scan;
};
constexpr KeyCapability kKeyCapabilities[] = {
    // clang-format off
    {"kf1", 59},   {"kf2", 60},   {"kf3", 61},   {"kf4", 62},   {"kf5", 63},
    {"kf6", 64},   {"kf7", 65},   {"kf8", 66},   {"kf9", 67},   {"kf10", 68},
    {"kcuu1", 72}, {"kcud1", 80}, {"kcub1", 75}, {"kcuf1", 77}, {"khome", 71},
    {"kend", 79},  {"kich1", 82}, {"kdch1", 83}, {"kpp", 73},   {"knp", 81},
    {"kcbt", 15},
    // clang-format on
};

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// ncursesw writes wide characters only in a UTF-8 locale; the code page 437 glyphs
// need one even when the door was started with none.
void ChooseUtf8Locale() {
  if (std::setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
    return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C.utf8");
}

// Whether the terminal database knows the type (at the end of this file: term.h
// defines names such as "lines" and "columns" as macros).
bool KnownTerminalType(const char* type, int fd);

std::string Reason(const std::string& device, const char* what) {
  return "cannot open the console terminal " + device + ": " + what;
}

class TtyConsole : public Console {
 public:
  TtyConsole(int fd, FILE* output, FILE* input, SCREEN* screen, const termios& saved,
             int escape_delay_ms)
      : fd_(fd),
        output_(output),
        input_(input),
        screen_(screen),
        saved_(saved),
        decoder_(escape_delay_ms),
        resizes_signalled_(ResizesSignalled(fd)) {
    set_term(screen_);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);  // keys are decoded by the KeyDecoder, not by ncurses
    // The keys are read from our own descriptor: ncurses need not look for typed-ahead
    // input in the middle of a refresh (and flush what it has so far when it finds some).
    typeahead(-1);
    curs_set(1);
    if (has_colors() && start_color() == OK) {
      assume_default_colors(COLOR_WHITE, COLOR_BLACK);
      bright_colours_ = COLORS >= 16 && COLOR_PAIRS > 128;
      const int colours = bright_colours_ ? 16 : 8;
      for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < colours; ++fg) {
          const short pair = PairOf(fg, bg);
          const short terminal_fg = static_cast<short>(kColourOrder[fg & 7] + (fg & 8));
          if (pair != 0) init_pair(pair, terminal_fg, static_cast<short>(kColourOrder[bg]));
        }
      }
      colours_ = true;
    }
    for (const KeyCapability& key : kKeyCapabilities) {
      const char* bytes = tigetstr(key.name);
      if (bytes != nullptr && bytes != reinterpret_cast<char*>(-1))
        decoder_.AddSequence(bytes, key.scan);
    }
  }

  ~TtyConsole() override { Restore(); }

  // A terminal of fewer than 25 rows shows the status line folded into its last row
  // (when the door shows one) and above it as many of the door's window rows as fit:
  // all 23 on the common 80 x 24, otherwise the ones around the cursor. A terminal
  // narrower than 80 columns shows the left columns and says so at the end of the status
  // line.
  void Present(const VideoMemory& screen, int cursor_column, int cursor_row) override {
    if (restored_ || suspended_) return;
    set_term(screen_);
    FollowTerminalSize();
    // Nothing changed since the last refresh: nothing is written.
    if (!full_redraw_ && !status_changed_ && cursor_column == presented_column_ &&
        cursor_row == presented_row_ && screen == presented_)
      return;
    presented_ = screen;
    presented_column_ = cursor_column;
    presented_row_ = cursor_row;
    status_changed_ = false;
    const int rows = LINES < kScreenRows ? LINES : kScreenRows;
    const int columns = COLS < kScreenColumns ? COLS : kScreenColumns;
    const bool folded = rows < kScreenRows && status_row_.has_value();
    const bool status_shown = folded || (rows == kScreenRows && status_row_.has_value());
    // The door's window rows that fit, from the first one that keeps the cursor in view.
    const int window_rows = status_row_ ? kScreenRows - 2 : kScreenRows;
    const int fit = folded ? rows - 1 : rows;
    int first_row = 0;
    if (rows < kScreenRows && cursor_row >= fit) first_row = cursor_row - fit + 1;
    first_row = std::max(0, std::min(first_row, window_rows - fit));
    if (rows == kScreenRows) first_row = 0;
    if (first_row != first_row_ || folded != folded_) full_redraw_ = true;
    first_row_ = first_row;
    folded_ = folded;
    if (full_redraw_) shown_.assign(static_cast<size_t>(kScreenRows * kScreenColumns), Cell{});

    for (int line = 0; line < rows; ++line) {
      CellRow row;
      if (folded && line == rows - 1) {
        row = *status_row_;
      } else {
        std::copy_n(&screen.at(0, first_row + line), kScreenColumns, row.begin());
      }
      if (status_shown && line == rows - 1 && columns < kScreenColumns) MarkNarrow(row, columns);
      for (int column = 0; column < columns; ++column) {
        const Cell& cell = row[static_cast<size_t>(column)];
        Cell& shown = shown_[static_cast<size_t>(line * kScreenColumns + column)];
        if (!full_redraw_ && cell == shown) continue;
        shown = cell;
        DrawCell(column, line, cell);
      }
    }
    full_redraw_ = false;
    const int line = cursor_row - first_row;
    if (line >= 0 && line < fit && cursor_column >= 0 && cursor_column < columns) {
      move(line, cursor_column);
    }
    refresh();
  }

  void SetStatusRow(const CellRow* row) override {
    const std::optional<CellRow> before = status_row_;
    status_row_.reset();
    if (row != nullptr) status_row_ = *row;
    if (status_row_ != before) status_changed_ = true;
  }

  bool KeyWaiting() override {
    Pump();
    return decoder_.KeyWaiting();
  }

  int ReadKey() override {
    Pump();
    return decoder_.ReadKey();
  }

  // Keys read in one piece with the one taken (typed ahead, or a hotkey and what
  // followed it).
  bool HoldsKeys() override { return decoder_.KeyWaiting(); }
  bool ShiftHeld() const override { return decoder_.ShiftHeld(); }

  void Bell() override {
    if (restored_ || suspended_) return;
    set_term(screen_);
    beep();
  }

  void Suspend() override {
    if (restored_ || suspended_) return;
    set_term(screen_);
    endwin();
    std::fflush(output_);
    suspended_ = true;
  }

  void Resume() override {
    if (restored_ || !suspended_) return;
    suspended_ = false;
    set_term(screen_);
    reset_prog_mode();
    // The child program drew on the terminal: everything is drawn again. A resize while
    // it ran signalled the child's group, not ours: the size is asked for again.
    clearok(curscr, TRUE);
    full_redraw_ = true;
    size_known_ = false;
    refresh();
  }

  void Restore() override {
    if (restored_) return;
    restored_ = true;
    set_term(screen_);
    if (!suspended_) endwin();
    delscreen(screen_);
    screen_ = nullptr;
    std::fflush(output_);
    tcsetattr(fd_, TCSADRAIN, &saved_);
    std::fclose(output_);
    std::fclose(input_);
    close(fd_);
    fd_ = -1;
  }

  int PollDescriptor() const override { return restored_ || gone_ ? -1 : fd_; }
  int MillisecondsUntilKeySettles() override {
    const int64_t at = decoder_.SettleTime();
    if (at < 0) return -1;
    return static_cast<int>(std::max<int64_t>(0, at - NowMs()));
  }
  int TerminalDescriptor() const override { return restored_ || gone_ ? -1 : fd_; }
  bool NeedsLooks() const override {
    return !resizes_signalled_ && !restored_ && !suspended_ && !gone_;
  }
  bool HasKeyboard() const override { return true; }

 private:
  // The colour pair of PC foreground fg (0-15, or 0-7 without bright colours) on PC
  // background bg (0-7); light grey on black is pair 0, the terminal's default.
  short PairOf(int fg, int bg) const {
    const int index = bright_colours_ ? bg * 16 + fg : bg * 8 + (fg & 7);
    return static_cast<short>(index ^ 7);
  }

  void DrawCell(int column, int line, const Cell& cell) {
    const wchar_t text[2] = {static_cast<wchar_t>(kCp437ToUnicode[cell.ch]), L'\0'};
    const int fg = cell.attr & 0x0F;
    const int bg = (cell.attr >> 4) & 0x07;
    attr_t attrs = A_NORMAL;
    short pair = 0;
    if (colours_) {
      pair = PairOf(bright_colours_ ? fg : fg & 7, bg);
      if (!bright_colours_ && (fg & 8)) attrs |= A_BOLD;
    } else if (fg & 8) {
      attrs |= A_BOLD;
    }
    if (cell.attr & 0x80) attrs |= A_BLINK;
    cchar_t wide;
    setcchar(&wide, text, attrs, pair, nullptr);
    // The last cell of the terminal cannot be written without scrolling; ncurses says
    // so but puts the character there all the same.
    mvadd_wch(line, column, &wide);
  }

  // The end of the status line of a console narrower than the door's 80 columns says so.
  static void MarkNarrow(CellRow& row, int columns) {
    const std::string mark = "[" + std::to_string(columns) + " cols]";
    if (static_cast<int>(mark.size()) > columns) return;
    const uint8_t attr = row[0].attr;
    for (size_t i = 0; i < mark.size(); ++i) {
      row[static_cast<size_t>(columns) - mark.size() + i] =
          Cell{static_cast<uint8_t>(mark[i]), attr};
    }
  }

  // A terminal window made larger or smaller: ncurses learns the new size and the
  // screen is drawn again. The size is asked for at the first refresh, after a child
  // program had the terminal and after each resize signal; a terminal that sends none
  // is asked at every refresh.
  void FollowTerminalSize() {
    if (resizes_signalled_ && size_known_ && followed_resizes_ == terminal_resizes) return;
    // Taken before the size is asked for: a resize after the question is followed next.
    followed_resizes_ = terminal_resizes;
    size_known_ = true;
    winsize size{};
    if (ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
    if (size.ws_row == LINES && size.ws_col == COLS) return;
    resize_term(size.ws_row, size.ws_col);
    clearok(curscr, TRUE);
    full_redraw_ = true;
  }

  // Takes what the terminal has for us without waiting, and settles a lone ESC.
  void Pump() {
    if (restored_ || suspended_) return;
    if (!gone_) {
      for (;;) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) break;
        char buffer[256];
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n > 0) {
          decoder_.Feed(std::string_view(buffer, static_cast<size_t>(n)), NowMs());
          continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // The terminal window was closed: no more keys, and nothing to poll.
        gone_ = true;
        break;
      }
    }
    decoder_.Settle(NowMs());
  }

  int fd_;
  FILE* output_;
  FILE* input_;  // ncurses's input stream, never read: keys come from fd_
  SCREEN* screen_;
  termios saved_;
  KeyDecoder decoder_;
  std::vector<Cell> shown_;  // what each cell of the terminal shows, by row and column
  // The screen and cursor of the last refresh, and whether the folded status row changed
  // since.
  VideoMemory presented_;
  int presented_column_ = -1;
  int presented_row_ = -1;
  bool status_changed_ = true;
  std::optional<CellRow> status_row_;
  int first_row_ = 0;  // the screen row on the terminal's first row
  bool folded_ = false;
  bool full_redraw_ = true;
  bool colours_ = false;
  bool bright_colours_ = false;
  bool suspended_ = false;
  bool restored_ = false;
  bool gone_ = false;
  const bool resizes_signalled_;
  bool size_known_ = false;
  sig_atomic_t followed_resizes_ = 0;
};

}  // namespace

std::string TtyConsoleProblem(const std::string& device) {
  const std::string path = device.empty() ? "/dev/tty" : device;
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Reason(path, std::strerror(errno));
  termios settings{};
  std::string problem;
  if (!isatty(fd) || tcgetattr(fd, &settings) != 0) {
    problem = Reason(path, "not a terminal");
  } else {
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') type = "xterm";
    if (!KnownTerminalType(type, fd))
      problem = Reason(path, (std::string("unknown terminal type ") + type).c_str());
  }
  close(fd);
  return problem;
}

std::unique_ptr<Console> OpenTtyConsole(const std::string& device, std::string* error) {
  const std::string path = device.empty() ? "/dev/tty" : device;
  const auto fail = [&](const std::string& reason) -> std::unique_ptr<Console> {
    if (error != nullptr) *error = reason;
    return nullptr;
  };

  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fail(Reason(path, std::strerror(errno)));
  termios saved{};
  if (!isatty(fd) || tcgetattr(fd, &saved) != 0) {
    close(fd);
    return fail(Reason(path, "not a terminal"));
  }
  // ncurses draws through its own stream on a second descriptor of the same terminal,
  // so that the keys can be read from the first without its buffering.
  const int out_fd = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  FILE* output = out_fd < 0 ? nullptr : fdopen(out_fd, "w");
  if (output == nullptr) {
    const std::string reason = Reason(path, std::strerror(errno));
    if (out_fd >= 0) close(out_fd);
    close(fd);
    return fail(reason);
  }

  ChooseUtf8Locale();
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') type = "xterm";

  // The terminal type is looked up first on its own: ncurses forgets memory when
  // newterm fails on a type it does not know.
  if (!KnownTerminalType(type, fd)) {
    std::fclose(output);
    close(fd);
    return fail(Reason(path, (std::string("unknown terminal type ") + type).c_str()));
  }

  FollowResizeSignals();
  struct sigaction kept[std::size(kKeptSignals)];
  for (size_t i = 0; i < std::size(kKeptSignals); ++i)
    sigaction(kKeptSignals[i], nullptr, &kept[i]);
  const int in_fd = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  FILE* input = in_fd < 0 ? nullptr : fdopen(in_fd, "r");
  if (input == nullptr) {
    const std::string reason = Reason(path, std::strerror(errno));
    if (in_fd >= 0) close(in_fd);
    std::fclose(output);
    close(fd);
    return fail(reason);
  }
  SCREEN* screen = newterm(type, output, input);
  for (size_t i = 0; i < std::size(kKeptSignals); ++i)
    sigaction(kKeptSignals[i], &kept[i], nullptr);
  if (screen == nullptr) {
    std::fclose(input);
    std::fclose(output);
    tcsetattr(fd, TCSANOW, &saved);
    close(fd);
    return fail(
        Reason(path, (std::string("ncurses cannot start on terminal type ") + type).c_str()));
  }
  // The escape delay: the sysop's ESCDELAY when set (as for every ncurses program),
  // otherwise short enough that the Escape key answers at once.
  const int escape_delay =
      std::getenv("ESCDELAY") != nullptr ? get_escdelay() : kDefaultEscapeDelayMs;
  return std::make_unique<TtyConsole>(fd, output, input, screen, saved, escape_delay);
}

}  // namespace yoxi

#include <term.h>

namespace yoxi {
namespace {

bool KnownTerminalType(const char* type, int fd) {
  int found = 0;
  if (setupterm(type, fd, &found) != OK || found != 1) return false;
  del_curterm(cur_term);
  return true;
}

}  // namespace
}  // namespace yoxi
