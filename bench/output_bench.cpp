// The door's output pipeline against libvterm alone: 10 MB of mixed text (plain text,
// tick codes, ANSI colour sequences, line ends that scroll) written through DoorOutput
// to a link that discards, with the local screen updated; then the same bytes through
// libvterm's parser and screen, fed in pieces of a few KB. Prints both in MB/s and
// their ratio (the door's pipeline over libvterm's).
#include <benchmark/benchmark.h>
#include <vterm.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/door_output_bench.h"
#include "door/door.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace {

using yoxi::Door;

constexpr size_t kTextBytes = 10 * 1024 * 1024;

// A console that keeps a copy of the screen, as a console drawing changed cells would
// have to look at it.
class CopyConsole : public yoxi::NullConsole {
 public:
  void Present(const yoxi::VideoMemory& screen, int, int) override { shown_ = screen; }
  bool HasKeyboard() const override { return true; }
  yoxi::VideoMemory shown_;
};

// Lines as the report writes them: names, numbers, colours by tick code and by ANSI
// sequence, a box character now and then.
std::vector<std::string> MixedLines() {
  const char* names[] = {"John Caller", "Sam Sysop", "Anna Modem", "Bert Baud", "Carla Zmodem"};
  return yoxi::bench::LinesOf(kTextBytes, [&](int i) -> std::string {
    switch (i % 4) {
      case 0:
        return "`a14:" + std::to_string(i % 100) + " `a11:" + names[i % 5] +
               "`x30:`a10:Amsterdam, NL `a13:14:2" + std::to_string(i % 10) + "  `a7:2400\r\n";
      case 1:
        return "\x1b[1;32m" + std::string(names[(i + 2) % 5]) + "\x1b[0m is on line " +
               std::to_string(i % 8) + ", \x1b[33mbrowsing the file areas\x1b[0m now.\r\n";
      case 2:
        return "`a9:\xB3 The quick brown fox jumps over the lazy dog, then rests a while. \xB3\r\n";
      default:
        return "`a15:Calls to Line " + std::to_string(i % 8) +
               "`a6: = `a3:" + std::to_string(i * 7 % 1000) + " \x1b[44m\x1b[37m" + "  " +
               "\x1b[40m\r\n";
    }
  });
}

const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = MixedLines();
  return lines;
}

size_t LinesBytes() {
  size_t n = 0;
  for (const auto& l : Lines()) n += l.size();
  return n;
}

double g_door_mb_s = 0;
double g_vterm_mb_s = 0;

// An ANSI caller's door with no status line, its output to a line that throws the bytes
// away.
struct Host {
  yoxi::FakeClock clock;
  yoxi::MapEnvironment env;
  yoxi::DosFileSystem files{"."};
  CopyConsole console;
  std::unique_ptr<Door> door;
  Host() {
    door = yoxi::bench::DiscardingAnsiDoor({&clock, &env, &files, &console, nullptr, nullptr});
  }
};

void BM_DoorOutput(benchmark::State& state) {
  const size_t bytes = LinesBytes();
  double seconds = 0;
  for (auto _ : state) {
    Host host;
    seconds += yoxi::bench::SecondsToWrite(*host.door, Lines());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  g_door_mb_s = yoxi::bench::MbPerSecond(bytes, state.iterations(), seconds);
}

void BM_Libvterm(benchmark::State& state) {
  std::string all;
  all.reserve(LinesBytes());
  for (const auto& l : Lines()) all += l;
  constexpr size_t kPiece = 4096;
  double seconds = 0;
  for (auto _ : state) {
    VTerm* vt = vterm_new(25, 80);
    vterm_set_utf8(vt, 0);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    const auto start = std::chrono::steady_clock::now();
    for (size_t at = 0; at < all.size(); at += kPiece) {
      vterm_input_write(vt, all.data() + at, std::min(kPiece, all.size() - at));
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    vterm_free(vt);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * all.size()));
  g_vterm_mb_s = yoxi::bench::MbPerSecond(all.size(), state.iterations(), seconds);
}

BENCHMARK(BM_DoorOutput)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Libvterm)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_door_mb_s > 0 && g_vterm_mb_s > 0) {
    std::printf("door output pipeline: %.1f MB/s\n", g_door_mb_s);
    std::printf("libvterm alone:       %.1f MB/s\n", g_vterm_mb_s);
    std::printf("ratio (door / libvterm): %.2f\n", g_door_mb_s / g_vterm_mb_s);
  }
  return 0;
}
