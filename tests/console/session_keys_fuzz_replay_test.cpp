// Replays the session keys fuzzer's corpus and regression cases through the fuzzer's own
// entry, so that they run with the normal tests and any compiler.
#include "fuzz/replay.h"
#include "fuzz/session_keys_fuzz.cpp"

namespace {

TEST(SessionKeysFuzzReplay, CorpusAndRegressionsRunClean) {
  yoxi::fuzzing::ReplayTarget("session_keys");
}

}  // namespace
