// What the benchmarks of the door's output share: a door that writes to a caller's line
// that throws the bytes away, 10 MB of text as lines, and the time to write them all.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "door/door.h"
#include "platform/platform.h"
#include "tests/support/discard_link.h"
#include "tests/support/fake_door.h"

namespace yoxi::bench {

// An ANSI caller's door with no status line, its output to a line that throws the bytes
// away. The platform needs no waiter and no link opener: nothing here waits or opens a port.
inline std::unique_ptr<Door> DiscardingAnsiDoor(const Platform& platform) {
  std::unique_ptr<Door> door =
      testing::MakeOutputDoor(platform, testing::CallerTerminal::kAnsi).door;
  door->port.AttachLink(std::make_unique<testing::DiscardLink>());
  return door;
}

// Lines made by line(0), line(1), ... until they hold at least bytes between them.
inline std::vector<std::string> LinesOf(size_t bytes, const std::function<std::string(int)>& line) {
  std::vector<std::string> lines;
  size_t total = 0;
  for (int i = 0; total < bytes; ++i) {
    lines.push_back(line(i));
    total += lines.back().size();
  }
  return lines;
}

// Seconds the door takes to write the lines through its output, one by one.
inline double SecondsToWrite(Door& door, const std::vector<std::string>& lines) {
  const auto start = std::chrono::steady_clock::now();
  for (const auto& line : lines) door.output.Write(line);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  benchmark::DoNotOptimize(door.screen.video.at(0, 0));
  return seconds;
}

// Megabytes a second for bytes handled iterations times in seconds.
inline double MbPerSecond(size_t bytes, benchmark::IterationCount iterations, double seconds) {
  return static_cast<double>(bytes) * static_cast<double>(iterations) / seconds / 1e6;
}

}  // namespace yoxi::bench
