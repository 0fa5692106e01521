// Replays the key decoder fuzzer's corpus and regression cases through the fuzzer's
// own entry, so that they run with the normal tests and any compiler.
#include "fuzz/key_decoder_fuzz.cpp"
#include "fuzz/replay.h"

namespace {

TEST(KeyDecoderFuzzReplay, CorpusAndRegressionsRunClean) {
  yoxi::fuzzing::ReplayTarget("key_decoder");
}

}  // namespace
