// A door waiting for its caller costs nothing and answers at once.
//
// Starts the built zeb on a demo caller (socket link, the sysop's console on a
// pseudo-terminal of 80 x 25 that is the door's own terminal, as the window a node runs
// in; --other-window: a terminal of another window, --console=/dev/pts/N, whose resize
// sends the door no signal; or none with --no-console) and measures:
//   - key-to-echo latency: the caller types digits and Backspace at the line-number
//     question of the node message, which echoes every key; the time from sending a key
//     to receiving its echo, over many keys (target: below 5 ms at the 99th percentile);
//   - idle processor time: the door waits at "Press (Enter) to continue:" for ten
//     seconds; its user and system time from /proc/<pid>/stat (and the scheduler's
//     nanosecond count from /proc/<pid>/schedstat), as a share of one core (target:
//     below 0.02 %), its wake-ups a second (the context switches of /proc/<pid>/status;
//     target: at most 2) and the bytes it drew on the console meanwhile (nothing changed,
//     so nothing is drawn);
//   - many doors waiting at once (the third argument, default 64): all brought to that
//     prompt, then their processor time together over the same wait (target: below 0.5 %
//     of one core);
//   - the end of a lost call: the caller hangs up at that prompt, and (with more than one
//     door) the BBS sends another door SIGHUP there; the time until the door has ended
//     (target: within one second).
// Usage: idle_cpu [seconds-idle] [keys] [doors] [--no-console | --other-window]
//   (ZEB_BINARY overrides the zeb built with it)
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/proc_times.h"
#include "tests/e2e/keys_bbs.h"

namespace {

using yoxi::bench::RunNanoseconds;
using yoxi::bench::StatTicks;
using yoxi::bench::Wakeups;
using yoxi::testing::KeysBbs;
using yoxi::testing::ZebProcess;
using Clock = std::chrono::steady_clock;

constexpr int kTimeout = 10000;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Sends bytes and waits until the caller has received the echo after what came before.
bool SendAndAwait(ZebProcess& door, const std::string& key, const std::string& echo) {
  const size_t from = door.received().size();
  const auto deadline = Clock::now() + std::chrono::seconds(2);
  door.Send(key);
  while (Clock::now() < deadline) {
    if (door.received().find(echo, from) != std::string::npos) return true;
    door.Receive(0);  // what has arrived, without waiting
  }
  return false;
}

// Takes the door from the message question (no message after all) to the last prompt.
bool OnToTheLastPrompt(ZebProcess& door) {
  // Line 0 sends nothing: the report goes on at once.
  door.Send("\r");
  door.Receive(200);
  door.Send("\x1b");
  if (!door.WaitForText("- Ombrel", kTimeout)) {
    std::fprintf(stderr, "the door did not show the statistics\n");
    return false;
  }
  for (int round = 0; round < 200; ++round) {
    const std::string& got = door.received();
    if (got.find(yoxi::testing::kPressEnter, got.find("- Ombrel")) != std::string::npos) break;
    door.Receive(20);
  }
  return true;
}

bool ToTheLineQuestion(ZebProcess& door) {
  if (!door.WaitForText("Do you want to send a message", kTimeout)) {
    std::fprintf(stderr, "the door did not reach the message question\n");
    return false;
  }
  door.Send("y");
  if (!door.WaitForText("Choose a user", kTimeout)) {
    std::fprintf(stderr, "the door did not ask for a line\n");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int idle_seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  const int keys = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int doors = argc > 3 ? std::max(1, std::atoi(argv[3])) : 64;
  bool console = true;
  ZebProcess::ConsoleKind console_kind = ZebProcess::ConsoleKind::kOwnPty;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--no-console") console = false;
    if (std::string(argv[i]) == "--other-window") console_kind = ZebProcess::ConsoleKind::kPty;
  }

  KeysBbs::Setup setup;
  setup.message_offer = true;
  auto start = [&](KeysBbs& bbs) {
    ZebProcess::Options options = bbs.Run();
    if (ZebProcess::Binary().empty()) options.program = ZEB_BUILT;
    if (console) options.console = console_kind;
    return std::make_unique<ZebProcess>(options);
  };
  KeysBbs bbs(setup);
  std::unique_ptr<ZebProcess> first = start(bbs);
  ZebProcess& door = *first;
  if (!ToTheLineQuestion(door)) return 1;

  // Key-to-echo latency: "1" is echoed as itself, Backspace as "\b \b".
  std::vector<double> latencies;
  latencies.reserve(static_cast<size_t>(keys));
  for (int i = 0; i < keys; ++i) {
    const bool digit = i % 2 == 0;
    const auto sent = Clock::now();
    if (!SendAndAwait(door, digit ? "1" : "\b", digit ? "1" : "\b \b")) {
      std::fprintf(stderr, "no echo for key %d\n", i);
      return 1;
    }
    latencies.push_back(Milliseconds(Clock::now() - sent));
  }
  std::sort(latencies.begin(), latencies.end());
  auto percentile = [&](double p) {
    return latencies[std::min(latencies.size() - 1,
                              static_cast<size_t>(p * static_cast<double>(latencies.size())))];
  };

  // On to the end of the report: no message after all, then the last prompt.
  if (!OnToTheLastPrompt(door)) return 1;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // settled at the prompt

  door.Receive(0);
  const size_t console_before = door.console_output().size();
  const long long ticks_before = StatTicks(door.pid());
  const long long ns_before = RunNanoseconds(door.pid());
  const long long wakeups_before = Wakeups(door.pid());
  const auto idle_start = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(idle_seconds));
  const double idle_ms = Milliseconds(Clock::now() - idle_start);
  const long long ticks_used = StatTicks(door.pid()) - ticks_before;
  const long long ns_used = RunNanoseconds(door.pid()) - ns_before;
  const long long wakeups = Wakeups(door.pid()) - wakeups_before;
  door.Receive(0);
  const size_t console_drawn = door.console_output().size() - console_before;

