/*
 * Sets a door's session state by hand in place of a start-up, and shuts doors down without letting
 * an exception out.
 */
#include "tests/support/fake_door.h"

#include <utility>

#include "door/session/door_startup.h"

namespace yoxi::testing {

void ShutdownQuietly(Door* door) {
  if (door == nullptr) return;
  // An exception leaving a destructor would call std::terminate and end the whole test run.
  try {
    ShutdownDoor(*door, nullptr);
  } catch (...) {
  }
}

OutputDoor MakeOutputDoor(const Platform& platform, CallerTerminal terminal, bool status_line) {
  OutputDoor made;
  made.door = std::make_unique<Door>(platform);
  Door& door = *made.door;
  DoorSession& s = door.session;
  s.RemoteAnsi = terminal == CallerTerminal::kAnsi;
  s.RemoteAvatar = terminal == CallerTerminal::kAvatar;
  s.LibraryStarted = true;
  s.DeviceInstalled = true;
  s.ExitInfo.Set(exitinfo::StatusPage, status_line ? 1 : StatusLine::kNoStatusLine);
  s.ExitInfo.Set(exitinfo::MinutesLeft, 60);
  if (status_line) door.screen.SetWindow(1, kScreenRows - 2);
  auto link = std::make_unique<FakeLink>();
  // Taken before the move, which leaves link empty; the pointer is good only while the port keeps
  // the link.
  made.link = link.get();
  door.port.AttachLink(std::move(link));
  return made;
}

}  // namespace yoxi::testing
