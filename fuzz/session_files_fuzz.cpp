// Fuzz target over the session's file readers: a door comes up on a BBS directory whose
// CONFIG.RA, EXITINFO.BBS, DORINFO1.DEF, LANGUAGE.RA, ENGLISH.RAL, DOOR32.SYS and DOOR.SYS
// are made from the input (MODEM.RA is a sound one).
//
// The first byte holds flags; the rest is cut into the seven files at the piece marks
// (fuzz_bbs.h). Flag bits 0-4 write one of the first five files even when its piece is
// empty (an empty piece otherwise means no such file), bit 5 sets DORINFO, bit 6 sets
// DORNODE, and bit 7 runs the whole start-up and shutdown instead of the installation
// check. The check must leave every file as it was; the start-up either comes up or
// stops in order, and the prompts and dates it then gives stay within their lengths.
//
// Built with libFuzzer under clang (-DYOXI_FUZZERS=ON); the replay test runs the corpus
// and the regressions through the same entry with any compiler.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "app/install_check.h"
#include "door/door.h"
#include "door/session/door_startup.h"
#include "fuzz/fuzz_bbs.h"
#include "platform/environment.h"
#include "platform/failure.h"
#include "tools/bbs_fixture.h"

namespace {

using yoxi::Door;

// The files in the order their pieces come.
const char* const kSessionFiles[] = {"CONFIG.RA",   "EXITINFO.BBS", "DORINFO1.DEF", "LANGUAGE.RA",
                                     "ENGLISH.RAL", "DOOR32.SYS",   "DOOR.SYS"};
constexpr size_t kFilesWithFlags = 5;

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "session files: %s\n", what);
  std::abort();
}

// The door's host lives for the whole process; its files are made anew for each input.
using SessionHost = yoxi::fuzzing::FuzzHostWith<yoxi::fuzzing::UnseenConsole>;

SessionHost& Host() {
  static SessionHost host(yoxi::LocalTime{1996, 3, 14, 4, 14, 30});
  return host;
}

// What the installation check reports goes nowhere: only the files it leaves are judged.
class Discarded : public std::streambuf {
 protected:
  YOXI_FUZZ_PLUMBING int overflow(int c) override { return traits_type::not_eof(c); }
  YOXI_FUZZ_PLUMBING std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

std::ostream& Report() {
  static Discarded nowhere;
  static std::ostream report(&nowhere);
  return report;
}

// MODEM.RA, made once and lent to every run's files.
std::string_view ModemImage() {
  static const std::string image = yoxi::fixture::ImageBytes(yoxi::fixture::MakeModem({}));
  return image;
}

void StartAndStop(Door& door) {
  try {
    yoxi::StartDoor(door);
    std::string text;  // one room for every prompt looked at
    for (uint32_t n = 0; n <= 600; n += 3) {
      text.clear();
      door.language.AppendLanguageText(static_cast<uint16_t>(n), text);
      Require(text.size() <= 255, "a prompt longer than a text");
    }
    const yoxi::DoorSession& s = door.session;
    const std::string last_date = s.User().Get(yoxi::user::LastDate);
    for (uint8_t format = 0; format <= 4; ++format) {
      const std::string shown = door.language.FormatDate(last_date, format);
      if (shown.size() != 9) {
        std::fprintf(stderr, "date \"%s\" in format %d: \"%s\"\n", last_date.c_str(), format,
                     shown.c_str());
      }
      Require(shown.size() == 9, "a date that is not 9 characters");
    }
    const yoxi::LocalScreen& screen = door.screen;
    Require(screen.WindowTop() >= 1 && screen.WindowTop() <= screen.WindowBottom() &&
                screen.WindowBottom() <= yoxi::kScreenRows,
            "window outside the screen");
  } catch (const yoxi::DoorExit&) {
  } catch (const yoxi::RuntimeFailure&) {
  }
  try {
    yoxi::ShutdownDoor(door, nullptr);
  } catch (const yoxi::DoorExit&) {
  } catch (const yoxi::RuntimeFailure&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  // The files read their pieces where they stand in the input (a change goes into a copy).
  const auto pieces = yoxi::fuzzing::SplitPieceViews<std::size(kSessionFiles)>(
      std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

  SessionHost& host = Host();
  const yoxi::fuzzing::AtEndOfRun end_of_run([&host] { host.EndRun(); });
  host.clock.Set(yoxi::LocalTime{1996, 3, 14, 4, 14, 30});
  host.env = yoxi::MapEnvironment();
  yoxi::fuzzing::MemoryFiles& files = host.files;
  files.Clear();
  for (size_t i = 0; i < pieces.size(); ++i) {
    const bool flagged = i < kFilesWithFlags && (flags & (1u << i));
    if (!pieces[i].empty() || flagged) files.Lend(kSessionFiles[i], pieces[i]);
  }
  files.Lend("MODEM.RA", ModemImage());

  host.env.Set("RA", files.root());
  if (flags & 0x20) host.env.Set("DORINFO", "DORINFO1.DEF");
  if (flags & 0x40) host.env.Set("DORNODE", "2");

  Door door(host.platform());
  if (flags & 0x80) {
    StartAndStop(door);
  } else {
    const auto before = files.TakeSnapshot();
    zeb::CheckInstallation(door, {}, Report());
    Require(files.Matches(before), "the installation check changed a file");
  }
  return 0;
}
