// Fuzz target over what the door reads for the programs and text files it runs and
// shows: a command line with its macros, and a display file with the caller's keys.
//
// The input is cut at the piece marks (fuzz_bbs.h) into: the command line; the macros'
// values, one a line (*B *C *F *G *H *L *N *P *R *T); the display file; the caller's keys;
// the stop keys. The first byte of the stop keys' piece, when there is one, says whether
// the more prompt is on (odd) and the screen length (its value / 2).
//
// What must hold: the command line gives one word for each of its blank-separated words
// that is not only "*M", and a line without "*" gives its words unchanged; the more
// prompt's count over the file comes out the same whether the file is counted whole or
// in the pieces the caller's keys cut it into, with the row within the screen and the
// column within 80; the display ends (every more prompt is answered: the caller's keys,
// then Enter whenever the door waits for a key) with a result the caller could have
// caused: shown to the end, no at a prompt, or one of the stop keys.
//
// Built with libFuzzer under clang (-DYOXI_FUZZERS=ON); the replay test runs the corpus
// and the regressions through the same entry with any compiler.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "door/chat/text_file.h"
#include "door/console/run_external.h"
#include "door/door.h"
#include "door/term/text.h"
#include "fuzz/fuzz_bbs.h"
#include "platform/link.h"
#include "tests/support/fake_door.h"

namespace {

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "text files and programs: %s\n", what);
  std::abort();
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from <= text.size()) {
    const size_t end = text.find('\n', from);
    lines.emplace_back(text.substr(from, end == std::string_view::npos ? end : end - from));
    if (end == std::string_view::npos) break;
    from = end + 1;
  }
  return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void CheckCommandLine(std::string_view line, std::string_view values_piece) {
  std::vector<std::string> v = Lines(values_piece);
  v.resize(10);
  yoxi::CommandMacros values{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]};
  const yoxi::ExpandedCommand command = yoxi::ExpandCommandLine(line, values);

  line = line.substr(0, yoxi::kMaxText);
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    size_t end = i;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    if (end > i) words.emplace_back(line.substr(i, end - i));
    i = end;
  }
  size_t kept = 0;
  for (const std::string& w : words) {
    bool only_marks = w.size() % 2 == 0;
    for (size_t k = 0; only_marks && k < w.size(); k += 2) {
      only_marks = w[k] == '*' && (w[k + 1] == 'M' || w[k + 1] == 'm');
    }
    if (!only_marks) ++kept;
  }
  Require(command.words.size() == kept, "a word was lost or made up");
  if (line.find('*') == std::string_view::npos) {
    Require(command.words == words && !command.swap, "a line without macros was changed");
  }
}

void CheckCounter(std::string_view file, std::string_view cuts, int screen_length) {
  yoxi::ScreenfulCounter whole(screen_length);
  const size_t walked_whole = whole.Walk(file);
  yoxi::ScreenfulCounter pieces(screen_length);
  size_t walked = 0;
  size_t c = 0;
  while (walked < file.size()) {
    size_t piece = c < cuts.size() ? static_cast<uint8_t>(cuts[c++]) % 17 + 1 : file.size();
    piece = std::min(piece, file.size() - walked);
    const size_t n = pieces.Walk(file.substr(walked, piece));
    walked += n;
    if (n < piece) break;  // the screen is full
  }
  Require(walked == walked_whole, "counting in pieces stopped elsewhere");
  Require(pieces.row() == whole.row() && pieces.column() == whole.column(),
          "counting in pieces came to another place");
  Require(whole.row() >= 0 && whole.row() <= std::max(screen_length, 1), "the row ran away");
  Require(whole.column() >= 0 && whole.column() <= 80, "the column ran past 80");
  Require(walked_whole == file.size() || whole.Full(), "the count stopped on a screen not full");
}

using TextHost = yoxi::fuzzing::FuzzHostWith<yoxi::NullConsole>;

TextHost& Host() {
  static TextHost host(yoxi::LocalTime{1996, 3, 14, 4, 14, 30});
  return host;
}

void CheckDisplay(std::string_view file, std::string_view keys, std::string_view stop, bool more,
                  int screen_length) {
  TextHost& host = Host();
  // The file and the waiter's hook go when the run ends, however it ends: a run that keeps
  // memory past its end is run again by libFuzzer, looking for a leak.
  const yoxi::fuzzing::AtEndOfRun end_of_run([&host] {
    host.waiter.WakeForBytes(nullptr);
    host.files.Clear();
  });
  host.files.Put("NEWS.ANS", file);
  yoxi::testing::OutputDoor made =
      yoxi::testing::MakeOutputDoor(host.platform(), yoxi::testing::CallerTerminal::kAnsi);
  yoxi::Door& door = *made.door;
  door.session.User().Set(yoxi::user::ScreenLength, static_cast<uint16_t>(screen_length));
  auto link = std::make_unique<yoxi::fuzzing::AnsweringCaller>(keys);
  yoxi::fuzzing::AnsweringCaller* caller = link.get();
  door.port.AttachLink(std::move(link));
  host.waiter.WakeForBytes([caller, &door] { return caller->DoorWaits(door.keys.Queued()); });
  const uint8_t result = yoxi::ShowTextFile(door, "NEWS", stop, more);
  // (A stop key of byte 1 or 2 reads like "no file" or "no": the results share the byte.)
  const bool stop_key = stop.find(static_cast<char>(result)) != std::string_view::npos;
  Require(
      result == yoxi::shown::kToTheEnd || stop_key || (result == yoxi::shown::kNoAtMore && more),
      "a result the caller could not have caused");
  Require(door.output.StopKeys.empty(), "the stop keys outlived the display");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto pieces = yoxi::fuzzing::SplitPieceViews<5>(
      std::string_view(reinterpret_cast<const char*>(data), size));
  CheckCommandLine(pieces[0], pieces[1]);

  std::string_view stop = pieces[4];
  bool more = false;
  int screen_length = 24;
  if (!stop.empty()) {
    const uint8_t flags = static_cast<uint8_t>(stop[0]);
    more = (flags & 1) != 0;
    screen_length = flags / 2;
    stop.remove_prefix(1);
  }
  CheckCounter(pieces[2], pieces[3], screen_length);
  try {
    CheckDisplay(pieces[2], pieces[3], stop, more, screen_length);
  } catch (const yoxi::DoorExit&) {
    // The file's own codes may end the door (a lock-out, the time taken): an orderly end.
  }
  return 0;
}
