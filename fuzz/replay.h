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

// The longest input the fuzzer gives the target: max_len in the [libfuzzer] section of
// fuzz/<target>.options, 0 when it sets none.
inline size_t MaxInputLength(const std::filesystem::path& options_file) {
  std::ifstream in(options_file);
  std::string line;
  std::string section;
  while (std::getline(in, line)) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#' || line[start] == ';') continue;
    if (line[start] == '[') {
      section = line.substr(start);
      continue;
    }
    const size_t equals = line.find('=');
    if (section.rfind("[libfuzzer]", 0) != 0 || equals == std::string::npos) continue;
    std::string name = line.substr(start, equals - start);
    name.erase(name.find_last_not_of(" \t") + 1);
    if (name == "max_len") return std::stoul(line.substr(equals + 1));
  }
  return 0;
}

// Runs every file of fuzz/<target>/corpus and fuzz/<target>/regressions of the source
// tree this header belongs to. None may be longer than the target's max_len: the fuzzer
// would cut it short, and what it was kept for would go unseen there.
inline void ReplayTarget(const std::string& target) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(__FILE__).parent_path() / target;
  const size_t max_len = MaxInputLength(folder.parent_path() / (target + ".options"));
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
      if (max_len > 0) {
        EXPECT_LE(bytes.size(), max_len) << "longer than " << target << ".options allows";
      }
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0) << "no corpus found beside the sources";
}

}  // namespace yoxi::fuzzing
