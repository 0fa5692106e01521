#include "door/term/key_input.h"

#include <algorithm>

#include "door/term/door_idle.h"
#include "door/term/serial_port.h"
#include "door/term/terminal_mode.h"
#include "platform/pc_keys.h"
#include "platform/platform.h"
#include "platform/ticks.h"

namespace yoxi {

std::string KeyQueue::str() const {
  std::string keys;
  keys.reserve(count_);
  for (size_t i = 0; i < count_; ++i) {
    keys += static_cast<char>(bytes_[static_cast<uint8_t>(head_ + i)]);
  }
  return keys;
}

KeyInput::KeyInput(const TerminalMode& mode, const Platform& platform, SerialPort& port,
                   DoorIdle& idle)
    : mode_(mode),
      platform_(platform),
      port_(port),
      idle_(idle),
      caller_keys_(kEscapeDelayMs, KeyDecoder::Table::kCaller, platform.caller_del_key) {}

std::optional<uint8_t> KeyInput::PollLocalKeyboard() {
  Console* console = platform_.console;
  if (console == nullptr || LocalKeys.size() >= kQueueRoom) return std::nullopt;
  if (!console->KeyWaiting()) return std::nullopt;
  const int key = console->ReadKey();
  if (key < 0) return std::nullopt;
  if (key != 0) {
    LocalKeys.PushBack(static_cast<uint8_t>(key));
    return std::nullopt;
  }
  // An extended key: the console hands its scan code right behind the 0.
  const int scan = console->ReadKey();
  if (scan < 0) return std::nullopt;
  return static_cast<uint8_t>(scan);
}

void KeyInput::QueueLocalExtended(uint8_t scan) {
  LocalKeys.PushBack(0);
  LocalKeys.PushBack(scan);
}

void KeyInput::PollCaller() {
  SerialPort& port = port_;
  if (mode_.LocalOnly) return;
  if (caller_keys_.KeyWaiting()) TakeDecodedKeys();
  if (caller_keys_.KeyWaiting() || RemoteKeys.size() >= kQueueRoom || !port.CharWaiting()) return;
  char byte = static_cast<char>(port.ReceiveChar());
  caller_keys_.Feed(std::string_view(&byte, 1), caller_ms_);

  // A byte that began a sequence (ESC, or the NUL of an extended key): its rest is taken
  // in the same pass. The wait is bounded in time and in bytes, so neither a caller who
  // drops the line halfway nor one who floods it holds the door.
  for (int taken = 1; caller_keys_.SettleTime() >= 0 && taken < kMaxSequenceBytes; ++taken) {
    if (!AwaitCallerByte()) break;
    byte = static_cast<char>(port.ReceiveChar());
    caller_keys_.Feed(std::string_view(&byte, 1), caller_ms_);
  }
  if (caller_keys_.SettleTime() >= 0) caller_keys_.Settle(caller_keys_.SettleTime());
  TakeDecodedKeys();
}

void KeyInput::TakeDecodedKeys() {
  // A cut sequence gives its bytes back as keys, up to kMaxSequenceBytes of them at once:
  // what finds no room in the queue waits in the decoder for the next pass. An extended
  // key's 0 and scan code go in together.
  while (caller_keys_.KeyWaiting() && RemoteKeys.size() + 2 <= kQueueLimit) {
    const int key = caller_keys_.ReadKey();
    RemoteKeys.PushBack(static_cast<uint8_t>(key));
    if (key == 0 && caller_keys_.KeyWaiting())
      RemoteKeys.PushBack(static_cast<uint8_t>(caller_keys_.ReadKey()));
  }
}

bool KeyInput::AwaitCallerByte() {
  SerialPort& port = port_;
  if (caller_keys_.AwaitsScanCode()) {
    // The scan code of the terminal's extended key comes right behind its NUL: it is
    // polled for, not waited for.
    for (int poll = 0; poll < kNulPolls; ++poll) {
      if (port.CharWaiting()) return true;
    }
    return false;
  }
  while (!port.CharWaiting()) {
    if (caller_ms_ >= caller_keys_.SettleTime()) return false;
    platform_.clock->Sleep(kEscapePauseMs);
    caller_ms_ += kEscapePauseMs;
  }
  return true;
}

void KeyInput::Sleep(int milliseconds) {
  // Bytes the link has read ahead and keys the console has taken from its terminal are
  // not seen by the wait's poll: with room for them the door does not sleep (the step
  // takes one key a pass; a sysop's hotkey is not queued at all). What the kernel holds
  // the poll sees itself.
  const bool bytes_to_take =
      !mode_.LocalOnly && RemoteKeys.size() < kQueueRoom && port_.CharsReadAhead();
  Console* const console = platform_.console;
  const bool keys_to_take =
      console != nullptr && LocalKeys.size() < kQueueRoom && console->HoldsKeys();
  port_.ReleaseTimeSlice(bytes_to_take || keys_to_take ? 0 : milliseconds);
}

uint8_t KeyInput::ReadLocalKey(uint8_t without_keyboard) {
  Console* console = platform_.console;
  if (console == nullptr || !console->HasKeyboard()) return without_keyboard;
  for (;;) {
    if (console->KeyWaiting()) {
      const int key = console->ReadKey();
      if (key >= 0) return static_cast<uint8_t>(key);
    }
    idle_.PresentConsole();
    if (platform_.waiter != nullptr) {
      platform_.waiter->Wait(kTickMs);
    } else {
      platform_.clock->Sleep(kTickMs);
    }
  }
}

uint8_t KeyInput::ReadKey() {
  // Before start-up only the sysop's keyboard is read; without one, Enter lets
  // whatever asked go on.
  if (!mode_.LibraryStarted) return ReadLocalKey(13);
  // Each wait shows the sysop the screen as it is and hands the caller what was sent,
  // then sleeps until a key comes or the idle step has something to do.
  while (!KeyWaiting()) {
    idle_.PresentConsole();
    Sleep(idle_.MillisecondsUntilDue());
  }
  // The local keyboard comes first, but the two bytes of a caller's extended key are
  // never split by a key from the sysop.
  const bool remote = (remote_extended_pending_ && !RemoteKeys.empty()) || LocalKeys.empty();
  uint8_t key;
  if (remote) {
    remote_extended_pending_ = false;
    key = RemoteKeys.Take();
    if (key == 0 && !RemoteKeys.empty()) remote_extended_pending_ = true;
    LastKeyLocal = false;
  } else {
    key = LocalKeys.Take();
    LastKeyLocal = true;
  }
  return key;
}

uint8_t KeyInput::WaitForKeyIn(std::string_view allowed) {
  for (;;) {
    const uint8_t key = ReadKey();
    if (key == 0) ReadKey();  // the scan code of an extended key: it counts as 0
    if (allowed.find(static_cast<char>(key)) != std::string_view::npos) return key;
  }
}

void KeyInput::FlushKeys() {
  while (KeyWaiting()) ReadKey();
}

void KeyInput::IdleDelay(int milliseconds) {
  if (milliseconds <= 0) return;
  Clock& clock = *platform_.clock;
  if (!mode_.LibraryStarted) {
    clock.Sleep(milliseconds);
    return;
  }
  const uint32_t wanted = TicksForMilliseconds(milliseconds);
  uint32_t last = clock.Ticks();
  uint32_t passed = 0;
  while (passed < wanted) {
    KeyWaiting();
    idle_.PresentConsole();
    // Sleeps the rest of the delay, or until the idle step is due or a key comes.
    const int rest = static_cast<int>(wanted - passed) * kTickMs;
    Sleep(std::min(rest, idle_.MillisecondsUntilDue()));
    const uint32_t now = clock.Ticks();
    passed += TicksBetween(last, now);
    last = now;
  }
}

void KeyInput::PutBack(uint8_t key, bool local) { (local ? LocalKeys : RemoteKeys).PushFront(key); }

}  // namespace yoxi
