// The sysop's keys: bytes read from the console terminal become PC key codes.
//
// An ordinary key is one byte; an extended key is byte 0 followed by the PC scan code,
// as the PC keyboard gave them. Decoded here:
//   - Alt-letter and Alt-digit, which terminals send as ESC and the character (ESC and a
//     capital letter: the same Alt key with Shift held);
//   - the function, cursor and editing keys in the forms xterm, VT220, rxvt, screen,
//     tmux and the Linux console send (ECMA-48 control sequences, ESC [ ... final and
//     ESC O final), with the xterm modifier parameter (ESC [ 1;5D is Ctrl-Left) and the
//     rxvt modifier finals ($ Shift, ^ Ctrl, @ both) mapped to the PC's shifted codes;
//   - UTF-8 typed on the terminal, which becomes the code page 437 byte ("?" when the
//     code page has no such character, and for what is no UTF-8: platform/utf8.h);
//   - the sequences the terminal database gives for the terminal's keys (AddSequence),
//     for a control sequence that none of the forms above knows;
//   - the Backspace key (DEL, byte 127) as the PC's backspace (8), and Ctrl-@ (byte 0,
//     which would read as the start of an extended key) as 0, 3 like the PC.
// Where we differ from ECMA-48: "$" right after the parameters ends the sequence (rxvt's
// Shift final) instead of being an intermediate byte.
//
// A pure state machine: it keeps its state between writes and never reads the clock.
// The time of each read is passed in; a lone ESC is the Escape key once the escape delay
// has passed without another byte. A sequence it does not know is dropped whole; a cut
// sequence is dropped after the delay, so nothing ever hangs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/utf8.h"

namespace yoxi {

// How long after an ESC the next byte still belongs to it, in milliseconds.
constexpr int kDefaultEscapeDelayMs = 25;

class KeyDecoder {
 public:
  // Whose keys are read. The sysop's terminal has the table above. A caller's terminal
  // has its own, short one, as BBS callers' terminals send keys:
  //   - ESC [ A-D the arrows, ESC [ H Home, ESC [ K End, ESC [ 1 ~ Home, ESC [ 2 ~ Ins,
  //     ESC [ 3 ~ Del, ESC [ 4 ~ End, ESC O A-D the arrows in application mode;
  //   - Ctrl-A Ctrl-Left, Ctrl-C PgDn, Ctrl-F Ctrl-Right, Ctrl-G and DEL Del, Ctrl-R
  //     PgUp, Ctrl-V Ins; NUL and the byte after it the terminal's own extended key (a
  //     NUL with nothing behind it within the delay is dropped);
  //   - any other whole ESC [ or ESC O sequence (Shift-Tab, F-keys, PgUp...) is dropped,
  //     so that it cannot reach a field as an ESC that ends it;
  //   - a lone ESC, ESC and a byte that starts no sequence, and a sequence cut short by
  //     the delay or a control byte are the bytes the caller typed;
  //   - no UTF-8 (the caller's link has decoded it already) and no Alt keys.
  enum class Table { kConsole, kCaller };
  // What a caller's DEL (127) is: the Del key, as on the BBS terminals the caller table is
  // made for (their Delete key sends 127, Backspace 8), or Backspace (8), as Linux telnet
  // and SSH clients and PuTTY send it (their Delete key sends ESC [ 3 ~, Del either way).
  // The sysop's terminal always has DEL as Backspace.
  enum class DelKey { kDelete, kBackspace };

  explicit KeyDecoder(int escape_delay_ms = kDefaultEscapeDelayMs, Table table = Table::kConsole,
                      DelKey del_key = DelKey::kDelete);

  // Bytes read from the terminal at now_ms. A sequence left unfinished for longer than
  // the escape delay is settled first: these bytes came too late to belong to it.
  void Feed(std::string_view bytes, int64_t now_ms);
  // No more bytes have come by now_ms: an unfinished sequence older than the escape
  // delay is settled (a lone ESC becomes the Escape key, a cut sequence is dropped).
  void Settle(int64_t now_ms);
  // When Settle will have something to settle, or -1 when nothing is unfinished.
  int64_t SettleTime() const;

  // Whether a caller's NUL waits for the scan code of his extended key.
  bool AwaitsScanCode() const { return state_ == State::kNul; }

  bool KeyWaiting() const { return next_key_ < keys_.size(); }
  // The next key byte, or -1.
  int ReadKey();
  // Whether Shift was held for the last key taken by ReadKey (for an extended key, from
  // its 0 on).
  bool ShiftHeld() const { return last_shift_; }

  int escape_delay_ms() const { return delay_ms_; }

  // Teaches the decoder the terminal's own sequence for an extended key (from the
  // terminal database). Used only for a whole ESC [ ... or ESC O ... sequence that is
  // no key of the common forms.
  void AddSequence(std::string_view bytes, uint8_t scan);

 private:
  enum class State { kGround, kEscape, kCsi, kSs3, kLinuxFunction, kUtf8, kNul };
  struct Key {
    uint8_t byte;
    bool shift;
  };

  void Step(uint8_t byte);
  void Plain(uint8_t byte);
  void Extended(uint8_t scan, bool shift);
  void Begin(State state);
  void SettleNow();
  void FinishCsi(uint8_t final_byte);
  void FinishSs3(uint8_t final_byte);
  bool DecodeCsi(uint8_t final_byte);
  bool DecodeSs3(uint8_t final_byte);
  void Unknown();
  void CallerGround(uint8_t byte);
  bool CallerCsi(uint8_t final_byte, int first, int count);
  void CallerCut();
  // A control byte that ended a sequence is no part of the cut sequence's bytes.
  void DropLastRaw(uint8_t byte);
  void Utf8(uint8_t byte);

  Table table_;
  DelKey del_key_;
  int delay_ms_;
  State state_ = State::kGround;
  std::string sequence_;  // parameter bytes of a control sequence
  std::string raw_;       // every byte of the control sequence, from its ESC on
  std::map<std::string, uint8_t, std::less<>> learned_;
  bool overlong_ = false;  // the sequence grew past any key's length: drop it at its end
  Utf8Decoder utf8_;
  int64_t since_ = 0;  // when the unfinished sequence began
  int64_t now_ = 0;
  // The keys decoded, read from next_key_ on; the room is used again once all are read.
  std::vector<Key> keys_;
  size_t next_key_ = 0;
  bool last_shift_ = false;
  bool extended_pending_ = false;  // the last byte taken was the 0 of an extended key
};

}  // namespace yoxi
