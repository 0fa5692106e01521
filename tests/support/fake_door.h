// Doors made on the in-process host (FakeHost, tests/support/fake_host.h). A door made on
// a host must go before it.
#pragma once

#include <memory>
#include <string>

#include "door/door.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "tests/support/failing_file_calls.h"
#include "tests/support/fake_host.h"
#include "tests/support/fake_link.h"
#include "tests/support/fake_processes.h"
#include "tests/support/screen_row.h"
#include "tests/support/temp_dir.h"

namespace yoxi::testing {

// Shuts down a door the test started, as when the caller's time ends normally, whatever
// state the test left it in; nothing for no door. A failure to stop is not the test's
// concern here (it runs from destructors) and is dropped.
void ShutdownQuietly(Door* door);

// The caller's terminal on a door made without the BBS's files.
enum class CallerTerminal { kPlain, kAnsi, kAvatar };

struct OutputDoor {
  std::unique_ptr<Door> door;
  FakeLink* link = nullptr;  // owned by the door's port
};

// A door started only as far as its output needs, no BBS files read: the library started
// and the text device installed, the caller's terminal as asked, an hour left, the status
// line off (the door has all 25 rows) or on (the door's window is rows 1 to 23), and a
// FakeLink as the caller's line.
OutputDoor MakeOutputDoor(const Platform& platform, CallerTerminal terminal,
                          bool status_line = false);

}  // namespace yoxi::testing
