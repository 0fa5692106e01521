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
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    const int ready = ::poll(watched.data(), watched.size(), static_cast<int>(left.count()));
    if (ready < 0) {
      // A signal (a hang-up) ends the wait so that it is seen at once.
      return;
    }
    if (ready == 0) return;
    bool input = false;
    for (auto& w : watched) {
      if (w.revents & POLLIN) input = true;
      // A descriptor that only reports an error or a hang-up would wake every poll at
      // once; the link sees the end itself, and the wait goes on without it.
      if ((w.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(w.revents & POLLIN)) w.fd = -1;
      w.revents = 0;
    }
    if (input) return;
  }
}

}  // namespace yoxi
