// Replays a fuzz target's seed corpus and regression cases through its own entry, so that
// they run with the normal tests under any compiler. Included by the replay tests, after
// the target's source.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace yoxi::fuzzing {

// Runs every file of fuzz/<target>/corpus and fuzz/<target>/regressions of the source
// tree this header belongs to.
inline void ReplayTarget(const std::string& target) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(__FILE__).parent_path() / target;
  int replayed = 0;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path dir = folder / kind;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      SCOPED_TRACE(std::string(kind) + "/" + entry.path().filename().string());
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0) << "no corpus found beside the sources";
}

}  // namespace yoxi::fuzzing
