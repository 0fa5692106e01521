// Replays the names and options fuzzer's corpus and regression cases through the fuzzer's
// own entry, so that they run with the normal tests and any compiler.
#include "fuzz/names_options_fuzz.cpp"
#include "fuzz/replay.h"

namespace {

TEST(NamesOptionsFuzzReplay, CorpusAndRegressionsRunClean) {
  yoxi::fuzzing::ReplayTarget("names_options");
}

}  // namespace
