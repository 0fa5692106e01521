// Replays the link layers fuzzer's corpus and regression cases through the fuzzer's
// own entry, so that they run with the normal tests and any compiler.
#include "fuzz/link_layers_fuzz.cpp"
#include "fuzz/replay.h"

namespace {

TEST(LinkLayersFuzzReplay, CorpusAndRegressionsRunClean) {
  yoxi::fuzzing::ReplayTarget("link_layers");
}

}  // namespace
