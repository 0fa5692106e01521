// The door text device. A write is handed on in pieces of at most 128 characters; for
// each character the stop keys are tested, then the AVATAR step, the tick-code and
// display-code expander, the caller's link and the ANSI step on the local screen.
// A run of characters that none of the steps before the link holds or changes (no code
// open in them, no stop keys) takes a short way: one send for the run, and the ANSI step
// draws it in runs between its escape sequences.
#include "door/term/door_output.h"

#include <array>
#include <cstring>

#include "door/term/ansi_step.h"
#include "door/term/avatar_step.h"
#include "door/term/avatar_terminal.h"
#include "door/term/display_codes.h"
#include "door/term/tick_codes.h"
#include "platform/avatar_codes.h"

namespace yoxi {

namespace {

constexpr size_t kMaxLine = 126;

// Whether the AVATAR step, the tick codes (on or off) and the display codes pass the
// character on as it is, with none of them holding a code open (a table: one look per
// character of a run).
using PassTable = std::array<bool, 256>;
constexpr PassTable PassesEveryStep(bool tick_codes) {
  PassTable passes{};
  for (int ch = 0; ch < 256; ++ch) {
    const auto c = static_cast<uint8_t>(ch);
    passes[ch] = !StartsAvatarCode(c) && !(c == '`' && tick_codes) && !DisplayCodes::Acts(c);
  }
  return passes;
}
constexpr PassTable kPassesWithTicks = PassesEveryStep(true);
constexpr PassTable kPassesWithoutTicks = PassesEveryStep(false);

// The expander of one character: a display code being collected takes it first, then
// the tick codes, then the single control bytes.
void Expand(DisplayCodes& display, TickCodes& ticks, uint8_t ch, std::string& out) {
  if (display.Pending()) {
    display.ExpandPending(ch, out);
  } else if (ticks.Takes(ch)) {
    ticks.Expand(ch, out);
  } else {
    display.ExpandControl(ch, out);
  }
}

}  // namespace

struct DoorOutput::State {
  explicit State(const DeviceContext& door)
      : avatar(door.screen, door.control),
        ansi(door.screen, door.control),
        ticks(door.control, door.session) {}
  AvatarInterpreter avatar;
  AnsiInterpreter ansi;
  TickCodes ticks;
  std::string sent;  // what SendAndDraw sends an AVATAR caller for a text with line ends
};

DoorOutput::DoorOutput(const DeviceContext& door) : door_(door), state_(new State(door)) {}

DoorOutput::~DoorOutput() { delete state_; }

void DoorOutput::Write(std::string_view text) {
  DoorSession& s = door_.session;
  if (!s.DeviceInstalled) {
    // Start-up messages: the local screen only, and kept for standard error.
    WriteLocal(text);
    if (!s.ShutdownDone) s.StartupMessages += text;
    return;
  }
  WritePieces(text, AvatarSource::kText);
}

void DoorOutput::WritePieces(std::string_view text, AvatarSource source) {
  do {
    const std::string_view piece = text.substr(0, kPieceSize);
    text.remove_prefix(piece.size());
    WritePiece(piece, source);
  } while (!text.empty());
}

void DoorOutput::WritePiece(std::string_view piece, AvatarSource source) {
  DeviceWrite(piece, source);
  door_.port.Flush();
  door_.PresentConsole();
  if (door_.session.LibraryStarted) door_.IdleStep();
}

void DoorOutput::WritePattern(std::string_view pattern, size_t repeats) {
  // The pieces the whole repeated text would be cut into, each put together from the
  // pattern where it stands.
  size_t left = pattern.size() * repeats;
  size_t at = 0;  // where in the pattern the next byte is
  std::array<char, kPieceSize> piece;
  do {
    const size_t size = left < kPieceSize ? left : kPieceSize;
    if (pattern.size() >= 16) {
      for (size_t n = 0; n < size;) {
        const size_t part = size - n < pattern.size() - at ? size - n : pattern.size() - at;
        std::copy_n(pattern.data() + at, part, piece.data() + n);
        n += part;
        at = at + part == pattern.size() ? 0 : at + part;
      }
    } else {
      // A short pattern byte by byte rather than a copy of a few bytes at a time.
      for (size_t n = 0; n < size; ++n) {
        piece[n] = pattern[at];
        at = at + 1 == pattern.size() ? 0 : at + 1;
      }
    }
    left -= size;
    WritePiece(std::string_view(piece.data(), size), AvatarSource::kPattern);
  } while (left > 0);
}

void DoorOutput::WriteLine(std::string_view text) {
  // A line that fits in a piece is put together with its line end on the stack (a line
  // of a list or of a node message, written once a line), a longer one in a string.
  if (text.size() + 2 <= kPieceSize) {
    std::array<char, kPieceSize> line;
    std::copy_n(text.begin(), text.size(), line.begin());
    line[text.size()] = '\r';
    line[text.size() + 1] = '\n';
    Write(std::string_view(line.data(), text.size() + 2));
    return;
  }
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text);
  line += "\r\n";
  Write(line);
}

