#include "platform/key_decoder.h"

#include <algorithm>
#include <array>

#include "platform/pc_keys.h"

namespace yoxi {
namespace {

constexpr uint8_t kEsc = 27;

// Modifier bits as xterm numbers them (its parameter is 1 + these bits).
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kMeta = 8;

// A cursor or editing key: its PC scan code alone, with Ctrl and with Alt held (the
// enhanced keyboard's codes). Shift leaves the code as it is.
struct NavigationKey {
  uint8_t plain;
  uint8_t ctrl;
  uint8_t alt;
};
constexpr NavigationKey kUp{scan::kUp, 141, 152};
constexpr NavigationKey kDown{scan::kDown, 145, 160};
constexpr NavigationKey kLeft{scan::kLeft, scan::kCtrlLeft, 155};
constexpr NavigationKey kRight{scan::kRight, scan::kCtrlRight, 157};
constexpr NavigationKey kHome{scan::kHome, 119, 151};
constexpr NavigationKey kEnd{scan::kEnd, 117, 159};
constexpr NavigationKey kPageUp{scan::kPageUp, 132, 153};
constexpr NavigationKey kPageDown{scan::kPageDown, 118, 161};
constexpr NavigationKey kInsert{scan::kInsert, 146, 162};
constexpr NavigationKey kDelete{scan::kDelete, 147, 163};

// Function key n (1-12) with the modifiers held: the PC's plain, Shift, Ctrl and Alt
// codes (F11 and F12 from the enhanced keyboard).
uint8_t FunctionScan(int n, int mods) {
  if (n <= 10) {
    if (mods & (kAlt | kMeta)) return static_cast<uint8_t>(scan::kAltF1 + n - 1);
    if (mods & kCtrl) return static_cast<uint8_t>(scan::kCtrlF1 + n - 1);
    if (mods & kShift) return static_cast<uint8_t>(scan::kShiftF1 + n - 1);
    return static_cast<uint8_t>(scan::kF1 + n - 1);
  }
  const int extra = n - 11;  // 0 for F11, 1 for F12
  if (mods & (kAlt | kMeta)) return static_cast<uint8_t>(scan::kAltF11 + extra);
  if (mods & kCtrl) return static_cast<uint8_t>(scan::kCtrlF11 + extra);
  if (mods & kShift) return static_cast<uint8_t>(scan::kShiftF11 + extra);
  return static_cast<uint8_t>(scan::kF11 + extra);
}

uint8_t NavigationScan(const NavigationKey& key, int mods) {
  if (mods & (kAlt | kMeta)) return key.alt;
  if (mods & kCtrl) return key.ctrl;
  return key.plain;
}

// The parameters of a control sequence: digits and ";" only (anything else, such as
// the private markers "?" or ">", is no key). Missing numbers are 0.
struct Parameters {
  bool valid = true;
  int count = 0;
  int value[2] = {0, 0};
};

Parameters ParseParameters(const std::string& text) {
  Parameters p;
  if (text.empty()) return p;
  p.count = 1;
  for (const char c : text) {
    if (c == ';') {
      ++p.count;
    } else if (c >= '0' && c <= '9') {
      // A number past any key's is held at 99999, so a long run of digits cannot overflow.
      if (p.count <= 2) {
        int& v = p.value[p.count - 1];
        v = std::min(v * 10 + (c - '0'), 99999);
      }
    } else {
      p.valid = false;
    }
  }
  return p;
}

// The modifier bits of an xterm modifier parameter (2 = Shift, 5 = Ctrl, ...).
int ModifierBits(int parameter) { return parameter > 1 ? parameter - 1 : 0; }

// The key a sequence names before its modifiers: a cursor or editing key, or function
// key n (1-12).
struct NamedKey {
  const NavigationKey* navigation = nullptr;
  int function = 0;
};

// The final bytes ESC [ and ESC O share: the arrows, Home, End and F1-F4, and rxvt's
// lower-case arrows, which hold a modifier of their own (lower_case_mods). False for
// any other final byte.
bool SharedFinal(uint8_t final_byte, int lower_case_mods, NamedKey& key, int& mods) {
  switch (final_byte) {
    // clang-format off
    case 'A': key.navigation = &kUp; return true;
    case 'B': key.navigation = &kDown; return true;
    case 'C': key.navigation = &kRight; return true;
    case 'D': key.navigation = &kLeft; return true;
    case 'H': key.navigation = &kHome; return true;
    case 'F': key.navigation = &kEnd; return true;
    case 'P': case 'Q': case 'R': case 'S': key.function = final_byte - 'P' + 1; return true;
    case 'a': key.navigation = &kUp; mods |= lower_case_mods; return true;
    case 'b': key.navigation = &kDown; mods |= lower_case_mods; return true;
    case 'c': key.navigation = &kRight; mods |= lower_case_mods; return true;
    case 'd': key.navigation = &kLeft; mods |= lower_case_mods; return true;
    default: return false;
      // clang-format on
  }
}

// The PC scan code of the key with the modifiers held.
uint8_t ScanCode(const NamedKey& key, int mods) {
  return key.navigation != nullptr ? NavigationScan(*key.navigation, mods)
                                   : FunctionScan(key.function, mods);
}

// A caller's key and the PC's extended key it stands for.
struct CallerKey {
  uint8_t received;
  uint8_t scan;
};
// His control keys.
constexpr CallerKey kCallerControlKeys[] = {
    {1, scan::kCtrlLeft},   // Ctrl-A
    {3, scan::kPageDown},   // Ctrl-C
    {6, scan::kCtrlRight},  // Ctrl-F
    {7, scan::kDelete},     // Ctrl-G
    {18, scan::kPageUp},    // Ctrl-R
    {22, scan::kInsert},    // Ctrl-V
    {127, scan::kDelete},   // DEL
};
// The same by the byte received (0 for a byte that is no control key of his): each byte
// he types is looked up, not compared with every entry.
constexpr std::array<uint8_t, 256> kCallerControlScans = [] {
  std::array<uint8_t, 256> scans{};
  for (const CallerKey& c : kCallerControlKeys) scans[c.received] = c.scan;
  return scans;
}();
// The final byte of his ESC [ sequence without parameters.
constexpr CallerKey kCallerCursorKeys[] = {
    {'A', scan::kUp},   {'B', scan::kDown}, {'C', scan::kRight},
    {'D', scan::kLeft}, {'H', scan::kHome}, {'K', scan::kEnd},
};
// The parameter of his ESC [ n ~ sequence.
constexpr CallerKey kCallerEditingKeys[] = {
    {1, scan::kHome},
    {2, scan::kInsert},
    {3, scan::kDelete},
    {4, scan::kEnd},
};

// The parameters of the longest sequence we know ("24;16") with room to spare.
constexpr size_t kMaxParameterBytes = 12;

}  // namespace

KeyDecoder::KeyDecoder(int escape_delay_ms, Table table, DelKey del_key)
    : table_(table), del_key_(del_key), delay_ms_(escape_delay_ms < 0 ? 0 : escape_delay_ms) {}

void KeyDecoder::AddSequence(std::string_view bytes, uint8_t scan) {
  if (bytes.size() >= 3 && bytes[0] == '\x1b') learned_[std::string(bytes)] = scan;
}

void KeyDecoder::Feed(std::string_view bytes, int64_t now_ms) {
  now_ = now_ms;
  // The keys already read give their room to the ones these bytes make.
  if (next_key_ > 0) {
    keys_.erase(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(next_key_));
    next_key_ = 0;
  }
  for (const char c : bytes) {
    if (state_ != State::kGround && now_ms - since_ >= delay_ms_) SettleNow();
    Step(static_cast<uint8_t>(c));
  }
}

void KeyDecoder::Settle(int64_t now_ms) {
  now_ = now_ms;
  if (state_ != State::kGround && now_ms - since_ >= delay_ms_) SettleNow();
}

int64_t KeyDecoder::SettleTime() const {
  return state_ == State::kGround ? -1 : since_ + delay_ms_;
}

int KeyDecoder::ReadKey() {
  if (!KeyWaiting()) return -1;
  const Key key = keys_[next_key_++];
  if (next_key_ == keys_.size()) {
    keys_.clear();
    next_key_ = 0;
  }
  // The scan code of an extended key keeps the Shift state its 0 set.
  if (key.byte == 0 || !extended_pending_) last_shift_ = key.shift;
  extended_pending_ = key.byte == 0;
  return key.byte;
}

void KeyDecoder::Plain(uint8_t byte) { keys_.push_back(Key{byte, false}); }

void KeyDecoder::Extended(uint8_t scan, bool shift) {
  keys_.push_back(Key{0, shift});
  keys_.push_back(Key{scan, shift});
}

void KeyDecoder::Begin(State state) {
  if (state_ == State::kGround) since_ = now_;
  state_ = state;
  sequence_.clear();
  raw_.clear();
  overlong_ = false;
}

// The escape delay has passed in the middle of a sequence.
void KeyDecoder::SettleNow() {
  if (table_ == Table::kCaller) {
    CallerCut();
    return;
  }
  switch (state_) {
    case State::kEscape:
      Plain(kEsc);
      break;
    case State::kSs3:
      // ESC O and nothing after it: Alt with a capital O.
      if (sequence_.empty()) Extended(scan::kAltO, true);
      break;
    case State::kUtf8: {
      std::string cut;
      utf8_.Cut(cut);
      for (const char c : cut) Plain(static_cast<uint8_t>(c));
      break;
    }
    case State::kCsi:
    case State::kLinuxFunction:
    case State::kNul:
    case State::kGround:
      break;  // a cut control sequence is dropped
  }
  state_ = State::kGround;
  sequence_.clear();
}

// The caller's sequence is cut short, by the delay or by a control byte: a lone ESC and
// what the caller typed after it are his keys; a sequence grown past any key's length is
// dropped, and so is a NUL with nothing behind it.
void KeyDecoder::CallerCut() {
  if (state_ != State::kNul && !overlong_) {
    for (const char c : raw_) Plain(static_cast<uint8_t>(c));
  }
  state_ = State::kGround;
  sequence_.clear();
}

void KeyDecoder::CallerGround(uint8_t byte) {
  switch (byte) {
    case kEsc:
      Begin(State::kEscape);
      raw_.push_back(static_cast<char>(kEsc));
      return;
    case 0:
      Begin(State::kNul);  // the terminal's own extended key: its scan code comes next
      return;
    case 127:
      if (del_key_ == DelKey::kBackspace) {
        Plain(8);
        return;
      }
      break;
    default:
      break;
  }
  if (const uint8_t scan = kCallerControlScans[byte]; scan != 0) {
    Extended(scan, false);
    return;
  }
  Plain(byte);
}

void KeyDecoder::Step(uint8_t byte) {
  if (state_ != State::kGround && state_ != State::kUtf8 && raw_.size() < 2 * kMaxParameterBytes) {
    raw_.push_back(static_cast<char>(byte));
  }
  switch (state_) {
    case State::kGround:
      if (table_ == Table::kCaller) {
        CallerGround(byte);
      } else if (byte == kEsc) {
        Begin(State::kEscape);
        raw_.push_back(static_cast<char>(kEsc));
      } else if (byte == 0) {
        Extended(scan::kCtrlAt, false);
      } else if (byte == 127) {
        Plain(8);  // the Backspace key
      } else if (byte >= 0x80) {
        Utf8(byte);
        if (utf8_.Pending()) Begin(State::kUtf8);
      } else {
        Plain(byte);
      }
      return;

    case State::kEscape:
      state_ = State::kGround;
      if (byte == '[') {
        state_ = State::kCsi;
      } else if (byte == 'O') {
        state_ = State::kSs3;
      } else if (table_ == Table::kCaller && byte != kEsc) {
        // A caller's ESC and a byte that starts no key sequence: both are his keys (a NUL
        // still starts his extended key).
        Plain(kEsc);
        if (byte == 0) {
          Step(byte);
        } else {
          Plain(byte);
        }
      } else if (byte >= 'a' && byte <= 'z') {
        Extended(scan::kLetters[byte - 'a'], false);
      } else if (byte >= 'A' && byte <= 'Z') {
        Extended(scan::kLetters[byte - 'A'], true);
      } else if (byte >= '1' && byte <= '9') {
        Extended(static_cast<uint8_t>(scan::kAlt1 + byte - '1'), false);
      } else if (byte == '0') {
        Extended(scan::kAlt0, false);
      } else if (byte == '-') {
        Extended(scan::kAltMinus, false);
      } else if (byte == '=') {
        Extended(scan::kAltEquals, false);
      } else if (byte == kEsc) {
        // The Escape key twice: the first is a key, the second may start a sequence.
        Plain(kEsc);
        Begin(State::kEscape);
        raw_.push_back(static_cast<char>(kEsc));
      } else {
        Plain(kEsc);
        Step(byte);
      }
      return;

    case State::kCsi:
      if (table_ == Table::kConsole && sequence_.empty() && !overlong_ && byte == '[') {
        state_ = State::kLinuxFunction;
      } else if (table_ == Table::kConsole && byte == '$' && !sequence_.empty()) {
        FinishCsi(byte);
      } else if (byte >= 0x20 && byte <= 0x3F) {
        if (sequence_.size() < kMaxParameterBytes && byte >= 0x30) {
          sequence_.push_back(static_cast<char>(byte));
        } else {
          overlong_ = true;  // intermediate bytes, or too long: no key of ours
        }
      } else if (byte >= 0x40 && byte <= 0x7E) {
        FinishCsi(byte);
      } else {
        // A control byte inside the sequence ends it; the byte is a key of its own.
        DropLastRaw(byte);
        SettleNow();
        state_ = State::kGround;
        Step(byte);
      }
      return;

    case State::kSs3:
      if (byte >= 0x30 && byte <= 0x3F) {
        if (sequence_.size() < kMaxParameterBytes) {
          sequence_.push_back(static_cast<char>(byte));
        } else {
          overlong_ = true;
        }
      } else if (byte >= 0x40 && byte <= 0x7E) {
        FinishSs3(byte);
      } else {
        DropLastRaw(byte);
        SettleNow();  // ESC O alone is Alt-Shift-O; with parameters it is dropped
        Step(byte);
      }
      return;

    case State::kNul:
      state_ = State::kGround;
      Extended(byte, false);
      return;

    case State::kLinuxFunction:
      state_ = State::kGround;
      if (byte >= 'A' && byte <= 'E') {
        Extended(FunctionScan(byte - 'A' + 1, 0), false);
      } else if (byte < 0x20 || byte >= 0x7F) {
        Step(byte);  // a control byte ends the sequence and is a key of its own
      } else {
        Unknown();
      }
      return;

    case State::kUtf8:
      if ((byte & 0xC0) == 0x80) {
        Utf8(byte);
        if (!utf8_.Pending()) state_ = State::kGround;
      } else {
        SettleNow();  // the character is cut short; the byte is a key of its own
        Step(byte);
      }
      return;
  }
}

// A whole control sequence that none of the common forms knows: the terminal's own
// sequence for a key, or dropped.
void KeyDecoder::Unknown() {
  const auto it = learned_.find(raw_);
  if (it != learned_.end()) Extended(it->second, false);
}

void KeyDecoder::FinishCsi(uint8_t final_byte) {
  state_ = State::kGround;
  if (!DecodeCsi(final_byte)) Unknown();
  sequence_.clear();
  overlong_ = false;
}

void KeyDecoder::FinishSs3(uint8_t final_byte) {
  state_ = State::kGround;
  if (!DecodeSs3(final_byte)) Unknown();
  sequence_.clear();
  overlong_ = false;
}

// ESC [ parameters final: queues the key and tells whether it was one.
bool KeyDecoder::DecodeCsi(uint8_t final_byte) {
  const Parameters p = ParseParameters(sequence_);
  if (overlong_ || !p.valid) return false;
  if (table_ == Table::kCaller) return CallerCsi(final_byte, p.value[0], p.count);

  int mods = p.count >= 2 ? ModifierBits(p.value[1]) : 0;
  NamedKey key;
  switch (final_byte) {
    case 'Z':
      Extended(scan::kShiftTab, true);
      return true;
    case '~':
    case '$':
    case '^':
    case '@':
      if (final_byte == '$') mods |= kShift;
      if (final_byte == '^') mods |= kCtrl;
      if (final_byte == '@') mods |= kCtrl | kShift;
      switch (p.count >= 1 ? p.value[0] : 0) {
        // clang-format off
        case 1: case 7: key.navigation = &kHome; break;
        case 2: key.navigation = &kInsert; break;
        case 3: key.navigation = &kDelete; break;
        case 4: case 8: key.navigation = &kEnd; break;
        case 5: key.navigation = &kPageUp; break;
        case 6: key.navigation = &kPageDown; break;
        case 11: case 12: case 13: case 14: case 15: key.function = p.value[0] - 10; break;
        case 17: case 18: case 19: case 20: case 21: key.function = p.value[0] - 11; break;
        case 23: case 24: key.function = p.value[0] - 12; break;
        default: return false;  // no key of the PC
          // clang-format on
      }
      break;
    default:
      // The arrows, Home, End, F1-F4 (rxvt: Shift with the lower-case arrows); focus
      // reports, keypad centre and the like are no key.
      if (!SharedFinal(final_byte, kShift, key, mods)) return false;
      break;
  }
  Extended(ScanCode(key, mods), (mods & kShift) != 0);
  return true;
}

// A caller's ESC [ sequence, with count parameters of which first is the first: the
// cursor keys as ANSI terminals send them, and Home, Ins, Del and End in the VT220 form
// (ESC [ 1 ~ ...). False for any other.
bool KeyDecoder::CallerCsi(uint8_t final_byte, int first, int count) {
  if (count == 0) {
    for (const CallerKey& c : kCallerCursorKeys) {
      if (final_byte == c.received) {
        Extended(c.scan, false);
        return true;
      }
    }
    return false;
  }
  if (final_byte != '~' || count != 1) return false;
  for (const CallerKey& c : kCallerEditingKeys) {
    if (first == c.received) {
      Extended(c.scan, false);
      return true;
    }
  }
  return false;
}

// ESC O parameters final: queues the key and tells whether it was one.
bool KeyDecoder::DecodeSs3(uint8_t final_byte) {
  const Parameters p = ParseParameters(sequence_);
  if (overlong_ || !p.valid) return false;
  if (table_ == Table::kCaller) {
    // Only the cursor keys, as the terminal sends them in application mode.
    if (p.count != 0 || final_byte < 'A' || final_byte > 'D') return false;
    return CallerCsi(final_byte, 0, 0);
  }
  // Old xterms put the modifier alone (ESC O 2 P), newer ones after "1;".
  int mods = ModifierBits(p.count >= 2 ? p.value[1] : p.value[0]);

  // The numeric keypad in application mode gives its characters.
  if (final_byte == 'M') {
    Plain(13);
    return true;
  }
  if (final_byte >= 'j' && final_byte <= 'y') {
    Plain(static_cast<uint8_t>("*+,-./0123456789"[final_byte - 'j']));
    return true;
  }
  // The arrows, Home, End, F1-F4 (rxvt: Ctrl with the lower-case arrows).
  NamedKey key;
  if (!SharedFinal(final_byte, kCtrl, key, mods)) return false;
  Extended(ScanCode(key, mods), (mods & kShift) != 0);
  return true;
}

void KeyDecoder::DropLastRaw(uint8_t byte) {
  if (!raw_.empty() && static_cast<uint8_t>(raw_.back()) == byte) raw_.pop_back();
}

void KeyDecoder::Utf8(uint8_t byte) {
  std::string out;
  utf8_.Feed(byte, out);
  for (const char c : out) Plain(static_cast<uint8_t>(c));
}

}  // namespace yoxi
