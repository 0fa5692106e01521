// A small BBS on disk for the end-to-end tests of keys, the status line and lost
// callers: the system directory with CONFIG.RA and MODEM.RA, today's callers (as many as
// a test asks for, so a list can run over pages or fill the link), two users on line,
// and the caller's EXITINFO.BBS in the node directory. The sysop's console, when a test
// asks for one, is a pseudo-terminal read back through libvterm.
#pragma once

#include <vterm.h>

#include <map>
#include <string>
#include <vector>

#include "door/session/exit_info.h"
#include "door/session/language.h"
#include "door/session/record_view.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zeb_process.h"
#include "tools/bbs_fixture.h"

namespace yoxi::testing {

inline constexpr std::string_view kPressEnter = "Press (Enter) to continue:";
inline constexpr std::string_view kPagePrompt = "Continue [Y]es [N]o [R]efresh [=] Non-Stop?";
// What the write-back puts over the time of creation read: the door has not written
// EXITINFO.BBS while it still holds this.
inline constexpr std::string_view kUntouched = "99:99";

class KeysBbs {
 public:
  struct Setup {
    int callers = 3;  // today's callers in LASTCALL.BBS
    bool message_offer = false;
    uint16_t minutes_left = 60;
    int16_t minutes_used = 5;
    uint8_t status_page = 1;
  };

  explicit KeysBbs(const Setup& setup) {
    sys = dir.MakeDir("sys");
    node = dir.MakeDir("node");
    fixture::ConfigValues config;
    config.log_name = sys + "/RA*N.LOG";
    config.paging_start.fill("00:00");  // paging allowed all day
    config.paging_end.fill("23:59");
    // The prompt file holds the built-in English texts (without one, start-up pauses to
    // tell the sysop so).
    fixture::WriteMultiLineSystem(sys, config, fixture::BuiltInPrompts());

    fixture::ExitInfoValues caller;
    caller.minutes_left = setup.minutes_left;
    caller.minutes_used = setup.minutes_used;
    caller.status_page = setup.status_page;
    caller.time_of_creation = std::string(kUntouched);
    fixture::WriteExitInfo(node, caller);

    std::vector<fixture::LastCallValues> calls;
    for (int i = 0; i < setup.callers; ++i) {
      const int minute = i % 600;
      const std::string logon = (minute / 60 < 10 ? "0" : "") + std::to_string(minute / 60) + ":" +
                                (minute % 60 < 10 ? "0" : "") + std::to_string(minute % 60);
      calls.push_back({1, "Caller Number " + std::to_string(i + 1),
                       "Town " + std::to_string(i % 97), 2400, i + 1, logon, logon, 0});
    }
    fixture::WriteLastCall(sys, calls);
    fixture::WriteUserOn(sys, {{"John Caller", 1, 2400, "Springfield", 0, 0},
                               {"Door Dan", 2, 19200, "Paris", 0, 0}});
    if (setup.message_offer) fixture::WriteZebCtl(sys, {"MESSAGE=YES"});
  }

  ZebProcess::Options Run(ZebProcess::LinkKind link = ZebProcess::LinkKind::kSocket,
                          ZebProcess::ConsoleKind console = ZebProcess::ConsoleKind::kNone) const {
    ZebProcess::Options o;
    o.directory = node;
    o.env = {{"RA", sys}, {"PATH", "/usr/bin:/bin"}, {"TERM", "xterm"}};
    o.link = link;
    o.console = console;
    return o;
  }

  std::string Log() const { return dir.Read("sys/RA1.LOG"); }
  std::string Sys(const std::string& name) const { return dir.Read("sys/" + name); }
  ExitInfoRecord ExitInfo() const {
    return fixture::ImageFrom<ExitInfoRecord>(dir.Read("node/EXITINFO.BBS"));
  }

  TempDir dir;
  std::string sys;
  std::string node;
};

// The sysop's console as a terminal shows it: what the door drew on the pseudo-terminal,
// played through libvterm; each row as text (characters outside ASCII as "?").
inline std::vector<std::string> ConsoleRows(std::string_view drawn, int rows = 25,
                                            int columns = 80) {
  VTerm* vt = vterm_new(rows, columns);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  for (size_t at = 0; at < drawn.size(); at += 4096) {
    const std::string_view piece = drawn.substr(at, 4096);
    vterm_input_write(vt, piece.data(), piece.size());
  }
  std::vector<std::string> out;
  for (int row = 0; row < rows; ++row) {
    std::string text;
    for (int col = 0; col < columns; ++col) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{row, col}, &cell);
      const uint32_t ch = cell.chars[0];
      text += ch == 0 ? ' ' : ch < 128 ? static_cast<char>(ch) : '?';
    }
    out.push_back(text);
  }
  vterm_free(vt);
  return out;
}

}  // namespace yoxi::testing
