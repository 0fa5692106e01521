// A door on a temporary BBS directory for in-process session tests: the real file
// system rooted in the directory, an environment of the test's own, a fake clock, a
// console in memory and a link opener that hands out fake links.
#pragma once

#include <memory>

#include "door/door.h"
#include "tests/support/fake_door.h"
#include "tools/bbs_fixture.h"

namespace yoxi::testing {

class DoorFixture : public FakeHost {
 public:
  DoorFixture()
      : FakeHost(LocalTime{1995, 3, 5, 0, 14, 7, 33, 0}),
        door(std::make_unique<Door>(platform())) {}

  // A fresh door on the same directory, environment and clock.
  Door& Renew() {
    door = std::make_unique<Door>(platform());
    return *door;
  }
  Door& operator*() { return *door; }
  Door* operator->() { return door.get(); }
  DoorSession& session() { return door->session; }

  std::unique_ptr<Door> door;
};

}  // namespace yoxi::testing
