// A started door for the report's in-process tests: a BBS in a temporary directory
// (CONFIG.RA, EXITINFO.BBS, the report's data files), the caller on a fake link, the
// sysop on a memory console, the clock standing at a fixed day.
#pragma once

#include <memory>
#include <string>

#include "app/report_state.h"
#include "door/door.h"
#include "door/session/door_startup.h"
#include "platform/failure.h"
#include "tests/support/fake_door.h"
#include "tools/bbs_fixture.h"

namespace zeb::testing {

class ReportDoor : public yoxi::testing::FakeHost {
 public:
  static constexpr int kMonth = 3;
  static constexpr int kDay = 14;

  ReportDoor() : yoxi::testing::FakeHost(yoxi::LocalTime{1996, kMonth, kDay, 4, 14, 30}) {}
  ~ReportDoor() { yoxi::testing::ShutdownQuietly(door.get()); }

  // Writes the BBS's configuration and the caller's drop file and starts the library.
  void Start(bool avatar = false) {
    yoxi::fixture::ConfigValues config;
    config.system_path = dir.path();
    config.multi_line = true;
    yoxi::fixture::WriteConfig(dir.path(), config);
    yoxi::fixture::ExitInfoValues caller;
    caller.avatar = avatar;
    caller.status_page = 10;
    yoxi::fixture::WriteExitInfo(dir.path(), caller);
    env.Set("RA", dir.path());
    env.Set("FD", dir.path());
    door = std::make_unique<yoxi::Door>(platform());
    yoxi::StartDoor(*door);
    link()->TakeSent();
  }

  yoxi::testing::FakeLink* link() { return links.last(); }

  // Row (1-based) of the sysop's screen as text, and the text of columns [from, to].
  std::string Row(int row) const { return yoxi::testing::ScreenRow(door->screen.video, row); }
  std::string Cells(int row, int from, int to) const {
    return Row(row).substr(from - 1, to - from + 1);
  }
  uint8_t Attr(int row, int column) const {
    return door->screen.video.at(column - 1, row - 1).attr;
  }

  std::unique_ptr<yoxi::Door> door;
  ReportState state;
};

}  // namespace zeb::testing
