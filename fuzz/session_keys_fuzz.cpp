// Fuzz target over everything a started door reads from the caller and the sysop while it
// runs: the caller's key bytes (NUL and scan code, control keys, ESC sequences with their
// timed waits), the sysop's keys and hotkeys with their prompts (the new security with
// LIMITS.RA, time, paging, the chat), the line editor, the stop keys inside the output,
// sending a node message (the list, the line-number question, the block written), the
// page prompt with RepaintRemote, and the display codes that read MSGINFO.BBS, USERS.BBS
// and the status line's PAGESTAT.RA.
//
// The first byte holds flags: bits 0-2 the activity the door repeats (read keys, edit a
// line, read a line, show the text with stop keys, send a node message, the page prompt,
// wait for Y/N/Enter, show the text and read keys), bits 3-4 the caller's terminal
// (plain, ANSI, AVATAR, AVATAR with the status line's second page), bit 5 the status
// line, bit 6 tick codes off, bit 7 a masked, overwriting line editor. The rest is cut at
// the piece marks (fuzz_bbs.h) into: the caller's bytes, the sysop's key bytes, the text
// shown, LIMITS.RA, USERON.BBS, PAGESTAT.RA, MSGINFO.BBS and USERS.BBS (an empty piece is
// no such file). Once the sysop's keys are used up he has no keyboard (his prompts take Esc);
// once the caller's bytes are used up too, or the door no longer takes them, the line
// drops, so every run ends with a lost carrier. Whatever runs, the local screen's window and cursor
// stay in their place and the key queues within their room.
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

#include "app/page_prompt.h"
#include "app/report_state.h"
#include "door/door.h"
#include "door/session/door_startup.h"
#include "fuzz/fuzz_bbs.h"
#include "platform/failure.h"
#include "platform/pc_keys.h"
#include "tools/bbs_fixture.h"

namespace {

using yoxi::Door;

enum Piece { kCaller, kSysop, kText, kLimits, kUserOn, kPageStat, kMsgInfo, kUsers, kPieces };

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "session keys: %s\n", what);
  std::abort();
}

// The scripted sysop and caller below are this target's plumbing, called at every look
// the door takes at its keyboard and line: their own branches are kept out of the
// coverage that steers the fuzzer (they tell it nothing about the door) and out of its
// cost, and so are the checks of their dynamic type (the door calls them only through
// their interfaces), by YOXI_FUZZ_PLUMBING of fuzz/memory_files.h. The door's code is
// instrumented as before.

// The sysop's keyboard: the scripted key bytes, then none and no keyboard (a prompt that
// waits for his answer then takes Esc).
class ScriptConsole final : public yoxi::fuzzing::UnseenConsole {
 public:
  // The keys stay where they are (the run's input) until the next Load.
  YOXI_FUZZ_PLUMBING void Load(std::string_view keys) {
    next_ = keys.data();
    end_ = keys.data() + keys.size();
  }
  YOXI_FUZZ_PLUMBING bool UsedUp() const { return next_ == end_; }

  YOXI_FUZZ_PLUMBING bool KeyWaiting() override { return next_ != end_; }
  YOXI_FUZZ_PLUMBING int ReadKey() override {
    if (next_ == end_) return 27;
    return static_cast<uint8_t>(*next_++);
  }
  YOXI_FUZZ_PLUMBING bool HasKeyboard() const override { return next_ != end_; }

 private:
  const char* next_ = nullptr;  // the next key to press
  const char* end_ = nullptr;
};

