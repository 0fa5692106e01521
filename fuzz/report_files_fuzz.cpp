// Fuzz target over the report's readers: the whole report runs on a BBS directory whose
// LASTCALL.BBS, USERON.BBS, the mail front-end's INB1.HIS and OUTBOUND.HIS and line 2's
// USERDOES.2 are made from the input; CONFIG.RA and EXITINFO.BBS are sound ones.
//
// The first byte holds flags; the rest is cut into the five files at the piece marks
// (fuzz_bbs.h), an empty piece meaning no such file. Flag bit 0 gives the caller an
// AVATAR terminal (else ANSI), bits 1-3 the command-line words I, O and M, bit 4 a
// multi-line system, bit 5 the status line. The caller answers "=" at the first page
// prompt (the rest non-stop) and Enter to everything after; the link throws the bytes
// away. The report must end in order, with the local screen's window and cursor in
// their place.
//
// Built with libFuzzer under clang (-DYOXI_FUZZERS=ON); the replay test runs the corpus
// and the regressions through the same entry with any compiler.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/run_report.h"
#include "door/door.h"
#include "door/session/door_startup.h"
#include "fuzz/fuzz_bbs.h"
#include "platform/environment.h"
#include "platform/failure.h"
#include "tests/support/fake_host.h"
#include "tools/bbs_fixture.h"

namespace {

using yoxi::Door;

const char* const kReportFiles[] = {"LASTCALL.BBS", "USERON.BBS", "INB1.HIS", "OUTBOUND.HIS",
                                    "USERDOES.2"};

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "report files: %s\n", what);
  std::abort();
}

const yoxi::fuzzing::ScratchDir& Scratch() {
  static const yoxi::fuzzing::ScratchDir dir;
  return dir;
}

// The caller's line: takes everything and keeps nothing; the caller presses "=" once and
// then Enter whenever asked.
class DiscardLink : public yoxi::Link {
 public:
  void Send(std::string_view) override {}
  void Flush() override {}
  bool CharWaiting() override { return true; }
  int ReceiveChar() override { return typed_++ == 0 ? '=' : '\r'; }
  bool Carrier() override { return true; }
  bool TransmitEmpty() override { return true; }
  void Drain() override {}
  void Purge() override {}
  void Break(bool) override {}
  void SetDtr(bool) override {}
  void Close() override {}
  int PollDescriptor() const override { return -1; }

 private:
  uint64_t typed_ = 0;
};

class DiscardOpener : public yoxi::LinkOpener {
 public:
  std::unique_ptr<yoxi::Link> Open(int) override { return std::make_unique<DiscardLink>(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  const std::vector<std::string> pieces = yoxi::fuzzing::SplitPieces(
      std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), std::size(kReportFiles));

  const yoxi::fuzzing::ScratchDir& dir = Scratch();
  dir.Clean();
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i].empty()) dir.Write(kReportFiles[i], pieces[i]);
  }
  yoxi::fixture::ConfigValues config;
  config.system_path = dir.path();
  config.multi_line = (flags & 0x10) != 0;
  yoxi::fixture::WriteConfig(dir.path(), config);
  yoxi::fixture::ExitInfoValues caller;
  caller.avatar = (flags & 0x01) != 0;
  caller.status_page = (flags & 0x20) ? 1 : 10;
  yoxi::fixture::WriteExitInfo(dir.path(), caller);

  std::vector<std::string> words;
  if (flags & 0x02) words.push_back("I");
  if (flags & 0x04) words.push_back("O");
  if (flags & 0x08) words.push_back("M");

  yoxi::FakeClock clock(yoxi::LocalTime{1996, 3, 14, 4, 23, 59});
  yoxi::testing::ClockWaiter waiter(clock);
  yoxi::MapEnvironment env({{"RA", dir.path()}, {"FD", dir.path()}});
  yoxi::fuzzing::ConfinedFiles files(dir.path());
  yoxi::NullConsole console;
  DiscardOpener links;
  yoxi::Platform platform{&clock, &env, &files, &console, &links, &waiter};
  Door door(platform);

  bool ended_in_order = false;
  try {
    zeb::RunReport(door, words);
  } catch (const yoxi::DoorExit&) {
    ended_in_order = true;
  } catch (const yoxi::RuntimeFailure& failure) {
    // What the files hold is no I/O error: the report must not stop with a run-time error.
    std::fprintf(stderr, "run-time error %d: %s\n", failure.code(), failure.what());
  }
  const yoxi::LocalScreen& screen = door.screen;
  Require(screen.WindowTop() >= 1 && screen.WindowTop() <= screen.WindowBottom() &&
              screen.WindowBottom() <= yoxi::kScreenRows,
          "window outside the screen");
  Require(screen.WhereX() >= 1 && screen.WhereX() <= yoxi::kScreenColumns && screen.WhereY() >= 1 &&
              screen.WhereY() <= screen.WindowRows(),
          "cursor outside the window");
  Require(ended_in_order, "the report did not end in order");
  try {
    yoxi::ShutdownDoor(door, nullptr);
  } catch (const yoxi::DoorExit&) {
  }
  return 0;
}
