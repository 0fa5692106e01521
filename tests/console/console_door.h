// A started door for the sysop-console and idle-loop tests: a BBS in a temporary
// directory (CONFIG.RA, MODEM.RA, EXITINFO.BBS), the caller on a fake link (or a local
// session), the sysop on a memory console, the clock standing still until a wait moves
// it on.
#pragma once

#include <memory>
#include <string>

#include "door/door.h"
#include "door/session/door_startup.h"
#include "platform/failure.h"
#include "tests/support/fake_door.h"
#include "tools/bbs_fixture.h"

namespace yoxi::testing {

class ConsoleDoor : public FakeHost {
 public:
  // Thursday 14 March 1996, noon.
  static LocalTime Noon() { return LocalTime{1996, 3, 14, 4, 12, 0, 0, 0}; }

  explicit ConsoleDoor(LocalTime start = Noon()) : FakeHost(start) {
    config.system_path = dir.path();
    config.log_name = dir.Path("RA.LOG");
  }
  ~ConsoleDoor() { ShutdownQuietly(door.get()); }

  // Writes the BBS's files from the values and starts the library.
  Door& Start() {
    fixture::WriteConfig(dir.path(), config);
    fixture::WriteModem(dir.path(), modem);
    fixture::WriteExitInfo(dir.path(), caller);
    env.Set("RA", dir.path());
    door = std::make_unique<Door>(platform());
    StartDoor(*door);
    if (link() != nullptr) link()->TakeSent();
    return *door;
  }

  FakeLink* link() { return links.last(); }
  DoorSession& session() { return door->session; }
  uint16_t MinutesLeft() { return session().ExitInfo.Get(exitinfo::MinutesLeft); }
  int16_t MinutesUsed() { return session().User().Get(user::MinutesUsed); }
  std::string Log() const { return dir.Read("RA.LOG"); }

  // Row (1-based) of the sysop's screen as text.
  std::string Row(int row) const { return ScreenRow(door->screen.video, row); }
  uint8_t Attr(int row, int column) const {
    return door->screen.video.at(column - 1, row - 1).attr;
  }

  fixture::ConfigValues config;
  fixture::ModemValues modem;
  fixture::ExitInfoValues caller;
  std::unique_ptr<Door> door;
};

}  // namespace yoxi::testing
