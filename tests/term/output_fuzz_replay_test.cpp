// Replays every input of the output fuzzer's corpus and of its regression cases through
// the fuzzer's own entry, so that they run with the normal tests and any compiler.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/output_fuzz.cpp"

namespace {

namespace fs = std::filesystem;

// The fuzz folder of the source tree this test was built from.
fs::path FuzzFolder() {
  return fs::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz";
}

TEST(OutputFuzzReplay, CorpusAndRegressionsRunClean) {
  int replayed = 0;
  for (const char* folder : {"corpus", "regressions"}) {
    const fs::path dir = FuzzFolder() / folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      SCOPED_TRACE(entry.path().filename().string());
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0) << "no corpus found beside the sources";
}

}  // namespace
