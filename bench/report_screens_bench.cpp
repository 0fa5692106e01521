// One whole report on a small BBS in a temporary directory, as a caller sees it: the door
// starts, lists today's 40 callers with the mail front-end's calls merged in (two pages,
// the caller going on non-stop at the first prompt), the three users on line, waits for
// Enter, draws the statistics screen and ends; with an argument, the caller has typed that
// many keys ahead of his Enter (line noise, or a caller leaning on his keyboard), which the
// door reads and passes over while it waits. Per report: the time, and how many writes the
// caller's line made (each flush with bytes in it is one write to a socket or a modem line)
// and how many bytes it carried.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/report_screens.h"
#include "app/report_state.h"
#include "bench/report_bench_bbs.h"
#include "door/door.h"
#include "door/session/door_startup.h"
#include "platform/environment.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"
#include "tools/bbs_fixture.h"

namespace {

using namespace yoxi;
namespace fx = yoxi::fixture;

constexpr int kMonth = 3;
constexpr int kDay = 14;

// What went over the caller's line.
struct LineCounts {
  uint64_t writes = 0;
  uint64_t bytes = 0;
};

// The caller's line: it keeps only counts; the caller answers "=" at the first page prompt,
// then types his keys ahead and Enter at every other wait.
class CountingLink : public Link {
 public:
  CountingLink(LineCounts& counts, std::string_view ahead) : counts_(counts), ahead_(ahead) {}
  void Send(std::string_view bytes) override {
    pending_ += bytes.size();
    counts_.bytes += bytes.size();
  }
  void Flush() override {
    if (pending_ == 0) return;
    ++counts_.writes;
    pending_ = 0;
  }
  bool CharWaiting() override { return true; }
  int ReceiveChar() override {
    if (answered_++ == 0) return '=';
    if (next_ < ahead_.size()) return static_cast<uint8_t>(ahead_[next_++]);
    return '\r';
  }
  bool Carrier() override { return true; }
  bool TransmitEmpty() override { return true; }
  void Drain() override { Flush(); }
  void Purge() override { pending_ = 0; }
  void Break(bool) override {}
  void SetDtr(bool) override {}
  void Close() override {}
  int PollDescriptor() const override { return -1; }

 private:
  LineCounts& counts_;
  uint64_t pending_ = 0;
  int answered_ = 0;
  std::string_view ahead_;
  size_t next_ = 0;
};

class CountingOpener : public LinkOpener {
 public:
  std::unique_ptr<Link> Open(std::optional<uint8_t>) override {
    return std::make_unique<CountingLink>(counts, ahead);
  }
  std::string OfferSocket(int) override { return ""; }
  LineCounts counts;
  std::string ahead;  // the keys typed ahead of his Enter
};

void MakeBbs(const std::string& dir) {
  bench::WriteReportSystem(dir);

  std::vector<fx::LastCallValues> callers;
  for (int i = 0; i < 40; ++i) {
    callers.push_back({static_cast<uint8_t>(i % 4 + 1), "Caller Number " + std::to_string(i),
                       "Some City", static_cast<uint16_t>(i % 3 == 0 ? 0 : 14400), i % 7 + 1,
                       bench::ClockText(i * 30), bench::ClockText(i * 30 + 12), 0});
  }
  fx::WriteLastCall(dir, callers);
  for (const char* name : {"INBOUND.HIS", "OUTBOUND.HIS"}) {
    std::vector<fx::HistoryValues> calls;
    for (int i = 0; i < 20; ++i) {
      const bool today = i >= 15;
      calls.push_back({kMonth, static_cast<uint16_t>(today ? kDay : kDay - 1),
                       static_cast<uint16_t>(i), 10, "Node 2:280/" + std::to_string(i), "Somewhere",
                       90});
    }
    fx::WriteHistory(dir, name, calls);
  }
  fx::WriteUserOn(dir, {{"John Caller", 1, 2400, "Springfield", 0, 64},
                        {"Door Dan", 2, 19200, "Bergen", 3, 0},
                        {"Quiet Quinn", 3, 16800, "Lyon", 4, 72}});
  fx::WriteUserDoes(dir, 2, "Playing Tetris");
}

void WholeReport(benchmark::State& state) {
  testing::TempDir dir;
  MakeBbs(dir.path());
  MapEnvironment env({{"RA", dir.path()}, {"FD", dir.path()}});
  DosFileSystem files(dir.path());
  FakeClock clock(LocalTime{1996, kMonth, kDay, 23, 30, 0});
  testing::ClockWaiter waiter(clock);
  NullConsole console;
  CountingOpener links;
  for (int64_t i = 0; i < state.range(0); ++i) links.ahead += "asdf jkl;"[i % 9];
  Platform platform{&clock, &env, &files, &console, &links, &waiter};

  for (auto _ : state) {
    clock.Set(LocalTime{1996, kMonth, kDay, 23, 30, 0});
    Door door(platform);
    zeb::ReportState report;
    report.InboundHistory = report.OutboundHistory = true;
    try {
      StartDoor(door);
      zeb::ShowReportScreens(door, report);
      ShutdownDoor(door, nullptr);
    } catch (const DoorExit&) {
    }
  }
  const double reports = static_cast<double>(state.iterations());
  state.counters["writes"] = static_cast<double>(links.counts.writes) / reports;
  state.counters["bytes"] = static_cast<double>(links.counts.bytes) / reports;
}
BENCHMARK(WholeReport)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
