#include "platform/poll_waiter.h"

#include <poll.h>

#include <algorithm>
#include <chrono>

#include "platform/signal_wake.h"

namespace yoxi {

namespace {

// A descriptor already hung up when the wait began is left out of it (it would end every
// poll at once), and its owner sees the end at its next look: the wait then lasts no
// longer than this, so that the look comes soon even when the wait was long.
constexpr int kHungUpLookMs = 1000;

}  // namespace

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
  // A signal the door acts on (a hang-up, the console's resize) writes into this pipe,
  // so that one that came before the poll began ends the wait as one during it does.
  const int wake = SignalWakeDescriptor();
  if (wake >= 0) watched.push_back({wake, POLLIN, 0});
  const auto start = std::chrono::steady_clock::now();
  auto deadline = start + std::chrono::milliseconds(max_milliseconds);
  // The first look does not wait: it tells what was so before the wait began.
  bool first = true;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    const int ready =
        ::poll(watched.data(), watched.size(), first ? 0 : static_cast<int>(left.count()));
    if (ready < 0) {
      // A signal (a hang-up, a resize) ends the wait so that it is seen at once. Its byte
      // in the pipe is taken now, or the next wait would end at once for it again.
      TakeSignalWakes();
      return;
    }
    if (ready == 0) {
      if (!first) return;
      first = false;
      continue;
    }
    bool input = false;
    for (auto& w : watched) {
      if (w.fd == wake && wake >= 0) {
        if (w.revents & POLLIN) {
          TakeSignalWakes();
          input = true;
        }
        w.revents = 0;
        continue;
      }
      if (w.revents & POLLIN) input = true;
      if (w.revents & (POLLERR | POLLHUP | POLLNVAL) && !(w.revents & POLLIN)) {
        // A descriptor that only reports an error or a hang-up would wake every poll at
        // once: one that did so from the start is left out and the wait goes on (its
        // owner sees the end itself, within kHungUpLookMs). One that hangs up during the
        // wait (a pipe whose writer closed reports only that) ends it, so the end is seen
        // at once.
        if (!first && (w.revents & (POLLERR | POLLHUP))) input = true;
        if (first) {
          deadline = std::min(deadline, start + std::chrono::milliseconds(kHungUpLookMs));
        }
        w.fd = -1;
      }
      w.revents = 0;
    }
    if (input) return;
    first = false;
  }
}

}  // namespace yoxi
