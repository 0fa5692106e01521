// The caller's screen in AVATAR mode. libvterm does not speak AVATAR, so the judge is the
// door's own interpreter on a second door that nobody calls: the bytes the caller received
// are written to its output (back-tick codes off, since what arrives is already expanded;
// nothing goes to a caller) and its screen is read back.
#pragma once

#include <string_view>

#include "door/door.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "tests/e2e/report_screen.h"
#include "tests/support/fake_host.h"

namespace zeb::testing {

inline CallerScreen RenderAvatar(std::string_view bytes) {
  yoxi::FakeClock clock;
  yoxi::MapEnvironment env;
  yoxi::DosFileSystem files;
  yoxi::testing::MemoryConsole console;
  yoxi::testing::ClockWaiter waiter(clock);
  yoxi::testing::FakeLinkOpener links;
  yoxi::Platform platform{&clock, &env, &files, &console, &links, &waiter};
  yoxi::Door judge(platform);
  yoxi::DoorSession& s = judge.session;
  s.ExitInfo.Set(yoxi::exitinfo::StatusPage, 10);  // the whole 25 rows, as the caller has
  s.LibraryStarted = true;
  s.DeviceInstalled = true;
  s.LocalOnly = true;
  s.RemoteAvatar = true;
  s.TickCodesEnabled = false;
  judge.screen.SetWindow(1, yoxi::kScreenRows);
  for (size_t at = 0; at < bytes.size(); at += 100) judge.output.Write(bytes.substr(at, 100));
  CallerScreen out;
  out.cells = judge.screen.video;
  return out;
}

}  // namespace zeb::testing
