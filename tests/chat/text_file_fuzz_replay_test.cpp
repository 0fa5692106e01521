// Replays the text-file and command-line fuzzer's corpus and regression cases through
// the fuzzer's own entry, so that they run with the normal tests and any compiler.
#include "fuzz/replay.h"
#include "fuzz/text_file_fuzz.cpp"

namespace {

TEST(TextFileFuzzReplay, CorpusAndRegressionsRunClean) { yoxi::fuzzing::ReplayTarget("text_file"); }

}  // namespace
