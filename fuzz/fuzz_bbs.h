// What the fuzz targets over BBS files share: the host of a fuzzed door, its files held in
// memory (names read from a damaged file may lead anywhere, "..\..\" or "/dev/tty" among
// them, and a fuzzer must neither read a device that blocks nor write outside its tree,
// nor spend its time making files), and the cutting of one input into the files of a run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "door/term/local_screen.h"
#include "fuzz/memory_files.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/link.h"
#include "platform/platform.h"
#include "tests/support/fake_host.h"

namespace yoxi::fuzzing {

// Between the pieces of an input: what follows is the next file.
inline constexpr std::string_view kPieceMark = "\n--8<--\n";

// The input cut at the marks into Count pieces, each where it stands in the input (no
// copy made); missing pieces are empty and the last piece takes the rest as it is.
template <size_t Count>
std::array<std::string_view, Count> SplitPieceViews(std::string_view input) {
  static_assert(Count > 0);
  std::array<std::string_view, Count> pieces{};
  size_t n = 0;
  for (; n + 1 < Count; ++n) {
    const size_t at = input.find(kPieceMark);
    if (at == std::string_view::npos) break;
    pieces[n] = input.substr(0, at);
    input.remove_prefix(at + kPieceMark.size());
  }
  pieces[n] = input;
  return pieces;
}

// The same pieces as copies, count of them.
inline std::vector<std::string> SplitPieces(std::string_view input, size_t count) {
  std::vector<std::string> pieces;
  while (pieces.size() + 1 < count) {
    const size_t at = input.find(kPieceMark);
    if (at == std::string_view::npos) break;
    pieces.emplace_back(input.substr(0, at));
    input.remove_prefix(at + kPieceMark.size());
  }
  pieces.emplace_back(input);
  pieces.resize(count);
  return pieces;
}

// The pieces joined again (for building seeds).
inline std::string JoinPieces(const std::vector<std::string>& pieces) {
  std::string joined;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) joined += kPieceMark;
    joined += pieces[i];
  }
  return joined;
}

// What is out of order on the door's screen after a run: its window reaching outside the
// screen, or the cursor outside the window; nullptr when both are in order.
inline const char* ScreenFault(const LocalScreen& screen) {
  if (screen.WindowTop() < 1 || screen.WindowTop() > screen.WindowBottom() ||
      screen.WindowBottom() > kScreenRows)
    return "window outside the screen";
  if (screen.WhereX() < 1 || screen.WhereX() > kScreenColumns || screen.WhereY() < 1 ||
      screen.WhereY() > screen.WindowRows())
    return "cursor outside the window";
  return nullptr;
}

// The sysop's console of a fuzzed door: keys as MemoryConsole gives them, nothing kept of
// what is shown (a copy of the screen at every refresh would take much of a fuzzer's time).
class UnseenConsole : public testing::MemoryConsole {
 public:
  YOXI_FUZZ_PLUMBING void Present(const VideoMemory&, int, int) override {}
};

// The caller's line of a fuzzed door that answers the door: his keys at once, then Enter
// each time the door waits with nothing of his left to read (the host's waiter wakes the
// door for it at once); everything sent is thrown away. A fixed store of Enters typed
// ahead would leave thousands for the door to decode at every idle step and to read one
// at a time when it flushes his keys at the end; a caller who answers only when asked
// ends every prompt and leaves at most one. His keys are read where they stand (in the
// input of the run, which outlives the line).
class AnsweringCaller : public Link {
 public:
  explicit AnsweringCaller(std::string_view keys) : keys_(keys) {}
  YOXI_FUZZ_PLUMBING void Send(std::string_view) override {}
  YOXI_FUZZ_PLUMBING void Flush() override {}
  YOXI_FUZZ_PLUMBING bool CharWaiting() override { return next_ < keys_.size() || enter_; }
  YOXI_FUZZ_PLUMBING int ReceiveChar() override {
    if (next_ < keys_.size()) return static_cast<uint8_t>(keys_[next_++]);
    if (!enter_) return -1;
    enter_ = false;
    return '\r';
  }
  YOXI_FUZZ_PLUMBING bool Carrier() override { return true; }
  YOXI_FUZZ_PLUMBING bool TransmitEmpty() override { return true; }
  YOXI_FUZZ_PLUMBING void Drain() override {}
  YOXI_FUZZ_PLUMBING void Purge() override {}
  YOXI_FUZZ_PLUMBING void Break(bool) override {}
  YOXI_FUZZ_PLUMBING void SetDtr(bool) override {}
  YOXI_FUZZ_PLUMBING void Close() override {}
  YOXI_FUZZ_PLUMBING int PollDescriptor() const override { return -1; }

