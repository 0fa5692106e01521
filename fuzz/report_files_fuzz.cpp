// Fuzz target over the report's readers: the whole report runs on a BBS directory whose
// LASTCALL.BBS, USERON.BBS, the mail front-ends' history files and line 2's USERDOES.2 are
// made from the input, with the caller's answers at the page prompts; CONFIG.RA and
// EXITINFO.BBS are sound ones.
//
// The first byte holds flags; the rest is cut at the piece marks (fuzz_bbs.h) into:
// LASTCALL.BBS, USERON.BBS, INB1.HIS and OUTBOUND.HIS of the first front-end (FD),
// USERDOES.2, the second front-end's INBOUND.HIS (FD2), the third's OUTBOUND.HIS (FD3),
// INB3.HIS in the first front-end's directory, and the caller's keys (an empty piece is
// no such file; no keys: "=" at the first page prompt, the rest non-stop). After his keys
// the caller presses Enter whenever the door waits for a key; the link throws the bytes
// away. Flag bit 0
// gives the caller an AVATAR terminal (else ANSI), bits 1-3 the switches of the words I,
// O and M (inbound and outbound history, the message offer), bit 4 a multi-line system,
// bit 5 the status line. The screens must end in order (the caller's No included), with
// the local screen's window and cursor in their place and no counter above what the
// files hold.
//
// Built with libFuzzer under clang (-DYOXI_FUZZERS=ON); the replay test runs the corpus
// and the regressions through the same entry with any compiler.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/report_screens.h"
#include "app/report_state.h"
#include "door/door.h"
#include "door/session/bbs_records.h"
#include "door/session/door_startup.h"
#include "fuzz/fuzz_bbs.h"
#include "platform/environment.h"
#include "platform/failure.h"
#include "platform/link.h"
#include "tests/support/fake_host.h"
#include "tools/bbs_fixture.h"

namespace {

using yoxi::Door;

const char* const kReportFiles[] = {"LASTCALL.BBS",     "USERON.BBS", "INB1.HIS",
                                    "OUTBOUND.HIS",     "USERDOES.2", "FD2/INBOUND.HIS",
                                    "FD3/OUTBOUND.HIS", "INB3.HIS"};
// The caller's keys come after the files.
constexpr size_t kKeysPiece = std::size(kReportFiles);

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "report files: %s\n", what);
  std::abort();
}

// The caller answers the door whenever it waits for him (fuzz_bbs.h).
class AnsweringOpener : public yoxi::LinkOpener {
 public:
  std::unique_ptr<yoxi::Link> Open(std::optional<uint8_t>) override {
    auto line = std::make_unique<yoxi::fuzzing::AnsweringCaller>(keys);
    yoxi::fuzzing::AnsweringCaller* caller = line.get();
    waiter->WakeForBytes([caller] { return caller->DoorWaits(); });
    return line;
  }
  std::string OfferSocket(int) override { return ""; }
  std::string_view keys;  // in the input of the run
  yoxi::testing::ClockWaiter* waiter = nullptr;
};

using ReportHost = yoxi::fuzzing::FuzzHostWith<yoxi::NullConsole, AnsweringOpener>;

// The door's host lives for the whole process; its files are made anew for each input, its
// environment (which the door only reads) once. The BBS directory has a short name: the
// paths of the BBS's files in it ("/b/USERON.BBS") fit a string's own room, so the door
// makes no allocation for each name it resolves.
ReportHost& Host() {
  static ReportHost& host = []() -> ReportHost& {
    static ReportHost made(yoxi::LocalTime{1996, 3, 14, 4, 23, 59}, "/b");
    const std::string& root = made.files.root();
    made.env = yoxi::MapEnvironment(
        {{"RA", root}, {"FD", root}, {"FD2", root + "/FD2"}, {"FD3", root + "/FD3"}});
    return made;
  }();
  return host;
}

// CONFIG.RA of a single- or multi-line system, and EXITINFO.BBS of an ANSI or AVATAR caller
// on status page 10 or 1: each made once and lent to the runs' files (the door writes
// EXITINFO.BBS back into a copy of its own).
std::string_view ConfigImage(bool multi_line) {
  static const std::array<std::string, 2> images = [] {
    std::array<std::string, 2> made;
    for (size_t multi = 0; multi < made.size(); ++multi) {
      yoxi::fixture::ConfigValues config;
      config.system_path = Host().files.root();
      config.multi_line = multi != 0;
      made[multi] = yoxi::fixture::ImageBytes(yoxi::fixture::MakeConfig(config));
    }
    return made;
  }();
  return images[multi_line];
}