// The caller's line: the scripted bytes, then, once the sysop is done too and the door
// has looked a while longer without taking a byte, no carrier (as when he hangs up; a
// lowered DTR hangs the line up at once). What the door sends is not kept: the line
// takes it at once.
class ScriptLink final : public yoxi::Link {
 public:
  ScriptLink(std::string_view bytes, const ScriptConsole& console)
      : next_(bytes.data()), end_(bytes.data() + bytes.size()), console_(console) {}
  // Once the sysop has nothing left, every look at the line that finds the caller's
  // bytes not taken since the last look counts: the caller has nothing left to type, or
  // the door holds his keys back (the sysop's user editor) and only the sysop, who has
  // gone, could let them in.
  YOXI_FUZZ_PLUMBING bool CharWaiting() override {
    if (next_ != end_) return true;
    Look();
    return false;
  }
  YOXI_FUZZ_PLUMBING int ReceiveChar() override {
    taken_ = true;
    if (next_ == end_) return -1;
    return static_cast<uint8_t>(*next_++);
  }
  YOXI_FUZZ_PLUMBING bool Carrier() override {
    if (next_ == end_ || !taken_) Look();
    taken_ = false;
    return looks_left_ > 0 && dtr_;
  }
  YOXI_FUZZ_PLUMBING void Send(std::string_view) override {}
  YOXI_FUZZ_PLUMBING void Flush() override {}
  YOXI_FUZZ_PLUMBING bool TransmitEmpty() override { return true; }
  YOXI_FUZZ_PLUMBING void Drain() override {}
  YOXI_FUZZ_PLUMBING void Purge() override {}
  YOXI_FUZZ_PLUMBING void Break(bool) override {}
  YOXI_FUZZ_PLUMBING void SetDtr(bool on) override {
    if (!on) dtr_ = false;
  }
  YOXI_FUZZ_PLUMBING void Close() override {}
  YOXI_FUZZ_PLUMBING int PollDescriptor() const override { return -1; }

 private:
  YOXI_FUZZ_PLUMBING void Look() {
    if (looks_left_ > 0 && console_.UsedUp()) --looks_left_;
  }

  static constexpr int kLooksAfterTheEnd = 256;
  const char* next_;  // the next byte he sends (the run's input holds them)
  const char* end_;
  const ScriptConsole& console_;
  int looks_left_ = kLooksAfterTheEnd;
  bool taken_ = false;
  bool dtr_ = true;
};

class ScriptOpener final : public yoxi::LinkOpener {
 public:
  std::unique_ptr<yoxi::Link> Open(std::optional<uint8_t>) override {
    return std::make_unique<ScriptLink>(caller_bytes, *console);
  }
  std::string OfferSocket(int) override { return ""; }
  std::string_view caller_bytes;  // the run's input holds them
  const ScriptConsole* console = nullptr;
};

using KeysHost = yoxi::fuzzing::FuzzHostWith<ScriptConsole, ScriptOpener>;

// The door's host lives for the whole process; its files are made anew for each input, its
// environment (which the door only reads) once. The BBS directory has a short name: the
// paths of its files ("/b/EXITINFO.BBS") fit a string's own room, so the door makes no
// allocation for each name it resolves.
KeysHost& Host() {
  static KeysHost& host = []() -> KeysHost& {
    static KeysHost made(yoxi::LocalTime{1996, 3, 14, 4, 14, 30}, "/b");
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
    config.message_dir = Host().files.root();
    config.multi_line = true;
    return yoxi::fixture::ImageBytes(yoxi::fixture::MakeConfig(config));
  }();
  return image;
}

// EXITINFO.BBS of each caller the flags can choose (terminal 0-3, status line on or off),
// each made once and lent to the runs' files (the door writes it back into a copy of its
// own).
std::string_view ExitInfoImage(int terminal, bool status_line) {
  static const std::array<std::string, 8> images = [] {
    std::array<std::string, 8> made;
    for (size_t kind = 0; kind < made.size(); ++kind) {
      const size_t kind_terminal = kind % 4;
      yoxi::fixture::ExitInfoValues caller;
      caller.ansi = kind_terminal == 1;
      caller.avatar = kind_terminal >= 2;
      caller.status_page = kind >= 4 ? (kind_terminal == 3 ? 2 : 1) : 10;
      made[kind] = yoxi::fixture::ImageBytes(yoxi::fixture::MakeExitInfo(caller));
    }
    return made;
  }();
  return images[static_cast<size_t>(terminal) + (status_line ? 4 : 0)];
}

