// A display file against the door output it goes through: 10 MB of mixed ANSI text (plain
// text, colour sequences, box characters, line ends that scroll) shown with ShowTextFile
// without a more prompt, from a real file, to a caller's line that discards; then the
// same bytes written through DoorOutput line by line. Prints both in MB/s and the cost of
// the display over the plain writes (the goal: no more than 10 %).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/door_output_bench.h"
#include "door/chat/text_file.h"
#include "door/door.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "tests/e2e/keys_bbs.h"
#include "tests/support/temp_dir.h"

namespace {

using yoxi::Door;

constexpr size_t kFileBytes = 10 * 1024 * 1024;

// Lines as ANSI bulletins have them.
std::vector<std::string> AnsiLines() {
  const char* names[] = {"John Caller", "Sam Sysop", "Anna Modem", "Bert Baud", "Carla Zmodem"};
  return yoxi::bench::LinesOf(kFileBytes, [&](int i) -> std::string {
    switch (i % 4) {
      case 0:
        return "\x1b[1;33m" + std::to_string(i % 100) + " \x1b[0;36m" + names[i % 5] +
               "\x1b[30G\x1b[32mAmsterdam, NL \x1b[35m14:2" + std::to_string(i % 10) +
               "  \x1b[37m2400\r\n";
      case 1:
        return "\x1b[1;32m" + std::string(names[(i + 2) % 5]) + "\x1b[0m is on line " +
               std::to_string(i % 8) + ", \x1b[33mbrowsing the file areas\x1b[0m now.\r\n";
      case 2:
        return "\x1b[1;34m\xB3 The quick brown fox jumps over the lazy dog, then rests. \xB3\r\n";
      default:
        return "\xC9" + std::string(60, '\xCD') + "\xBB \x1b[44m\x1b[37m  \x1b[40m\r\n";
    }
  });
}

const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = AnsiLines();
  return lines;
}

std::string AllBytes() {
  std::string all;
  for (const auto& l : Lines()) all += l;
  return all;
}

double g_show_mb_s = 0;
double g_write_mb_s = 0;

// An ANSI caller's door with no status line on a BBS directory of its own, the caller's
// line throwing the bytes away.
struct Host {
  yoxi::testing::TempDir dir;
  yoxi::FakeClock clock;
  yoxi::MapEnvironment env;
  yoxi::DosFileSystem files{dir.path()};
  yoxi::NullConsole console;
  std::unique_ptr<Door> door;
  Host() {
    door = yoxi::bench::DiscardingAnsiDoor({&clock, &env, &files, &console, nullptr, nullptr});
  }
};

void BM_ShowTextFile(benchmark::State& state) {
  Host host;
  const std::string all = AllBytes();
  host.dir.Write("BULLETIN.ANS", all);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const uint8_t result = yoxi::ShowTextFile(*host.door, "BULLETIN", "", false);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result != yoxi::shown::kToTheEnd) state.SkipWithError("the file was not shown");
    benchmark::DoNotOptimize(host.door->screen.video.at(0, 0));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * all.size()));
  g_show_mb_s = yoxi::bench::MbPerSecond(all.size(), state.iterations(), seconds);
}

void BM_DoorOutputWrites(benchmark::State& state) {
  Host host;
  const size_t bytes = AllBytes().size();
  double seconds = 0;
  for (auto _ : state) seconds += yoxi::bench::SecondsToWrite(*host.door, Lines());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  g_write_mb_s = yoxi::bench::MbPerSecond(bytes, state.iterations(), seconds);
}

// The built yoxi-show, the caller on a socket: MB/s from start to end, or 0 when it failed.
double BuiltShowMbPerSecond() {
  using yoxi::testing::ZebProcess;
  yoxi::testing::KeysBbs bbs{yoxi::testing::KeysBbs::Setup{}};
  yoxi::fixture::ExitInfoValues caller;
  caller.status_page = 10;
  yoxi::fixture::WriteExitInfo(bbs.node, caller);
  const std::string all = AllBytes();
  bbs.dir.Write("node/BULLETIN.ANS", all);
  ZebProcess::Options options = bbs.Run();
  const std::string zeb = ZebProcess::Binary();
  options.program =
      zeb.empty() ? std::string(YOXI_SHOW_BUILT) : zeb.substr(0, zeb.rfind('/') + 1) + "yoxi-show";
  options.args = {"BULLETIN", "--no-more"};
  const auto start = std::chrono::steady_clock::now();
  ZebProcess door(options);
  const int code = door.Wait(120000);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (code != 0 || door.received().size() < all.size()) {
    std::fprintf(stderr, "yoxi-show ended with %d after %zu bytes: %s\n", code,
                 door.received().size(), door.error_output().c_str());
    return 0;
  }
  return static_cast<double>(all.size()) / seconds / 1e6;
}

BENCHMARK(BM_ShowTextFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DoorOutputWrites)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_show_mb_s > 0 && g_write_mb_s > 0) {
    std::printf("text file display:      %.1f MB/s\n", g_show_mb_s);
    std::printf("door output writes:     %.1f MB/s\n", g_write_mb_s);
    std::printf("display cost over the writes: %+.1f %% (goal: at most +10 %%)\n",
                (g_write_mb_s / g_show_mb_s - 1) * 100);
  }
  const double built = BuiltShowMbPerSecond();
  if (built > 0) std::printf("built yoxi-show to a socket, whole run: %.1f MB/s\n", built);
  return 0;
}
