// A door on a temporary BBS directory for in-process session tests: the real file
// system rooted in the directory, an environment of the test's own, a fake clock, a
// console in memory and a link opener that hands out fake links.
#pragma once

#include <memory>
#include <string>

#include "door/door.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"
#include "tools/bbs_fixture.h"

namespace yoxi::testing {

class DoorFixture {
 public:
  DoorFixture()
      : clock(LocalTime{1995, 3, 5, 0, 14, 7, 33, 0}),
        files(dir.path()),
        waiter(clock),
        door(std::make_unique<Door>(MakePlatform())) {}

  // A fresh door on the same directory, environment and clock.
  Door& Renew() {
    door = std::make_unique<Door>(MakePlatform());
    return *door;
  }
  Door& operator*() { return *door; }
  Door* operator->() { return door.get(); }
  DoorSession& session() { return door->session; }

  TempDir dir;
  MapEnvironment env;
  FakeClock clock;
  DosFileSystem files;
  MemoryConsole console;
  ClockWaiter waiter;
  FakeLinkOpener links;
  std::unique_ptr<Door> door;

 private:
  Platform MakePlatform() {
    Platform p;
    p.clock = &clock;
    p.env = &env;
    p.files = &files;
    p.console = &console;
    p.links = &links;
    p.waiter = &waiter;
    return p;
  }
};

}  // namespace yoxi::testing
