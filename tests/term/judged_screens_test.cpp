// Both screens alike: what the door draws on the local screen against what the caller's
// terminal shows for the bytes it received.
//
// In ANSI mode the judge is libvterm (tests/support/vterm_judge.h). In AVATAR mode
// libvterm knows no AVATAR, so the judge of the caller's side is the door's own
// interpreter on a second door, drawing the received bytes as a terminal (the AVATAR
// and ANSI steps, no tick codes or display codes): it checks
// that every code screen control and the tick codes send draws what the local
// operations drew.
//
// Known differences of an ANSI terminal, kept out of the judged texts: it clears with
// ESC [2J but leaves the cursor where it was (each clear is followed by a move home);
// it wraps only when the character after column 80 comes (texts stop short of column
// 80); it moves up, down and sideways as far as it can where the door's interpreter
// ignores a move that does not fit (moves stay on the screen); byte 12 is a line feed
// to it (no form feeds in ANSI texts); libvterm does not save and restore the cursor
// with ESC [s and ESC [u.
#include <gtest/gtest.h>

#include <random>

#include "tests/support/vterm_judge.h"
#include "tests/term/term_door.h"

namespace yoxi::testing {
namespace {

// The caller's terminal for one door: libvterm in ANSI mode, a second door otherwise (with
// the door's window: the status line below it is the sysop's alone).
class CallerSide {
 public:
  explicit CallerSide(Terminal terminal, bool status_line = false)
      : terminal_(terminal), mirror_(Terminal::kAvatar, status_line) {
    mirror_.door->session.TickCodesEnabled = false;
  }
  void Receive(const std::string& bytes) {
    if (terminal_ == Terminal::kAnsi) {
      vterm_.Feed(bytes);
    } else {
      mirror_.door->output.Interpret(bytes);
    }
  }
  std::string Differences(TermDoor& door) {
    if (terminal_ == Terminal::kAnsi) {
      std::string report = vterm_.Differences(door.screen().video);
      if (vterm_.CursorColumn() != door.control().WhereX() ||
          vterm_.CursorRow() != door.control().WhereY()) {
        report += "cursor: local " + std::to_string(door.control().WhereX()) + "," +
                  std::to_string(door.control().WhereY()) + ", caller " +
                  std::to_string(vterm_.CursorColumn()) + "," + std::to_string(vterm_.CursorRow()) +
                  "\n";
      }
      return report;
    }
    std::string report;
    const VideoMemory& local = door.screen().video;
    const VideoMemory& caller = mirror_.screen().video;
    for (int r = 0; r < door.screen().WindowBottom() && report.empty(); ++r) {
      for (int c = 0; c < kScreenColumns; ++c) {
        if (local.at(c, r) == caller.at(c, r)) continue;
        report += "row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) + "\n";
        report += "local:  |" + LocalRow(local, r) + "|\ncaller: |" + LocalRow(caller, r) + "|\n";
        break;
      }
    }
    if (mirror_.control().WhereX() != door.control().WhereX() ||
        mirror_.control().WhereY() != door.control().WhereY()) {
      report += "cursor differs\n";
    }
    if (mirror_.control().CurrentAttr != door.control().CurrentAttr)
      report += "attribute differs\n";
    return report;
  }

