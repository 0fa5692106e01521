// The caller link's costs: bytes per second through the layers to a socket, and the
// processor time a door uses while it waits for a key.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/descriptor_link.h"
#include "platform/poll_waiter.h"
#include "platform/telnet_link.h"
#include "platform/utf8_link.h"

namespace {

// A screen's worth of coloured box drawing, as the door sends it.
std::string ScreenBytes() {
  std::string s;
  for (int row = 0; row < 25; ++row) {
    s += "\x1b[1;33;44m";
    s += static_cast<char>(0xba);
    for (int i = 0; i < 78; ++i) s += static_cast<char>(i % 2 ? 0xcd : 'x');
    s += static_cast<char>(0xba);
    s += "\r\n";
  }
  return s;
}

// Sends screens through the layers chosen by range(0): 0 raw, 1 telnet, 2 telnet and
// UTF-8; a thread on the other end reads everything.
void BM_SendScreens(benchmark::State& state) {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) {
    state.SkipWithError("no socket pair");
    return;
  }
  std::atomic<bool> done{false};
  std::thread reader([&] {
    char buffer[65536];
    while (::read(pair[1], buffer, sizeof buffer) > 0) {
    }
    done = true;
  });
  {
    std::unique_ptr<yoxi::Link> link = yoxi::OpenSocketLink(pair[0], nullptr);
    if (state.range(0) >= 1) link = yoxi::WrapTelnet(std::move(link));
    if (state.range(0) >= 2) link = yoxi::WrapUtf8(std::move(link));
    const std::string screen = ScreenBytes();
    for (auto _ : state) {
      // One text per row, as the door text device hands them on, one flush a screen.
      for (size_t at = 0; at < screen.size(); at += 91) link->Send(screen.substr(at, 91));
      link->Flush();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * screen.size()));
  }
  ::shutdown(pair[0], SHUT_WR);
  reader.join();
  ::close(pair[0]);
  ::close(pair[1]);
}
BENCHMARK(BM_SendScreens)->Arg(0)->Arg(1)->Arg(2);

// Processor time per second of waiting for a key that does not come (55 ms time
// slices, as the idle loop takes them), reported as the counter cpu_ms_per_s.
void BM_WaitForKey(benchmark::State& state) {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) {
    state.SkipWithError("no socket pair");
    return;
  }
  yoxi::PollWaiter waiter([&] { return std::vector<int>{pair[0], -1}; });
  double cpu_ms = 0;
  double wall_ms = 0;
  for (auto _ : state) {
    rusage before{}, after{};
    ::getrusage(RUSAGE_THREAD, &before);
    for (int i = 0; i < 4; ++i) waiter.Wait(55);
    ::getrusage(RUSAGE_THREAD, &after);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    cpu_ms += ms(after.ru_utime) + ms(after.ru_stime) - ms(before.ru_utime) - ms(before.ru_stime);
    wall_ms += 4 * 55;
  }
  state.counters["cpu_ms_per_s"] = wall_ms > 0 ? cpu_ms * 1000.0 / wall_ms : 0;
  ::close(pair[0]);
  ::close(pair[1]);
}
BENCHMARK(BM_WaitForKey)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
