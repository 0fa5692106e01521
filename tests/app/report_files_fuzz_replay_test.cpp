// Replays the report files fuzzer's corpus and regression cases through the fuzzer's
// own entry, so that they run with the normal tests and any compiler.
#include "fuzz/replay.h"
#include "fuzz/report_files_fuzz.cpp"

namespace {

TEST(ReportFilesFuzzReplay, CorpusAndRegressionsRunClean) {
  yoxi::fuzzing::ReplayTarget("report_files");
}

}  // namespace
