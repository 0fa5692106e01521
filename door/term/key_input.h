// Key input: the sysop's keyboard and the caller's terminal merged into one stream of PC
// key codes (an ordinary byte, or 0 and a scan code). This unit decodes and queues; the
// door's idle step, installed as idle, decides what the sysop's extended keys do and runs
// the time watch. Every wait and delay here runs that step.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "door/term/door_idle.h"
#include "platform/key_decoder.h"

namespace yoxi {

class SerialPort;
struct Platform;
struct TerminalMode;

// A queue of key bytes, taken from the front: a ring, so that taking a key moves none of
// the keys behind it (a caller's queue typed full holds some 250).
class KeyQueue {
 public:
  // The most bytes it can hold; a byte added to a full queue is dropped.
  static constexpr size_t kCapacity = 256;

  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }
  // The first key (the queue holds one).
  uint8_t front() const { return bytes_[head_]; }
  // Takes the first key (the queue holds one).
  uint8_t Take() {
    const uint8_t key = bytes_[head_];
    head_ = static_cast<uint8_t>(head_ + 1);
    --count_;
    return key;
  }
  void PushBack(uint8_t key) {
    if (count_ == kCapacity) return;
    bytes_[static_cast<uint8_t>(head_ + count_)] = key;
    ++count_;
  }
  void PushFront(uint8_t key) {
    if (count_ == kCapacity) return;
    head_ = static_cast<uint8_t>(head_ - 1);
    bytes_[head_] = key;
    ++count_;
  }
  void clear() { count_ = 0; }
  // The keys in order.
  std::string str() const;

 private:
  std::array<uint8_t, kCapacity> bytes_{};
  uint8_t head_ = 0;  // the ring's index wraps with the byte
  uint16_t count_ = 0;
};

class KeyInput {
 public:
  KeyInput(const TerminalMode& mode, const Platform& platform, SerialPort& port, DoorIdle& idle);

  // Keys are added to a queue only while it holds fewer bytes than this; keys arriving
  // meanwhile stay with the keyboard or the link.
  static constexpr size_t kQueueRoom = 250;
  // What a queue holds at the most.
  static constexpr size_t kQueueLimit = 255;
  // How long the door waits for the rest of a caller's key sequence (about 100 ms, so a
  // lone ESC is his Escape key soon), and how far apart it looks.
  static constexpr int kEscapePauseMs = 10;
  static constexpr int kEscapeDelayMs = 10 * kEscapePauseMs;
  // The most bytes one sequence may take in one pass (a key of ours takes at most 4).
  static constexpr int kMaxSequenceBytes = 16;
  // How often the door polls for the scan code after a NUL from the caller.
  static constexpr int kNulPolls = 255;

  KeyQueue LocalKeys;  // at most 255 bytes; keys are added while it holds < 250
  KeyQueue RemoteKeys;
  bool LastKeyLocal = false;

  // Runs the door's idle step; true when either queue holds a key.
  bool KeyWaiting() { return idle_.IdleStep(); }
  // Waits for a key and takes it.
  uint8_t ReadKey();
  // Reads keys until one is in allowed (an extended key counts as byte 0).
  uint8_t WaitForKeyIn(std::string_view allowed);
  void FlushKeys();
  // Waits that long while running the idle step.
  void IdleDelay(int milliseconds);
  // Puts a key back at the front of the queue it came from (a stop key).
  void PutBack(uint8_t key, bool local);
  // The sysop's keyboard alone, read directly and waited for as long as needed, the
  // caller and the time watch not served (an extended key gives 0, then its scan
  // code). Without a keyboard (--console=none) a wait would hold the door for ever:
  // the key is then without_keyboard.
  uint8_t ReadLocalKey(uint8_t without_keyboard);

  // The idle step's polls, one key each. The sysop's keyboard: an ordinary key is
  // queued; an extended key is not, its scan code is handed back for the idle step to
  // dispatch (it queues it with QueueLocalExtended when it is an ordinary key).
  std::optional<uint8_t> PollLocalKeyboard();
  void QueueLocalExtended(uint8_t scan);
  // The caller: one received byte with its sequence, decoded into RemoteKeys.
  void PollCaller();
  bool Queued() const { return !LocalKeys.empty() || !RemoteKeys.empty(); }

  // Whether the scan code of a caller's extended key is still to be taken.
  bool RemoteExtendedPending() const { return remote_extended_pending_; }

 private:
  // Moves the keys the caller's decoder has ready into RemoteKeys, as far as it has room.
  void TakeDecodedKeys();
  // Whether the next byte of the caller's unfinished sequence comes within its wait.
  bool AwaitCallerByte();
  // Sleeps up to milliseconds, or not at all while the caller's line holds bytes the
  // next step takes (the link reads ahead of what a poll of its descriptor sees).
  void Sleep(int milliseconds);

  const TerminalMode& mode_;
  const Platform& platform_;
  SerialPort& port_;
  DoorIdle& idle_;
  // The caller's keys, decoded with his terminal's table; the time it is given counts
  // the door's waits for the rest of a sequence.
  KeyDecoder caller_keys_;
  int64_t caller_ms_ = 0;
  bool remote_extended_pending_ = false;
};

}  // namespace yoxi
