// Waiting for the caller or the sysop in place of giving up a multitasker's time slice:
// the door sleeps in poll() on the caller link and the console until a byte arrives, a
// signal the door acts on comes (signal_wake.h) or the time is up, so a door waiting for
// a key uses no processor time.
#pragma once

#include <functional>
#include <vector>

#include "platform/platform.h"

namespace yoxi {

class PollWaiter : public Waiter {
 public:
  // descriptors gives, at each wait, the descriptors that may bring input (the link's
  // and the console's); -1 entries are skipped.
  explicit PollWaiter(std::function<std::vector<int>()> descriptors);
  void Wait(int max_milliseconds) override;

 private:
  std::function<std::vector<int>()> descriptors_;
};

}  // namespace yoxi
