// Replays the session files fuzzer's corpus and regression cases through the fuzzer's
// own entry, so that they run with the normal tests and any compiler.
#include "fuzz/replay.h"
#include "fuzz/session_files_fuzz.cpp"

namespace {

TEST(SessionFilesFuzzReplay, CorpusAndRegressionsRunClean) {
  yoxi::fuzzing::ReplayTarget("session_files");
}

}  // namespace
