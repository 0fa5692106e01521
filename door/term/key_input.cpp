#include "door/term/key_input.h"

#include "door/door.h"
#include "platform/pc_keys.h"
#include "platform/ticks.h"

namespace yoxi {

namespace {

std::string Extended(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

}  // namespace

bool KeyInput::KeyWaiting() {
  DoorSession& s = door_.session;
  if (!s.LibraryStarted) {
    return door_.platform.console != nullptr && door_.console().KeyWaiting();
  }
  door_.watch.TimeCheck();
  PollLocalKeyboard();
  PollCaller();
  const bool waiting = !LocalKeys.empty() || !RemoteKeys.empty();
  door_.watch.InactivityStep(waiting);
  return waiting;
}

void KeyInput::PollLocalKeyboard() {
  if (door_.platform.console == nullptr || LocalKeys.size() >= kQueueRoom) return;
  Console& console = door_.console();
  if (!console.KeyWaiting()) return;
  const int key = console.ReadKey();
  if (key < 0) return;
  if (key != 0) {
    LocalKeys += static_cast<char>(key);
    return;
  }
  // An extended key: the console hands its scan code right behind the 0.
  const int scan = console.ReadKey();
  if (scan < 0) return;
  if (door_.hotkeys.DispatchExtendedKey(static_cast<uint8_t>(scan))) {
    LocalKeys += Extended(static_cast<uint8_t>(scan));
  }
}

void KeyInput::PollCaller() {
  SerialPort& port = door_.port;
  if (door_.session.LocalOnly || RemoteKeys.size() >= kQueueRoom || !port.CharWaiting()) return;
  caller_keys_.Feed(std::string(1, static_cast<char>(port.ReceiveChar())), caller_ms_);

  // A byte that began a sequence (ESC, or the NUL of an extended key): its rest is taken
  // in the same pass. The wait is bounded in time and in bytes, so neither a caller who
  // drops the line halfway nor one who floods it holds the door.
  for (int taken = 1; caller_keys_.SettleTime() >= 0 && taken < kMaxSequenceBytes; ++taken) {
    if (!AwaitCallerByte()) break;
    caller_keys_.Feed(std::string(1, static_cast<char>(port.ReceiveChar())), caller_ms_);
  }
  if (caller_keys_.SettleTime() >= 0) caller_keys_.Settle(caller_keys_.SettleTime());
  for (int key = caller_keys_.ReadKey(); key >= 0; key = caller_keys_.ReadKey()) {
    RemoteKeys += static_cast<char>(key);
  }
}

bool KeyInput::AwaitCallerByte() {
  SerialPort& port = door_.port;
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
    door_.clock().Sleep(kEscapePauseMs);
    caller_ms_ += kEscapePauseMs;
  }
  return true;
}

uint8_t KeyInput::ReadLocalKey(uint8_t without_keyboard) {
  Console* console = door_.platform.console;
  if (console == nullptr || !console->HasKeyboard()) return without_keyboard;
  for (;;) {
    if (console->KeyWaiting()) {
      const int key = console->ReadKey();
      if (key >= 0) return static_cast<uint8_t>(key);
    }
    door_.PresentConsole();
    if (door_.platform.waiter != nullptr) {
      door_.platform.waiter->Wait(kTickMs);
    } else {
      door_.clock().Sleep(kTickMs);
    }
  }
}

uint8_t KeyInput::ReadKey() {
  // Before start-up only the sysop's keyboard is read; without one, Enter lets
  // whatever asked go on.
  if (!door_.session.LibraryStarted) return ReadLocalKey(13);
  // Each wait shows the sysop the screen as it is and hands the caller what was sent.
  while (!KeyWaiting()) door_.port.ReleaseTimeSlice();
  // The local keyboard comes first, but the two bytes of a caller's extended key are
  // never split by a key from the sysop.
  const bool remote = (remote_extended_pending_ && !RemoteKeys.empty()) || LocalKeys.empty();
  uint8_t key;
  if (remote) {
    remote_extended_pending_ = false;
    key = static_cast<uint8_t>(RemoteKeys.front());
    RemoteKeys.erase(0, 1);
    if (key == 0 && !RemoteKeys.empty()) remote_extended_pending_ = true;
    LastKeyLocal = false;
  } else {
    key = static_cast<uint8_t>(LocalKeys.front());
    LocalKeys.erase(0, 1);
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
  if (!door_.session.LibraryStarted) {
    door_.clock().Sleep(milliseconds);
    return;
  }
  const uint32_t wanted = TicksForMilliseconds(milliseconds);
  uint32_t last = door_.clock().Ticks();
  uint32_t passed = 0;
  while (passed < wanted) {
    KeyWaiting();
    door_.port.ReleaseTimeSlice();
    const uint32_t now = door_.clock().Ticks();
    passed += TicksBetween(last, now);
    last = now;
  }
}

void KeyInput::PutBack(uint8_t key, bool local) {
  std::string& queue = local ? LocalKeys : RemoteKeys;
  queue.insert(queue.begin(), static_cast<char>(key));
}

}  // namespace yoxi