void DoorOutput::PutLocal(std::string_view text) {
  for (const char ch : text) {
    door_.screen.Put(static_cast<uint8_t>(ch), door_.control.CurrentAttr);
  }
}

void DoorOutput::WriteLocal(std::string_view text) {
  PutLocal(text);
  door_.PresentConsole();
}

void DoorOutput::WriteLocalLine(std::string_view text) {
  // The text where it stands, then the line end: no copy of it.
  PutLocal(text);
  PutLocal("\r\n");
  door_.PresentConsole();
}

std::string DoorOutput::ExpandChar(uint8_t ch) {
  std::string out;
  ExpandChar(ch, out);
  return out;
}

void DoorOutput::ExpandChar(uint8_t ch, std::string& out) {
  Expand(door_.display, state_->ticks, ch, out);
}

void DoorOutput::DeviceWrite(std::string_view text, AvatarSource source) {
  // The piece is copied first: whatever is written while it is processed (a hotkey's
  // screen, a pattern repeat, a display code) starts a piece of its own.
  std::array<char, kPieceSize> copy;
  const size_t size = std::min(text.size(), copy.size());
  std::copy_n(text.begin(), size, copy.begin());
  const std::string_view piece(copy.data(), size);

  // A piece that goes on with an escape sequence left open does not start a line: a
  // centring move sent now would end the caller's sequence and leave ours open.
  if (StartsWithCentring(piece) && !state_->ansi.InEscape()) {
    const auto pair_text = [this](uint8_t lead, uint8_t letter) {
      return door_.display.PairText(lead, letter);
    };
    door_.control.MoveCursor(CentredColumn(piece, pair_text), door_.control.WhereY());
  }

  State& st = *state_;
  const PassTable& passes = door_.session.TickCodesEnabled ? kPassesWithTicks : kPassesWithoutTicks;
  // The parts used for every character, reached once.
  StopKeySet& stop_keys = StopKeys;
  DisplayCodes& display = door_.display;
  KeyInput& keys = door_.keys;
  std::string after_avatar;
  std::string joined;
  for (size_t i = 0; i < piece.size(); ++i) {
    if (stop_keys.empty() && st.avatar.Pending()) {
      // The rest of an AVATAR code being collected (a pattern's text) is taken at once.
      const size_t taken =
          st.avatar.Collect(std::string_view(piece.data() + i, piece.size() - i), source);
      if (taken > 0) {
        i += taken - 1;
        continue;
      }
    }
    const uint8_t ch = static_cast<uint8_t>(piece[i]);
    if (!stop_keys.empty()) {
      if (stop_keys.Stopped()) continue;  // output stopped: shown nowhere
      if (door_.IdleStep()) {
        const uint8_t key = keys.ReadKey();
        const bool local = keys.LastKeyLocal;
        if (key == 0) {
          keys.ReadKey();  // an extended key is dropped whole
        } else if (stop_keys.Has(key)) {
          stop_keys.Stop();
          keys.PutBack(key, local);
          continue;
        }
      }
    } else if (passes[ch] && NothingHeld()) {
      // A run of characters that every step before the caller's link passes on as they
      // are: sent and drawn as one text.
      size_t end = i + 1;
      while (end < piece.size() && passes[static_cast<uint8_t>(piece[end])]) ++end;
      SendAndDraw(std::string_view(piece.data() + i, end - i));
      i = end - 1;
      continue;
    } else if (ch == '`' && !st.avatar.Pending() && !display.Pending()) {
      // A whole tick code in the piece is carried out at once; one cut by the piece's end
      // (or no code) goes the way of every character.
      const size_t taken =
          st.ticks.ExpandWhole(std::string_view(piece.data() + i, piece.size() - i));
      if (taken > 0) {
        i += taken - 1;
        continue;
      }
    }

    joined.clear();
    if (!st.avatar.Pending() && !StartsAvatarCode(ch)) {
      // No AVATAR code open or begun: the AVATAR step passes the character on as text.
      Expand(display, st.ticks, ch, joined);
      if (!joined.empty()) SendAndDraw(joined);
      continue;
    }
    after_avatar.clear();
    switch (st.avatar.AvatarStep(ch, after_avatar, source)) {
      case AvatarResult::kHeld:
        continue;
      case AvatarResult::kCarriedOut:
        door_.port.SendText(after_avatar);
        continue;
      case AvatarResult::kPattern:
        WritePattern(after_avatar, st.avatar.PatternRepeats());
        continue;
      case AvatarResult::kLiteral:
        joined = after_avatar;
        break;
      case AvatarResult::kText:
        for (const char c : after_avatar)
          Expand(display, st.ticks, static_cast<uint8_t>(c), joined);
        break;
    }
    if (!joined.empty()) SendAndDraw(joined);
  }
}

