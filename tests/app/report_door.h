// A started door for the report's in-process tests: a BBS in a temporary directory
// (CONFIG.RA, EXITINFO.BBS, the report's data files), the caller on a fake link, the
// sysop on a memory console, the clock standing at a fixed day.
#pragma once

#include <memory>
#include <string>

#include "app/report_state.h"
#include "door/door.h"
#include "door/session/door_startup.h"
#include "platform/environment.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"
#include "tools/bbs_fixture.h"

namespace zeb::testing {

class ReportDoor {
 public:
  static constexpr int kMonth = 3;
  static constexpr int kDay = 14;

  ReportDoor()
      : files_(dir.path()),
        clock_(yoxi::LocalTime{1996, kMonth, kDay, 4, 14, 30}),
        waiter_(clock_) {
    platform_.clock = &clock_;
    platform_.env = &env;
    platform_.files = &files_;
    platform_.console = &console;
    platform_.links = &links_;
    platform_.waiter = &waiter_;
  }
  ~ReportDoor() {
    if (door) {
      try {
        yoxi::ShutdownDoor(*door, nullptr);
      } catch (...) {
      }
    }
  }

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
    door = std::make_unique<yoxi::Door>(platform_);
    yoxi::StartDoor(*door);
    link()->TakeSent();
  }

  yoxi::testing::FakeLink* link() { return links_.last(); }

  // Row (1-based) of the sysop's screen as text, and the text of columns [from, to].
  std::string Row(int row) const {
    std::string text;
    for (int c = 0; c < yoxi::kScreenColumns; ++c)
      text += static_cast<char>(door->screen.video.at(c, row - 1).ch);
    return text;
  }
  std::string Cells(int row, int from, int to) const {
    return Row(row).substr(from - 1, to - from + 1);
  }
  uint8_t Attr(int row, int column) const {
    return door->screen.video.at(column - 1, row - 1).attr;
  }

  yoxi::testing::TempDir dir;
  yoxi::MapEnvironment env;
  yoxi::testing::MemoryConsole console;
  std::unique_ptr<yoxi::Door> door;
  ReportState state;

 private:
  yoxi::DosFileSystem files_;
  yoxi::FakeClock clock_;
  yoxi::testing::ClockWaiter waiter_;
  yoxi::testing::FakeLinkOpener links_;
  yoxi::Platform platform_;
};

}  // namespace zeb::testing