void CheckScreen(const Door& door) {
  const char* screen_fault = yoxi::fuzzing::ScreenFault(door.screen);
  Require(screen_fault == nullptr, screen_fault);
  Require(door.keys.LocalKeys.size() <= 255 && door.keys.RemoteKeys.size() <= 255,
          "a key queue beyond its room");
}

// One round of the activity the flags chose.
void Activity(Door& door, uint8_t flags, std::string_view text) {
  switch (flags & 7) {
    case 0:
      for (int i = 0; i < 32; ++i) door.keys.ReadKey();
      break;
    case 1: {
      std::string line(text.substr(0, 40));
      door.editor.EditMaskChar = (flags & 0x80) ? '*' : 0;
      door.editor.EditInsertMode = (flags & 0x80) == 0;
      door.editor.EditClearOnFirstKey = (flags & 0x40) != 0;
      yoxi::CharSet exit;
      exit.set(13);
      exit.set(27);
      exit.set(yoxi::kEditUp);
      exit.set(yoxi::kEditDown);
      exit.set(yoxi::kEditFieldFull);
      door.editor.EditLine(line, 1 + (static_cast<uint8_t>(text.size()) % 60),
                           yoxi::CharRange(32, 255), exit, '.');
      Require(line.size() <= 60, "a line longer than its field");
      break;
    }
    case 2:
      Require(door.output.ReadLine().size() <= 255, "a line longer than a text");
      break;
    case 3:
      door.output.StopKeys = "sS\x03\x0b";
      door.output.Write(text);
      door.output.StopKeys.clear();
      door.keys.ReadKey();
      break;
    case 4:
      door.messages.SendNodeMessage(0);
      break;
    case 5: {
      zeb::ReportState state;
      zeb::PagePrompt(door, state);
      break;
    }
    case 6:
      door.keys.WaitForKeyIn("yYnN\r");
      break;
    default:
      door.output.Write(text);
      door.keys.ReadKey();
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  const auto pieces = yoxi::fuzzing::SplitPieceViews<kPieces>(
      std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

  KeysHost& host = Host();
  yoxi::fuzzing::MemoryFiles& files = host.files;
  const yoxi::fuzzing::AtEndOfRun end_of_run([&host] {
    host.files.Clear();
    host.console.Load({});
    host.links.caller_bytes = {};
  });
  host.clock.Set(yoxi::LocalTime{1996, 3, 14, 4, 14, 30});
  host.console.Load(pieces[kSysop]);
  host.links.caller_bytes = pieces[kCaller];
  host.links.console = &host.console;
  files.Clear();
  // The drop file and the configuration of this run (the door's write-back of
  // EXITINFO.BBS makes the file's own copy).
  files.Lend("CONFIG.RA", ConfigImage());
  files.Lend("EXITINFO.BBS", ExitInfoImage((flags >> 3) & 3, (flags & 0x20) != 0));
  const struct {
    Piece piece;
    const char* name;
  } kFiles[] = {{kLimits, "LIMITS.RA"},
                {kUserOn, "USERON.BBS"},
                {kPageStat, "PAGESTAT.RA"},
                {kMsgInfo, "MSGINFO.BBS"},
                {kUsers, "USERS.BBS"}};
  // The files the input brings stay in it (libFuzzer holds it for the run).
  for (const auto& file : kFiles) {
    if (!pieces[file.piece].empty()) files.Lend(file.name, pieces[file.piece]);
  }

  Door door(host.platform());
  try {
    yoxi::StartDoor(door);
    door.session.LineNumber = 1;
    if (flags & 0x40) door.session.TickCodesEnabled = false;
    for (int round = 0; round < 16; ++round) {
      Activity(door, flags, pieces[kText]);
      CheckScreen(door);
    }
    for (;;) door.keys.ReadKey();
  } catch (const yoxi::DoorExit&) {
  } catch (const yoxi::RuntimeFailure&) {
    // A damaged LIMITS.RA stops the door with a run-time error, in order.
  }
  CheckScreen(door);
  try {
    yoxi::ShutdownDoor(door, nullptr);
  } catch (const yoxi::DoorExit&) {
  }
  return 0;
}
