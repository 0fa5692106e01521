// A chat that waits costs nothing.
//
// Starts the built zeb on a caller whose terminal program speaks the EMSI chat (socket
// link, the sysop's console on a pseudo-terminal), has the sysop press Alt-C and measures
// the door's share of one core from /proc/<pid>/stat and /proc/<pid>/schedstat:
//   - while the EMSI handshake waits for the caller's program to answer (it never does
//     within the measured time; the door waits up to 10 seconds a send);
//   - while the EMSI chat, once acknowledged, waits for a key.
// Both should be as low as any other wait of the door (target: below 0.2 % of a core).
// Usage: chat_cpu [seconds]   (ZEB_BINARY overrides the zeb built with it; at most 9)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "bench/proc_times.h"
#include "tests/e2e/chat_bbs.h"

namespace {

using yoxi::bench::RunNanoseconds;
using yoxi::bench::StatTicks;
using yoxi::testing::ChatBbs;
using yoxi::testing::ZebProcess;
using Clock = std::chrono::steady_clock;

constexpr int kTimeout = 10000;

// The door's processor time over seconds of waiting, printed as a share of one core.
void Measure(const char* what, pid_t pid, int seconds) {
  const long long ticks_before = StatTicks(pid);
  const long long ns_before = RunNanoseconds(pid);
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  const long long ticks = StatTicks(pid) - ticks_before;
  const long long ns = RunNanoseconds(pid) - ns_before;
  const double tick_ms = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  std::printf("%s for %.1f s\n", what, ms / 1000);
  std::printf("  processor time (stat):      %lld ticks = %.1f ms = %.3f %% of one core\n", ticks,
              static_cast<double>(ticks) * tick_ms,
              100.0 * static_cast<double>(ticks) * tick_ms / ms);
  if (ns_before >= 0) {
    std::printf("  processor time (schedstat): %.2f ms = %.4f %% of one core (target < 0.2 %%)\n",
                static_cast<double>(ns) / 1e6, 100.0 * static_cast<double>(ns) / 1e6 / ms);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = std::clamp(argc > 1 ? std::atoi(argv[1]) : 8, 1, 9);

  ChatBbs::Setup setup;
  setup.iemsi = true;
  setup.iemsi_capabilities = "CHT";
  ChatBbs bbs(setup);
  ZebProcess::Options options = bbs.Run();
  if (ZebProcess::Binary().empty()) options.program = ZEB_BUILT;
  ZebProcess door(options);
  if (!door.WaitForText(yoxi::testing::kPressEnter, kTimeout)) {
    std::fprintf(stderr, "the door did not reach its first prompt\n");
    return 1;
  }
  door.SendConsole(std::string(1, '\x1b') + 'c');  // Alt-C
  if (!door.WaitForText("**EMSI_CHTF5D4\r", kTimeout)) {
    std::fprintf(stderr, "the door did not ask for the EMSI chat\n");
    return 1;
  }
  Measure("waiting in the EMSI handshake", door.pid(), seconds);
  door.Send("**EMSI_ACKA490\r");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Measure("waiting for a key in the EMSI chat", door.pid(), seconds);

  door.SendConsole("\x1b");
  if (door.WaitForText("**EMSI_TCH3C60\r", kTimeout)) door.Send("**EMSI_ACKA490\r");
  door.CloseLink();
  std::printf("the door ended with exit code %d\n", door.Wait(kTimeout));
  return 0;
}