std::string_view ExitInfoImage(bool avatar, bool first_status_page) {
  static const std::array<std::string, 4> images = [] {
    std::array<std::string, 4> made;
    for (size_t kind = 0; kind < made.size(); ++kind) {
      yoxi::fixture::ExitInfoValues caller;
      caller.avatar = (kind & 1) != 0;
      caller.status_page = (kind & 2) ? 1 : 10;
      made[kind] = yoxi::fixture::ImageBytes(yoxi::fixture::MakeExitInfo(caller));
    }
    return made;
  }();
  return images[(avatar ? 1 : 0) + (first_status_page ? 2 : 0)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  const auto pieces = yoxi::fuzzing::SplitPieceViews<kKeysPiece + 1>(
      std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

  ReportHost& host = Host();
  const yoxi::fuzzing::AtEndOfRun end_of_run([&host] {
    host.waiter.WakeForBytes(nullptr);  // the line went with the door
    host.files.Clear();
  });
  host.clock.Set(yoxi::LocalTime{1996, 3, 14, 4, 23, 59});
  yoxi::fuzzing::MemoryFiles& files = host.files;
  files.Clear();
  for (size_t i = 0; i < kKeysPiece; ++i) {
    if (!pieces[i].empty()) files.Lend(kReportFiles[i], pieces[i]);
  }
  host.links.keys = pieces[kKeysPiece].empty() ? "=" : pieces[kKeysPiece];
  host.links.waiter = &host.waiter;
  files.Lend("CONFIG.RA", ConfigImage((flags & 0x10) != 0));
  files.Lend("EXITINFO.BBS", ExitInfoImage((flags & 0x01) != 0, (flags & 0x20) != 0));

  Door door(host.platform());
  zeb::ReportState state;
  state.InboundHistory = (flags & 0x02) != 0;
  state.OutboundHistory = (flags & 0x04) != 0;
  state.MessageOffer = (flags & 0x08) != 0;

  bool ended_in_order = true;
  try {
    yoxi::StartDoor(door);
    door.ClearScreen();
    zeb::ShowReportScreens(door, state);
  } catch (const yoxi::DoorExit&) {
  } catch (const yoxi::RuntimeFailure& failure) {
    // What the files hold is no I/O error: the report must not stop with a run-time error.
    std::fprintf(stderr, "run-time error %d: %s\n", failure.code(), failure.what());
    ended_in_order = false;
  }
  Require(ended_in_order, "the report did not end in order");
  const char* screen_fault = yoxi::fuzzing::ScreenFault(door.screen);
  Require(screen_fault == nullptr, screen_fault);

  // The counters can hold no more than the whole records the files have.
  const size_t callers = pieces[0].size() / yoxi::kLastCallRecordSize;
  const size_t on_line = pieces[1].size() / yoxi::kUserOnRecordSize;
  const size_t inbound = pieces[2].size() / yoxi::kHistoryRecordSize;
  const size_t outbound = pieces[3].size() / yoxi::kHistoryRecordSize;
  auto records = [&](size_t piece) { return pieces[piece].size() / yoxi::kHistoryRecordSize; };
  // The statistics screen counts one row when nothing was listed (it divides by the count).
  Require(!state.NoRows || state.RowCount == 1, "nothing listed, yet rows counted");
  const size_t rows = state.NoRows ? 0 : state.RowCount;
  Require(rows <= callers + on_line + inbound + outbound + records(5) + records(6) + records(7),
          "more rows than records");
  Require(state.OnlineCount <= on_line, "more users on line than USERON.BBS holds");
  Require(state.MailIn[0] <= inbound && state.MailOut[0] <= outbound,
          "more mailer calls than the history files hold");
  Require(state.MailIn[1] <= records(5) && state.MailOut[2] <= records(6) &&
              state.MailIn[2] <= records(7),
          "more calls of the second and third front-ends than their files hold");
  Require(state.MailOut[1] == 0, "calls of a front-end that has no history files");
  Require(state.NewUsers <= rows && state.LocalCalls <= rows,
          "more new users or local calls than rows");
  size_t by_speed = 0;
  for (const uint16_t n : state.SpeedCalls) by_speed += n;
  size_t by_line = 0;
  for (const uint16_t n : state.LineCalls) by_line += n;
  Require(by_speed <= rows && by_line <= rows, "more calls counted than rows");

  try {
    yoxi::ShutdownDoor(door, nullptr);
  } catch (const yoxi::DoorExit&) {
  }
  return 0;
}