bool DoorOutput::NothingHeld() const {
  const State& st = *state_;
  return StopKeys.empty() && !st.avatar.Pending() && st.ticks.Buffer().empty() &&
         !door_.display.Pending();
}

void DoorOutput::SendAndDraw(std::string_view text) {
  // Only an AVATAR caller's line ends are looked for. A text without one goes straight
  // out and onto the local screen (the rest in a function of its own: in the checked build
  // its stack frame would otherwise be set up for every run sent).
  const DoorSession& s = door_.session;
  if (s.RemoteAvatar && !s.LocalOnly && !text.empty() &&
      std::memchr(text.data(), '\n', text.size()) != nullptr) {
    SendAndDrawScrolling(text);
    return;
  }
  door_.port.SendText(text);
  state_->ansi.Draw(text);
}

void DoorOutput::SendAndDrawScrolling(std::string_view text) {
  State& st = *state_;
  LocalScreen& screen = door_.screen;
  ScreenControl& control = door_.control;
  SerialPort& port = door_.port;
  size_t line_end = text.find('\n');
  // A line end at the bottom of a window shorter than the caller's screen scrolls the
  // local window but would move the caller's cursor on down. An AVATAR terminal is told to
  // scroll the window's rows instead, so that his rows stay the local ones. Until a line
  // end does, what he is sent is the text as it is.
  std::string& sent = st.sent;  // nothing drawn here writes through the door again
  bool rewritten = false;       // sent holds what he is sent up to here
  size_t from = 0;
  for (; line_end != std::string_view::npos; line_end = text.find('\n', from)) {
    const std::string_view before = text.substr(from, line_end - from);
    st.ansi.Draw(before);
    const bool scrolls = screen.WindowBottom() < kScreenRows &&
                         screen.WhereY() == screen.WindowRows() && !st.ansi.InEscape() &&
                         control.CallerRowsShared();
    if (scrolls && !rewritten) {
      sent.assign(text.substr(0, from));
      rewritten = true;
    }
    if (rewritten) sent += before;
    if (scrolls) {
      sent += {'\x16',
               '\x0a',
               '\x01',
               static_cast<char>(screen.WindowTop()),
               '\x01',
               static_cast<char>(screen.WindowBottom()),
               static_cast<char>(kScreenColumns)};
      control.InsertMode = false;
    } else if (rewritten) {
      sent += '\n';
    }
    st.ansi.AnsiStep('\n');
    if (scrolls) control.ShareRows();
    from = line_end + 1;
  }
  const std::string_view rest = text.substr(from);
  st.ansi.Draw(rest);
  if (!rewritten) {
    port.SendText(text);
    return;
  }
  sent += rest;
  port.SendText(sent);
}

void DoorOutput::Interpret(std::string_view bytes, AvatarSource source) {
  DrawReceived(state_->avatar, state_->ansi, bytes, source);
}

std::string DoorOutput::ReadLine() {
  KeyInput& keys = door_.keys;
  std::string line;
  for (;;) {
    const uint8_t key = keys.ReadKey();
    if (key == 0) {
      keys.ReadKey();
    } else if (key == 8) {
      if (!line.empty()) {
        line.pop_back();
        Write("\b \b");
      }
    } else if (key == 13) {
      WriteLine();
      break;
    } else if (key >= 32 && line.size() < kMaxLine) {
      // A back-tick is echoed twice so that the tick-code step shows it once; with
      // tick codes off it is an ordinary character.
      const bool doubled = key == '`' && door_.session.TickCodesEnabled;
      Write(doubled ? std::string_view("``")
                    : std::string_view(reinterpret_cast<const char*>(&key), 1));
      line += static_cast<char>(key);
    }
  }
  if (door_.session.LibraryStarted) door_.IdleStep();
  return line;
}

}  // namespace yoxi