 private:
  Terminal terminal_;
  VtermJudge vterm_;
  TermDoor mirror_;
};

std::string Shown(const std::string& bytes) {
  std::string out;
  for (const char ch : bytes) {
    const uint8_t b = static_cast<uint8_t>(ch);
    if (b >= 32 && b < 127) {
      out += ch;
    } else {
      out += "<" + std::to_string(b) + ">";
    }
  }
  return out;
}

TEST(JudgedScreens, TheExamplesLookAlikeOnBothSides) {
  struct {
    Terminal terminal;
    std::string text;
  } cases[] = {
      {Terminal::kAnsi, "`a14:Bright yellow `a7:white `a31:on blue `a156:blink `a23:back"},
      {Terminal::kAnsi, "`g10,5:A`g10,4:B`g1,5:C`g1,1:D`g40,12:E`g+5,+0:F`x-20:G"},
      {Terminal::kAnsi, "`g1,3:`x+5:`y-1:up`g+0,-1:Z"},
      {Terminal::kAnsi, "`a9:`d196,79:\r\n`c:`a14:Twenty visible chars\r\n`c:Seventy"},
      {Terminal::kAnsi, "price `5, a``b, `z, `a1b, `a12345678901:"},
      {Terminal::kAnsi, "\x1b[0;1;33mANSI\x1b[300m text\x1b[3;7H\x1b[44mthere\x1b[9;9Hback"},
      {Terminal::kAnsi,
       "line\r\n\x1b[1;31mred\x1b[2J\x1b[Hnew\x1b[K\r\n\x1b[2Bdown\x1b[3Cright\x1b[2Dleft"},
      {Terminal::kAnsi, "`g1,25:bottom\r\nscrolled\r\n`b2:green\x1b[K"},
      {Terminal::kAvatar, "`a14:Bright `a156:blink `g40,12:there`g41,12:`g41,13:x`d196,79:`d45,2:"},
      {Terminal::kAvatar,
       "XYZ\r\x16\x09"
       "AB\x16\x19\x03"
       "abc\x02\x19q\x05\x0c"
       "after clear"},
      {Terminal::kAvatar,
       "\x16\x08\x05\x05\x16\x0d\x1e#\x03\x04\x16\x0a\x01\x01\x01\x05\x50\x16\x0e"},
  };
  for (const auto& c : cases) {
    TermDoor door(c.terminal);
    CallerSide caller(c.terminal);
    door.door->ClearScreen();
    door.door->output.Write(c.text);
    caller.Receive(door.Sent());
    EXPECT_EQ(caller.Differences(door), "") << Name(c.terminal) << " " << Shown(c.text);
  }
}

// A tick code carried out while an ANSI sequence is open on both sides: what screen control
// sends then must end the caller's sequence where ours ends, or leave both open.
TEST(JudgedScreens, ScreenControlInsideAnOpenSequenceLooksAlikeOnBothSides) {
  struct {
    Terminal terminal;
    bool rows_apart;  // the window scrolled at its bottom above the status line
    std::string before;
    std::string text;
  } cases[] = {
      {Terminal::kAvatar, true, "\x16\x08\x17\x14" + std::string(66, 'a'), "\x1b[2`x1:mZ"},
      {Terminal::kAvatar, true, "\x16\x08\x17\x14" + std::string(66, 'a'), "\x1b[2`g1,-1:mZ"},
      {Terminal::kAvatar, false, "abcdefgh", "\x1b[2`x1:mZ`a14:\x1b[1;4`g3,1:mZ"},
      {Terminal::kAnsi, false, "abcdefgh", "\x1b[2`x1:mZ"},
      {Terminal::kAnsi, false, "abc", "\x1b[2`a14:mZ"},
      {Terminal::kAnsi, false, "abc", "\x1b[1;4`g5,3:mZ\x1b[2`b2:mZ"},
  };
  for (const auto& c : cases) {
    TermDoor door(c.terminal, /*status_line=*/c.rows_apart);
    CallerSide caller(c.terminal, /*status_line=*/c.rows_apart);
    door.door->ClearScreen();
    door.door->output.Write(c.before);
    ASSERT_EQ(door.control().CallerRowsShared(), !c.rows_apart) << Shown(c.before);
    door.door->output.Write(c.text);
    caller.Receive(door.Sent());
    EXPECT_EQ(caller.Differences(door), "") << Name(c.terminal) << " " << Shown(c.text);
  }
}

// Random texts: tick codes, colours, moves, clears, line ends, ANSI sequences (and
// AVATAR codes in AVATAR mode), written in random pieces. In ANSI mode the generator
// follows the cursor, so that every text keeps clear of the known differences above.
class TextMaker {
 public:
  TextMaker(Terminal terminal, uint32_t seed) : terminal_(terminal), random_(seed) {}

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  std::string N(int n) { return std::to_string(n); }

  // One write's text; sets centred when it starts with the centring code.
  std::string Next() {
    std::string text;
    if (Pick(0, 15) == 0) {
      std::string title;
      for (int i = Pick(1, 30); i > 0; --i) title += static_cast<char>(Pick('a', 'z'));
      x_ = 41 - static_cast<int>(title.size()) / 2 + static_cast<int>(title.size());
      text = "`c:" + title;
      return text;
    }
    for (int ops = Pick(1, 4); ops > 0; --ops) text += Op();
    return text;
  }

  // The screen-control calls the door may make between writes.
  int Call() {
    const int which = Pick(0, 30);
    if (which == 0) x_ = y_ = 1;  // ClearScreen
    return which;
  }

