// SIGHUP and SIGTERM, which a BBS or telnetd sends when the caller is gone, end the
// door like a lost carrier: the shutdown still writes the caller's record back.
//
// The signal only sets a flag, which the time watch reads (a lost carrier, in a local
// session too), and wakes the door's wait (signal_wake.h), so that a signal that came
// just before the wait began ends it all the same. A HangupGuard wraps the host's link
// opener and waiter: a link it opened reports no carrier once the flag is set and does
// not wait to drain output to a caller who is gone, and waits end at once, so the watch
// sees the flag without delay.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace yoxi {

void InstallHangupSignals();
bool HangupSignalled();
// A second SIGTERM: the door must end now, even while a child program runs (which a
// hang-up alone never ends).
bool EndRequested();

class HangupGuard {
 public:
  // Wraps the opener and waiter of base; the result's other seams are base's.
  explicit HangupGuard(const Platform& base);
  ~HangupGuard();
  Platform platform() const { return guarded_; }

 private:
  class GuardedOpener;
  class GuardedWaiter;
  std::unique_ptr<GuardedOpener> opener_;
  std::unique_ptr<GuardedWaiter> waiter_;
  Platform guarded_;
};

}  // namespace yoxi
