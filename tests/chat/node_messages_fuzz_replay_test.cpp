// Replays the node messages fuzzer's corpus and regression cases through the fuzzer's
// own entry, so that they run with the normal tests and any compiler.
#include "fuzz/node_messages_fuzz.cpp"
#include "fuzz/replay.h"

namespace {

TEST(NodeMessagesFuzzReplay, CorpusAndRegressionsRunClean) {
  yoxi::fuzzing::ReplayTarget("node_messages");
}

}  // namespace