  // The door waits: the milliseconds until the caller's next byte comes (-1, none more,
  // while his keys or an Enter still wait on the line, or keys_unread in the door's key
  // queue).
  YOXI_FUZZ_PLUMBING int DoorWaits(bool keys_unread = false) {
    if (CharWaiting() || keys_unread) return -1;
    enter_ = true;
    return 0;
  }

 private:
  std::string_view keys_;
  size_t next_ = 0;
  bool enter_ = false;
};

// The caller's line of a fuzzed door that he types nothing on: what the door sends is
// thrown away (a line that kept it would copy megabytes a run), and a lowered DTR hangs
// the line up.
class SilentCaller : public Link {
 public:
  YOXI_FUZZ_PLUMBING void Send(std::string_view) override {}
  YOXI_FUZZ_PLUMBING void Flush() override {}
  YOXI_FUZZ_PLUMBING bool CharWaiting() override { return false; }
  YOXI_FUZZ_PLUMBING int ReceiveChar() override { return -1; }
  YOXI_FUZZ_PLUMBING bool Carrier() override { return carrier_; }
  YOXI_FUZZ_PLUMBING bool TransmitEmpty() override { return true; }
  YOXI_FUZZ_PLUMBING void Drain() override {}
  YOXI_FUZZ_PLUMBING void Purge() override {}
  YOXI_FUZZ_PLUMBING void Break(bool) override {}
  YOXI_FUZZ_PLUMBING void SetDtr(bool on) override {
    if (!on) carrier_ = false;
  }
  YOXI_FUZZ_PLUMBING void Close() override {}
  YOXI_FUZZ_PLUMBING int PollDescriptor() const override { return -1; }

 private:
  bool carrier_ = true;
};

class SilentCallerOpener : public LinkOpener {
 public:
  YOXI_FUZZ_PLUMBING std::unique_ptr<Link> Open(std::optional<uint8_t>) override {
    return std::make_unique<SilentCaller>();
  }
  YOXI_FUZZ_PLUMBING std::string OfferSocket(int) override { return ""; }
};

// The host a fuzzed door runs on: a fixed clock that waits move on, an environment of
// the target's own, the BBS's files in memory under root, the sysop's console
// (SysopConsole is MemoryConsole or a target's own kind of it) and the caller's link opener.
template <class SysopConsole, class Opener = testing::FakeLinkOpener>
struct FuzzHostWith {
  explicit FuzzHostWith(LocalTime start, std::string root = "/bbs")
      : clock(start), waiter(clock), files(std::move(root)) {}
  FuzzHostWith(const FuzzHostWith&) = delete;
  FuzzHostWith& operator=(const FuzzHostWith&) = delete;

  Platform platform() { return Platform{&clock, &env, &files, &console, &links, &waiter}; }

  // Forgets the files and the environment of the run just ended, so that a run gives back
  // all it took: libFuzzer runs an input once more, looking for a leak, whenever a run has
  // taken more memory than it gave back, and files kept until the next input would make
  // nearly every run look like one that leaks.
  void EndRun() {
    files.Clear();
    env = MapEnvironment();
  }

  FakeClock clock;
  testing::ClockWaiter waiter;
  MapEnvironment env;
  MemoryFiles files;
  SysopConsole console;
  Opener links;
};

// Runs what ends a run when it goes out of scope: made before the door, it runs after the
// door is gone.
template <class Ending>
class AtEndOfRun {
 public:
  explicit AtEndOfRun(Ending ending) : ending_(std::move(ending)) {}
  AtEndOfRun(const AtEndOfRun&) = delete;
  AtEndOfRun& operator=(const AtEndOfRun&) = delete;
  ~AtEndOfRun() { ending_(); }

 private:
  Ending ending_;
};

}  // namespace yoxi::fuzzing
