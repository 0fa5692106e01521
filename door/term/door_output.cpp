// The door text device. A write is handed on in pieces of at most 128 characters; for
// each character the stop keys are tested, then the AVATAR step, the tick-code and
// display-code expander, the caller's link and the ANSI step on the local screen.
// A run of ordinary characters (nothing open in any step, no stop keys) takes a short
// way: one send for the run and one cell write per character.
#include "door/term/door_output.h"

#include <array>

#include "door/term/ansi_step.h"
#include "door/term/avatar_step.h"
#include "door/term/display_codes.h"
#include "door/term/tick_codes.h"

namespace yoxi {

namespace {

constexpr size_t kPieceSize = 128;
constexpr size_t kMaxLine = 126;

}  // namespace

struct DoorOutput::State {
  explicit State(const DeviceContext& door)
      : avatar(door.screen, door.control),
        ansi(door.screen, door.control),
        ticks(door.control, door.session) {}
  AvatarInterpreter avatar;
  AnsiInterpreter ansi;
  TickCodes ticks;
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
    DeviceWrite(piece, source);
    door_.port.Flush();
    door_.PresentConsole();
    if (door_.session.LibraryStarted) door_.IdleStep();
  } while (!text.empty());
}

void DoorOutput::WriteLine(std::string_view text) {
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text);
  line += "\r\n";
  Write(line);
}

void DoorOutput::WriteLocal(std::string_view text) {
  for (const char ch : text) {
    door_.screen.Put(static_cast<uint8_t>(ch), door_.control.CurrentAttr);
  }
  door_.PresentConsole();
}

void DoorOutput::WriteLocalLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  WriteLocal(line);
}

std::string DoorOutput::ExpandChar(uint8_t ch) {
  DisplayCodes& display = door_.display;
  if (display.Pending()) return display.ExpandPending(ch);
  if (state_->ticks.Takes(ch)) {
    std::string out;
    state_->ticks.Expand(ch, out);
    return out;
  }
  return display.ExpandControl(ch);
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

  DoorSession& s = door_.session;
  State& st = *state_;
  std::string after_avatar;
  std::string joined;
  for (size_t i = 0; i < piece.size(); ++i) {
    const uint8_t ch = static_cast<uint8_t>(piece[i]);
    if (!StopKeys.empty()) {
      if (StopKeys.Stopped()) continue;  // output stopped: shown nowhere
      if (door_.IdleStep()) {
        const uint8_t key = door_.keys.ReadKey();
        const bool local = door_.keys.LastKeyLocal;
        if (key == 0) {
          door_.keys.ReadKey();  // an extended key is dropped whole
        } else if (StopKeys.Has(key)) {
          StopKeys.Stop();
          door_.keys.PutBack(key, local);
          continue;
        }
      }
    } else if (ch >= 32 && !(ch == '`' && s.TickCodesEnabled) && !st.avatar.Pending() &&
               st.ticks.Buffer().empty() && !door_.display.Pending() && !st.ansi.InEscape() &&
               !door_.control.InsertMode) {
      // A run of ordinary characters.
      size_t end = i + 1;
      while (end < piece.size()) {
        const uint8_t next = static_cast<uint8_t>(piece[end]);
        if (next < 32 || (next == '`' && s.TickCodesEnabled)) break;
        ++end;
      }
      const std::string_view run = piece.substr(i, end - i);
      door_.port.SendText(run);
      LocalScreen& screen = door_.screen;
      const uint8_t attr = door_.control.CurrentAttr;
      for (const char c : run) screen.Put(static_cast<uint8_t>(c), attr);
      i = end - 1;
      continue;
    }

    after_avatar.clear();
    joined.clear();
    switch (st.avatar.AvatarStep(ch, after_avatar, source)) {
      case AvatarResult::kHeld:
        continue;
      case AvatarResult::kCarriedOut:
        door_.port.SendText(after_avatar);
        continue;
      case AvatarResult::kPattern:
        WritePieces(after_avatar, AvatarSource::kPattern);
        continue;
      case AvatarResult::kLiteral:
        joined = after_avatar;
        break;
      case AvatarResult::kText:
        for (const char c : after_avatar) joined += ExpandChar(static_cast<uint8_t>(c));
        break;
    }
    if (!joined.empty()) SendAndDraw(joined);
  }
}

void DoorOutput::SendAndDraw(std::string_view text) {
  State& st = *state_;
  const DoorSession& s = door_.session;
  LocalScreen& screen = door_.screen;
  if (!s.RemoteAvatar || s.LocalOnly || text.find('\n') == std::string_view::npos) {
    door_.port.SendText(text);
    for (const char c : text) st.ansi.AnsiStep(static_cast<uint8_t>(c));
    return;
  }
  // A line end at the bottom of a window shorter than the caller's screen scrolls the
  // local window but would move the caller's cursor on down. An AVATAR terminal is told to
  // scroll the window's rows instead, so that his rows stay the local ones.
  std::string sent;
  for (const char c : text) {
    const bool scrolls = c == '\n' && screen.WindowBottom() < kScreenRows &&
                         screen.WhereY() == screen.WindowRows() && !st.ansi.InEscape() &&
                         door_.control.CallerRowsShared();
    if (scrolls) {
      sent += {'\x16',
               '\x0a',
               '\x01',
               static_cast<char>(screen.WindowTop()),
               '\x01',
               static_cast<char>(screen.WindowBottom()),
               static_cast<char>(kScreenColumns)};
      door_.control.InsertMode = false;
    } else {
      sent += c;
    }
    st.ansi.AnsiStep(static_cast<uint8_t>(c));
    if (scrolls) door_.control.ShareRows();
  }
  door_.port.SendText(sent);
}

void DoorOutput::Interpret(std::string_view bytes, AvatarSource source) {
  State& st = *state_;
  std::string out;
  for (const char ch : bytes) {
    out.clear();
    switch (st.avatar.AvatarStep(static_cast<uint8_t>(ch), out, source)) {
      case AvatarResult::kText:
      case AvatarResult::kLiteral:
        for (const char c : out) st.ansi.AnsiStep(static_cast<uint8_t>(c));
        break;
      case AvatarResult::kPattern:
        Interpret(out, AvatarSource::kPattern);
        break;
      case AvatarResult::kHeld:
      case AvatarResult::kCarriedOut:
        break;
    }
  }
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
