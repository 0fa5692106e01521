// What the sysop's and the caller's keys cost the door once it runs: keys typed into the
// split-screen chat (ANSI and AVATAR callers), keys into the line editor, and the
// caller's screen drawn again from a full local screen (the page prompt's Refresh and the
// end of every chat). In-process door on the fakes (nothing read from disk), the status
// line on; keys per second and repaints per second.
#include <benchmark/benchmark.h>

#include <string>

#include "door/door.h"
#include "tests/support/fake_door.h"

namespace {

using namespace yoxi;
using testing::CallerTerminal;

// Two hundred keys as a sysop types in a chat: words, blanks, a line end now and then,
// a backspace, the lines long enough to wrap and scroll the pane.
std::string ChatKeys() {
  std::string keys;
  const std::string words[] = {"hello ", "how ", "are ", "you ", "today", "? ", "fine-", "ok "};
  for (int n = 0; keys.size() < 200; ++n) {
    keys += words[n % 8];
    if (n % 11 == 10) keys += '\r';
    if (n % 7 == 6) keys += '\b';
  }
  return keys;
}

void SplitScreenChatKeys(benchmark::State& state) {
  testing::FakeHost host;
  const auto terminal = state.range(0) == 0 ? CallerTerminal::kAnsi : CallerTerminal::kAvatar;
  testing::OutputDoor made = testing::MakeOutputDoor(host.platform(), terminal, true);
  Door& door = *made.door;
  const std::string keys = ChatKeys();
  for (auto _ : state) {
    // The sysop's keys, then his Esc: the chat takes them all, then gives the screen back.
    host.console.Press(keys + "\x1b");
    door.chat.StartChat();
    made.link->TakeSent();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
  state.SetLabel(state.range(0) == 0 ? "ANSI, keys/s" : "AVATAR, keys/s");
}
BENCHMARK(SplitScreenChatKeys)->Arg(0)->Arg(1);

void LineEditorKeys(benchmark::State& state) {
  testing::FakeHost host;
  testing::OutputDoor made = testing::MakeOutputDoor(host.platform(), CallerTerminal::kAnsi, true);
  Door& door = *made.door;
  CharSet enter;
  enter.set(13);
  const std::string keys = std::string(30, 'x') + "\b\b\b" + std::string(10, 'y') + "\r";
  for (auto _ : state) {
    host.console.Press(keys);
    door.output.Write("\r\nName: ");
    std::string text;
    door.editor.EditLine(text, 50, CharRange(32, 255), enter, '.');
    benchmark::DoNotOptimize(text);
    made.link->TakeSent();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
  state.SetLabel("keys/s");
}
BENCHMARK(LineEditorKeys);

void RepaintFullScreen(benchmark::State& state) {
  testing::FakeHost host;
  testing::OutputDoor made = testing::MakeOutputDoor(host.platform(), CallerTerminal::kAnsi, true);
  Door& door = *made.door;
  // A screen of a report: coloured names, blank gaps, lines of rule characters.
  for (int row = 0; row < 22; ++row) {
    door.output.Write("`a14:" + std::to_string(row) + " `a11:John Caller" +
                      "          `a10:Somewhere, Some Land   `a7:\xc4\xc4\xc4\xc4\xc4\xc4" +
                      "\xc4\xc4 `a15:12:34\r\n");
  }
  made.link->TakeSent();
  for (auto _ : state) {
    door.output.RepaintRemote();
    made.link->TakeSent();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("repaints/s");
}
BENCHMARK(RepaintFullScreen);

}  // namespace

BENCHMARK_MAIN();
