// The caller's screen in AVATAR mode. libvterm does not speak AVATAR, so the judge is the
// door's own interpreter on a second door that nobody calls: the bytes the caller received
// are written to its output (back-tick codes off, since what arrives is already expanded;
// nothing goes to a caller) and its screen is read back.
#pragma once

#include <string_view>

#include "door/door.h"
#include "tests/e2e/report_screen.h"
#include "tests/support/fake_door.h"

namespace zeb::testing {

// A terminal of fewer rows scrolls at its last row and shows blanks below it.
inline CallerScreen RenderAvatar(std::string_view bytes, int rows = yoxi::kScreenRows) {
  yoxi::testing::FakeHost host;
  // No status line: the whole 25 rows, as the caller has.
  yoxi::testing::OutputDoor judge =
      yoxi::testing::MakeOutputDoor(host.platform(), yoxi::testing::CallerTerminal::kAvatar);
  yoxi::DoorSession& s = judge.door->session;
  s.LocalOnly = true;
  s.TickCodesEnabled = false;
  judge.door->screen.SetWindow(1, rows);
  for (size_t at = 0; at < bytes.size(); at += 100) judge.door->output.Write(bytes.substr(at, 100));
  CallerScreen out;
  out.cells = judge.door->screen.video;
  return out;
}

}  // namespace zeb::testing