  // Many doors at the same prompt, each on a BBS of its own.
  std::vector<std::unique_ptr<KeysBbs>> boards;
  std::vector<std::unique_ptr<ZebProcess>> many;
  for (int n = 1; n < doors; ++n) {
    boards.push_back(std::make_unique<KeysBbs>(setup));
    many.push_back(start(*boards.back()));
    if (!ToTheLineQuestion(*many.back()) || !OnToTheLastPrompt(*many.back())) return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto all_ns = [&] {
    long long ns = RunNanoseconds(door.pid());
    for (const auto& d : many) ns += RunNanoseconds(d->pid());
    return ns;
  };
  const long long many_before = all_ns();
  const auto many_start = Clock::now();
  for (int slept = 0; slept < idle_seconds * 10; ++slept) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (const auto& d : many) d->Receive(0);  // the consoles are read as a terminal would
    door.Receive(0);
  }
  const double many_ms = Milliseconds(Clock::now() - many_start);
  const long long many_ns = all_ns() - many_before;

  const auto hangup = Clock::now();
  door.CloseLink();
  const int code = door.Wait(kTimeout);
  const double end_ms = Milliseconds(Clock::now() - hangup);
  double signal_end_ms = -1;
  int signal_code = -1;
  if (!many.empty()) {
    const auto signalled = Clock::now();
    many.front()->Signal(SIGHUP);
    signal_code = many.front()->Wait(kTimeout);
    signal_end_ms = Milliseconds(Clock::now() - signalled);
  }

  const double tick_ms = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  std::printf("idle at \"Press (Enter) to continue:\" for %.1f s\n", idle_ms / 1000);
  std::printf(
      "  processor time (stat):      %lld ticks = %.1f ms = %.3f %% of one core (target < 0.02 "
      "%%)\n",
      ticks_used, static_cast<double>(ticks_used) * tick_ms,
      100.0 * static_cast<double>(ticks_used) * tick_ms / idle_ms);
  if (ns_before >= 0) {
    std::printf("  processor time (schedstat): %.2f ms = %.4f %% of one core\n",
                static_cast<double>(ns_used) / 1e6,
                100.0 * static_cast<double>(ns_used) / 1e6 / idle_ms);
  }
  std::printf("  wake-ups:                    %.1f a second (target at most 2)\n",
              1000.0 * static_cast<double>(wakeups) / idle_ms);
  std::printf("  drawn on the console:        %zu bytes%s\n", console_drawn,
              console ? "" : " (no console)");
  std::printf(
      "%d doors waiting at once for %.1f s: %.4f %% of one core together (target < 0.5 %%)\n",
      doors, many_ms / 1000, 100.0 * static_cast<double>(many_ns) / 1e6 / many_ms);
  std::printf("key-to-echo latency over %d keys from the caller (target p99 < 5 ms)\n", keys);
  std::printf("  p50 %.3f ms   p90 %.3f ms   p99 %.3f ms   max %.3f ms\n", percentile(0.50),
              percentile(0.90), percentile(0.99), latencies.back());
  std::printf(
      "caller hung up at the prompt: the door ended after %.1f ms with exit code %d "
      "(target within 1000 ms)\n",
      end_ms, code);
  std::printf("log: %s", bbs.Log().find("Carrier lost.") != std::string::npos
                             ? "\"Carrier lost.\" written\n"
                             : "no \"Carrier lost.\" line!\n");
  if (signal_end_ms >= 0) {
    std::printf(
        "SIGHUP at the prompt: the door ended after %.1f ms with exit code %d, %s (target "
        "within 1000 ms)\n",
        signal_end_ms, signal_code,
        boards.front()->Log().find("Carrier lost.") != std::string::npos
            ? "\"Carrier lost.\" written"
            : "no \"Carrier lost.\" line!");
  }
  return 0;
}