 private:
  std::string Op() {
    const bool avatar = terminal_ == Terminal::kAvatar;
    switch (Pick(0, avatar ? 16 : 12)) {
      case 0:
      case 1: {
        if (x_ >= 79) return LineEnd();
        std::string text;
        for (int i = Pick(1, 79 - x_); i > 0; --i) {
          int ch = Pick(32, 254);
          if (ch == '`' || ch == 127) ch = '.';
          text += static_cast<char>(ch);
        }
        x_ += static_cast<int>(text.size());
        return text;
      }
      case 2:
        return "`a" + N(Pick(0, 255)) + ":";
      case 3: {
        const char* codes[] = {"`f", "`b", "`F", "`B"};
        return codes[Pick(0, 3)] + N(Pick(0, 31)) + ":";
      }
      case 4:
        return Pick(0, 1) ? "`h:" : "`l:";
      case 5: {
        static const int sgr[] = {0,  1,  5,  22, 30, 31, 32, 33, 34, 35,
                                  36, 37, 40, 41, 42, 43, 44, 45, 46, 47};
        std::string seq = "\x1b[";
        for (int i = Pick(1, 4); i > 0; --i) seq += N(sgr[Pick(0, 19)]) + (i > 1 ? ";" : "");
        return seq + "m";
      }
      case 6: {
        x_ = Pick(1, 79);
        y_ = Pick(1, 25);
        return Pick(0, 1) ? "`g" + N(x_) + "," + N(y_) + ":" : "\x1b[" + N(y_) + ";" + N(x_) + "H";
      }
      case 7: {
        const int dx = Pick(-x_ + 1, 79 - x_), dy = Pick(-y_ + 1, 25 - y_);
        x_ += dx;
        y_ += dy;
        const std::string sx = (dx < 0 ? "" : "+") + N(dx), sy = (dy < 0 ? "" : "+") + N(dy);
        switch (Pick(0, 2)) {
          case 0:
            return "`g" + sx + "," + sy + ":";
          case 1:
            return "`x" + sx + ":`y" + sy + ":";
          default:
            return "`X" + N(x_) + ":`Y" + N(y_) + ":";
        }
      }
      case 8: {
        switch (Pick(0, 3)) {
          case 0:
            if (y_ > 1) {
              const int n = Pick(1, y_ - 1);
              y_ -= n;
              return "\x1b[" + N(n) + "A";
            }
            break;
          case 1:
            if (y_ < 25) {
              const int n = Pick(1, 25 - y_);
              y_ += n;
              return "\x1b[" + N(n) + "B";
            }
            break;
          case 2:
            if (x_ < 79) {
              const int n = Pick(1, 79 - x_);
              x_ += n;
              return "\x1b[" + N(n) + "C";
            }
            break;
          default:
            if (x_ > 1) {
              const int n = Pick(1, x_ - 1);
              x_ -= n;
              return "\x1b[" + N(n) + "D";
            }
            break;
        }
        return "";
      }
      case 9:
        return LineEnd();
      case 10:
        x_ = y_ = 1;
        return "\x1b[2J\x1b[H";
      case 11: {
        if (x_ >= 79) return "\x1b[K";
        const int n = Pick(0, 79 - x_);
        x_ += n;
        int ch = Pick(33, 126);
        if (ch == '`') ch = 'A';
        return "`d" + N(ch) + "," + N(n) + ":";
      }
      case 12:
        return Pick(0, 1) ? "\x1b[" + N(Pick(1, 3)) + (Pick(0, 1) ? "L" : "M") + "\x1b[" + N(y_) +
                                ";" + N(x_) + "H"
                          : "\x1b[K";
      // AVATAR mode only: raw codes, anywhere.
      case 13: {
        const int codes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 14};
        const int code = codes[Pick(0, 9)];
        std::string s{'\x16', static_cast<char>(code)};
        if (code == 1) s += static_cast<char>(Pick(0, 255));
        if (code == 8) s += {static_cast<char>(Pick(0, 27)), static_cast<char>(Pick(0, 82))};
        return s;
      }
      case 14: {
        std::string s{static_cast<char>(Pick(0, 1) ? 10 : 11)};
        for (int i = 0; i < 5; ++i) s += static_cast<char>(Pick(0, 30));
        s[5] = static_cast<char>(Pick(0, 90));
        return "\x16" + s;
      }
      case 15:
        if (Pick(0, 1))
          return {'\x19', static_cast<char>(Pick(33, 200)), static_cast<char>(Pick(0, 90))};
        return {'\x16',
                '\x0d',
                static_cast<char>(Pick(0, 255)),
                static_cast<char>(Pick(33, 200)),
                static_cast<char>(Pick(0, 30)),
                static_cast<char>(Pick(0, 90))};
      default:
        if (Pick(0, 3) == 0) return "\x0c";
        return {'\x16', '\x19',
                '\x02', static_cast<char>(Pick('a', 'z')),
                '-',    static_cast<char>(Pick(0, 9))};
    }
  }

  std::string LineEnd() {
    x_ = 1;
    if (y_ < 25) ++y_;
    return "\r\n";
  }

  Terminal terminal_;
  std::mt19937 random_;
  int x_ = 1, y_ = 1;
};

TEST(JudgedScreens, RandomTextsLookAlikeOnBothSides) {
  for (const Terminal terminal : {Terminal::kAnsi, Terminal::kAvatar}) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      TermDoor door(terminal);
      CallerSide caller(terminal);
      TextMaker maker(terminal, seed);
      door.door->ClearScreen();
      std::string history;
      for (int step = 0; step < 80; ++step) {
        switch (maker.Call()) {
          case 0:
            door.door->ClearScreen();
            history += "[ClearScreen]";
            break;
          case 1:
            door.control().ClearToEol();
            history += "[ClearToEol]";
            break;
          default:
            break;
        }
        const std::string text = maker.Next();
        history += Shown(text) + "|";
        if (text.rfind("`c:", 0) != 0 && text.size() > 1 && maker.Pick(0, 2) == 0) {
          const size_t cut = static_cast<size_t>(maker.Pick(1, static_cast<int>(text.size()) - 1));
          door.door->output.Write(text.substr(0, cut));
          door.door->output.Write(text.substr(cut));
        } else {
          door.door->output.Write(text);
        }
        caller.Receive(door.Sent());
        const std::string differences = caller.Differences(door);
        ASSERT_EQ(differences, "") << Name(terminal) << " seed " << seed << " step " << step << "\n"
                                   << history;
      }
    }
  }
}

}  // namespace
}  // namespace yoxi::testing
