// Replays every input of the output fuzzer's corpus and of its regression cases through
// the fuzzer's own entry, so that they run with the normal tests and any compiler.
#include "fuzz/output_fuzz.cpp"
#include "fuzz/replay.h"

namespace {

TEST(OutputFuzzReplay, CorpusAndRegressionsRunClean) { yoxi::fuzzing::ReplayTarget("output"); }

}  // namespace
