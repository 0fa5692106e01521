#include "platform/poll_waiter.h"

#include <poll.h>
#include <time.h>

#include <cerrno>
#include <chrono>

namespace yoxi {

PollWaiter::PollWaiter(std::function<std::vector<int>()> descriptors)
    : descriptors_(std::move(descriptors)) {}

void PollWaiter::Wait(int max_milliseconds) {
  if (max_milliseconds <= 0) return;
  std::vector<pollfd> watched;
  if (descriptors_) {
    for (const int fd : descriptors_()) {
      if (fd >= 0) watched.push_back({fd, POLLIN, 0});
    }
  }
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(max_milliseconds);
  // The first look does not wait: it tells what was so before the wait began.
  bool first = true;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    const int ready =
        ::poll(watched.data(), watched.size(), first ? 0 : static_cast<int>(left.count()));
    if (ready < 0) {
      // A signal (a hang-up) ends the wait so that it is seen at once.
      return;
    }
    if (ready == 0) {
      if (!first) return;
      first = false;
      continue;
    }
    bool input = false;
    for (auto& w : watched) {
      if (w.revents & POLLIN) input = true;
      if (w.revents & (POLLERR | POLLHUP | POLLNVAL) && !(w.revents & POLLIN)) {
        // A descriptor that only reports an error or a hang-up would wake every poll at
        // once: one that did so from the start is left out and the wait goes on (its
        // owner sees the end itself). One that hangs up during the wait (a pipe whose
        // writer closed reports only that) ends it, so the end is seen at once.
        if (!first && (w.revents & (POLLERR | POLLHUP))) input = true;
        w.fd = -1;
      }
      w.revents = 0;
    }
    if (input) return;
    first = false;
  }
}

}  // namespace yoxi
