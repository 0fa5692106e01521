// Fuzz target over what the sysop and the BBS's files say to the host layer: the
// command-line options and words, the switches of ZEB.CTL, and DOS names (drive letters,
// "..", a backslash at the start on a mapped drive, names matched without regard to case)
// resolved on a small tree of directories and files.
//
// The input is cut at the piece marks (fuzz_bbs.h) into: the command line (its words
// apart at NUL bytes), ZEB.CTL (no such file when empty), and DOS names, one a line. The
// tree: the BBS's directory /bbs (the current one) with CONFIG.RA and a directory Node2
// holding ExitInfo.Bbs, and /srv/RA with Language.RA; drive C: is /srv/RA and D: is /bbs,
// and the --drive options given map more. Option errors name the option; the words come
// through in order; a name found resolves to a path of the tree and opens (or is a
// directory), one not found does not open for reading, and resolving the same name twice gives the
// same place.
//
// Built with libFuzzer under clang (-DYOXI_FUZZERS=ON); the replay test runs the corpus
// and the regressions through the same entry with any compiler.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/switches.h"
#include "door/door.h"
#include "fuzz/fuzz_bbs.h"
#include "platform/host_options.h"

namespace {

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "names and options: %s\n", what);
  std::abort();
}

// The parts of text between the marks, where they stand in it.
std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  size_t from = 0;
  for (;;) {
    const size_t end = text.find(at, from);
    parts.emplace_back(text.substr(from, end == std::string_view::npos ? end : end - from));
    if (end == std::string_view::npos) break;
    from = end + 1;
  }
  return parts;
}

using NamesHost = yoxi::fuzzing::FuzzHostWith<yoxi::NullConsole>;

NamesHost& Host() {
  static NamesHost host(yoxi::LocalTime{1996, 3, 14, 4, 14, 30});
  return host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto pieces = yoxi::fuzzing::SplitPieceViews<3>(
      std::string_view(reinterpret_cast<const char*>(data), size));

  // The command line.
  const std::vector<std::string_view> arg_views = Split(pieces[0], '\0');
  const std::vector<std::string> args(arg_views.begin(), arg_views.end());
  const yoxi::HostOptions options = yoxi::ParseHostOptions(args);
  std::vector<std::string_view> words;
  bool any_option_word = false;
  for (const std::string_view arg : arg_views) {
    if (arg.starts_with("--")) {
      any_option_word = true;
    } else {
      words.push_back(arg);
    }
  }
  Require(std::equal(options.words.begin(), options.words.end(), words.begin(), words.end()),
          "the words did not come through in order");
  Require(options.error.empty() || any_option_word, "an option error without an option");
  if (!options.error.empty())
    Require(options.error.find("--") != std::string::npos, "an option error that names no option");
  for (const auto& [letter, dir] : options.drives)
    Require(letter >= 'A' && letter <= 'Z' && !dir.empty(), "a drive that is no letter");
  if (auto fd = yoxi::SocketDescriptor(options.link)) Require(*fd >= 0, "a negative descriptor");

  // The tree and its drives.
  NamesHost& host = Host();
  yoxi::fuzzing::MemoryFiles& files = host.files;
  // The tree and the drives go when the run ends, not when the next one begins: a run that
  // holds more memory at its end than it found (more drives than the run before mapped,
  // a ZEB.CTL after none) is run again by libFuzzer, looking for a leak.
  const yoxi::fuzzing::AtEndOfRun end_of_run([&files] { files.Clear(); });
  files.Clear();
  files.Put("CONFIG.RA", "config");
  files.Put("Node2/ExitInfo.Bbs", "exitinfo");
  files.Put("/srv/RA/Language.RA", "languages");
  files.MapDrive('C', "/srv/RA");
  files.MapDrive('D', files.root());
  for (const auto& [letter, dir] : options.drives) files.MapDrive(letter, dir);

  // ZEB.CTL, read as the report reads it.
  if (!pieces[1].empty()) files.Lend("ZEB.CTL", pieces[1]);
  {
    yoxi::Door door(host.platform());
    door.session.SystemPath = files.root() + "/";
    const zeb::Switches read = zeb::ReadSwitches(door, options.words);
    if (pieces[1].empty())
      Require(read == zeb::SwitchesFromWords(options.words), "no ZEB.CTL, yet not the words");
  }

  // The names.
  const auto before = files.TakeSnapshot();
  for (const std::string_view name : Split(pieces[2], '\n')) {
    const yoxi::ResolvedName where = files.Resolve(name);
    const yoxi::ResolvedName again = files.Resolve(name);
    Require(where.host_path == again.host_path && where.found == again.found,
            "one name resolved to two places");
    if (where.found) {
      const bool is_file = before.Has(where.host_path);
      Require(!where.host_path.empty() && where.host_path[0] == '/', "a found name not absolute");
      Require(files.Exists(name), "a found name that does not exist");
      if (is_file) {
        auto file = files.Open(name, yoxi::OpenMode::kRead, yoxi::Share::kDenyNone);
        Require(file != nullptr && file->HostPath() == where.host_path,
                "a found file that does not open where it was found");
      }
    } else {
      Require(files.Open(name, yoxi::OpenMode::kRead, yoxi::Share::kDenyNone) == nullptr,
              "a name not found that opens");
    }
  }
  Require(files.Matches(before), "resolving a name changed a file");
  return 0;
}
