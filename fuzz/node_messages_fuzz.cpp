// Fuzz target over the node messages a line is shown: a started door on a multi-line
// BBS finds its NODE1.RA made from the input and shows it at a screen clear.
//
// The first byte holds flags: bits 0-1 the caller's terminal (plain, ANSI, AVATAR),
// bit 2 the status line, bit 3 a message left under the door's own name by a show that
// was cut short (the input is then cut in two at a piece mark: that file first, then
// NODE1.RA). The sysop answers Enter whenever asked. After the show no message file of
// the line is left, the local screen's window and cursor are in their place and the
// caller's colour is the local one.
//
// Built with libFuzzer under clang (-DYOXI_FUZZERS=ON); the replay test runs the corpus
// and the regressions through the same entry with any compiler.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "door/door.h"
#include "door/session/door_startup.h"
#include "fuzz/fuzz_bbs.h"
#include "platform/environment.h"
#include "platform/failure.h"
#include "tests/support/fake_host.h"
#include "tools/bbs_fixture.h"

namespace {

using yoxi::Door;

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "node messages: %s\n", what);
  std::abort();
}

// The sysop keeps pressing Enter.
class EnterConsole : public yoxi::fuzzing::UnseenConsole {
 public:
  bool KeyWaiting() override { return true; }
  int ReadKey() override { return '\r'; }
};

// The caller types nothing; what he is sent is thrown away.
using MessagesHost = yoxi::fuzzing::FuzzHostWith<EnterConsole, yoxi::fuzzing::SilentCallerOpener>;

// The door's host lives for the whole process; its files are made anew for each input, its
// environment (which the door only reads) once. The BBS directory has a short name: the
// paths of its files ("/b/NODE1.RA") fit a string's own room, so the door makes no
// allocation for each name it resolves.
MessagesHost& Host() {
  static MessagesHost& host = []() -> MessagesHost& {
    static MessagesHost made(yoxi::LocalTime{1996, 3, 14, 4, 14, 30}, "/b");
    made.env = yoxi::MapEnvironment({{"RA", made.files.root()}});
    return made;
  }();
  return host;
}

// CONFIG.RA of the multi-line system, made once and lent to every run's files.
std::string_view ConfigImage() {
  static const std::string image = [] {
    yoxi::fixture::ConfigValues config;
    config.system_path = Host().files.root();
    config.multi_line = true;
    return yoxi::fixture::ImageBytes(yoxi::fixture::MakeConfig(config));
  }();
  return image;
}

// EXITINFO.BBS of a plain, ANSI or AVATAR caller on status page 10 or 1, each made once and
// lent to the runs' files (the door writes it back into a copy of its own).
std::string_view ExitInfoImage(int terminal, bool first_status_page) {
  static const std::array<std::string, 6> images = [] {
    std::array<std::string, 6> made;
    for (size_t kind = 0; kind < made.size(); ++kind) {
      yoxi::fixture::ExitInfoValues caller;
      caller.ansi = kind % 3 == 1;
      caller.avatar = kind % 3 == 2;
      caller.status_page = kind >= 3 ? 1 : 10;
      made[kind] = yoxi::fixture::ImageBytes(yoxi::fixture::MakeExitInfo(caller));
    }
    return made;
  }();
  return images[static_cast<size_t>(terminal) + (first_status_page ? 3 : 0)];
}

bool SameNameAnyCase(std::string_view name, std::string_view upper) {
  if (name.size() != upper.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (std::toupper(static_cast<uint8_t>(name[i])) != upper[i]) return false;
  }
  return true;
}

bool AnyNodeFileLeft(const yoxi::fuzzing::MemoryFiles& files) {
  for (const std::string& path : files.Paths()) {
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    if (SameNameAnyCase(name, "NODE1.RA") || SameNameAnyCase(name, "NODE1.RA.YOXI")) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

  MessagesHost& host = Host();
  const yoxi::fuzzing::AtEndOfRun end_of_run([&host] { host.files.Clear(); });
  host.clock.Set(yoxi::LocalTime{1996, 3, 14, 4, 14, 30});
  yoxi::fuzzing::MemoryFiles& files = host.files;
  files.Clear();
  files.Lend("CONFIG.RA", ConfigImage());
  files.Lend("EXITINFO.BBS", ExitInfoImage(std::min(flags & 3, 2), (flags & 4) != 0));

  Door door(host.platform());
  yoxi::StartDoor(door);
  door.session.LineNumber = 1;

  const std::string node_file = door.messages.NodeFileName(1);
  if (flags & 8) {
    const auto pieces = yoxi::fuzzing::SplitPieceViews<2>(input);
    files.AppendBytes(node_file + ".YOXI", pieces[0]);
    files.AppendBytes(node_file, pieces[1]);
  } else {
    files.AppendBytes(node_file, input);
  }

  bool ended = false;
  try {
    door.messages.ShowNodeMessages();
  } catch (const yoxi::DoorExit&) {
    ended = true;  // the time ran out while the sysop read: the rest stays for later
  }
  if (!ended) {
    Require(!AnyNodeFileLeft(files), "a message file left after the show");
    const char* screen_fault = yoxi::fuzzing::ScreenFault(door.screen);
    Require(screen_fault == nullptr, screen_fault);
    if (door.session.RemoteAnsi || door.session.RemoteAvatar)
      Require(door.control.CurrentAttr == door.control.RemoteAttr,
              "the caller's colour differs from the local one");
  }
  try {
    yoxi::ShutdownDoor(door, nullptr);
  } catch (const yoxi::DoorExit&) {
  }
  return 0;
}
