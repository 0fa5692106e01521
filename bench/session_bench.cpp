// The door session's costs on real files: a language prompt (three small reads from the
// open .RAL file, nothing cached), a log line (one open-append-close), and the whole
// start-up and shutdown of a door on a BBS in a temporary directory.
#include <benchmark/benchmark.h>

#include "door/door.h"
#include "door/session/door_startup.h"
#include "tests/support/fake_door.h"
#include "tools/bbs_fixture.h"

namespace {

using namespace yoxi;
namespace fx = yoxi::fixture;

// A multi-line RA system with a caller on line 1, and a door over it.
struct BenchBbs : testing::FakeHost {
  BenchBbs() {
    const std::string sys = dir.MakeDir("sys");
    std::map<uint16_t, std::string> prompts;
    for (uint16_t k = 1; k <= 500; ++k) prompts[k] = "Prompt number " + std::to_string(k);
    fx::WriteMultiLineSystem(sys, {.log_name = sys + "/RA*N.LOG"}, prompts);
    fx::WriteExitInfo(dir.path(), fx::ExitInfoValues{});
    env.Set("RA", sys);
  }
};

void LanguagePrompt(benchmark::State& state) {
  BenchBbs bbs;
  Door door(bbs.platform());
  StartDoor(door);
  uint16_t n = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(door.language.LanguageText(n));
    n = static_cast<uint16_t>(n % 500 + 1);
  }
  ShutdownDoor(door, nullptr);
}
BENCHMARK(LanguagePrompt);

void LogLine(benchmark::State& state) {
  BenchBbs bbs;
  Door door(bbs.platform());
  StartDoor(door);
  for (auto _ : state) door.log.WriteLogLine("Carrier lost.");
  ShutdownDoor(door, nullptr);
}
BENCHMARK(LogLine);

void StartAndShutdown(benchmark::State& state) {
  BenchBbs bbs;
  for (auto _ : state) {
    Door door(bbs.platform());
    StartDoor(door);
    ShutdownDoor(door, nullptr);
  }
}
BENCHMARK(StartAndShutdown);

}  // namespace

BENCHMARK_MAIN();
