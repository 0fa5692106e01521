#include "door/console/sysop_keys.h"

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#include "door/chat/text_file.h"
#include "door/console/dos_shell.h"
#include "door/door.h"
#include "door/session/configuration.h"
#include "door/session/prompts.h"
#include "door/term/text.h"
#include "platform/failure.h"

namespace yoxi {

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscape = 27;
constexpr uint16_t kHighestSecurity = 65000;
constexpr int kPromptRow = 23;  // 0-based screen rows of the status line
constexpr int kSecondRow = 24;
constexpr int kNoiseCharacters = 51;

bool IsFunctionKey(uint8_t code) { return code >= scan::kF1 && code <= scan::kF10; }

// Characters the door output would take for display codes, screen or AVATAR commands
// or tick codes: line noise never contains them.
bool InterpretedByOutput(uint8_t ch) {
  switch (ch) {
    case 1:
    case 6:
    case 11:
    case 12:
    case 17:
    case 19:
    case 22:
    case 23:
    case 25:
    case 26:
    case 96:
      return true;
    default:
      return false;
  }
}

// Keeps the text colour of the door's output while a prompt is drawn in the status colour.
// With the status line taken away (page 10) the two rows belong to the door's window: what
// the prompt covered there is put back when it is answered.
class StatusPrompt {
 public:
  explicit StatusPrompt(Door& door)
      : door_(door), saved_(door.control.CurrentAttr), covered_(door.screen.video) {}
  ~StatusPrompt() {
    door_.control.CurrentAttr = saved_;
    if (door_.session.ExitInfo.Get(exitinfo::StatusPage) != StatusLine::kNoStatusLine) return;
    for (int row = kPromptRow; row <= kSecondRow; ++row) {
      for (int column = 0; column < kScreenColumns; ++column) {
        door_.screen.video.at(column, row) = covered_.at(column, row);
      }
    }
  }
  // The row is made in place at its full width: a prompt redraws it at every key.
  void Draw(int row, std::string_view text) {
    std::array<char, kScreenColumns> line;
    line.fill(' ');
    text.copy(line.data(), line.size());
    door_.control.CurrentAttr = door_.status.StatusColour();
    door_.control.FastWrite(0, row, std::string_view(line.data(), line.size()));
    door_.control.CurrentAttr = saved_;
    if (row == kPromptRow) door_.status.FoldPromptRow();
  }

 private:
  Door& door_;
  uint8_t saved_;
  const VideoMemory covered_;
};

}  // namespace

// A door made anew has an empty table: only the hotkeys go in.
SysopKeys::SysopKeys(Door& door) : door_(door) { InstallHotkeys(); }

void SysopKeys::InstallDefaults() {
  for (std::function<void()>& action : Actions) action = nullptr;
  InstallHotkeys();
}

void SysopKeys::InstallHotkeys() {
  // Alt-C (chat) and Alt-E (user editor) are installed by the units of the door that
  // bring those screens.
  Actions[scan::kAltQ] = [this] { Quit(); };
  Actions[scan::kAltH] = [this] { HangUp(); };
  Actions[scan::kAltL] = [this] { LockOut(); };
  Actions[scan::kAltN] = [this] { ToggleSysopNext(); };
  Actions[scan::kAltS] = [this] { NewSecurity(); };
  Actions[scan::kAltO] = [this] { PagingOptions(); };
  Actions[scan::kUp] = [this] { MoreTime(); };
  Actions[scan::kDown] = [this] { LessTime(); };
  Actions[scan::kAltG] = [this] { LineNoise(); };
  Actions[scan::kAltJ] = [this] { DosShell(door_); };
}

bool SysopKeys::DispatchExtendedKey(uint8_t code) {
  DoorSession& s = door_.session;
  if ((code >= scan::kF1 && code <= scan::kF7) || code == scan::kF10) {
    ShowPageOfKey(code);
    return false;
  }
  bool queue = false;
  if (code < kCodes && Actions[code] && s.HotkeyIdle) {
    // A copy: the action may replace its own table entry.
    RunAction(std::function<void()>(Actions[code]));
  } else {
    queue = code != scan::kF8 && code != scan::kF9;
  }
  if (IsFunctionKey(code)) ShowPageOfKey(code);
  return queue;
}

void SysopKeys::ShowPageOfKey(uint8_t code) {
  // F1 shows page 1 ... F10 page 10, drawn again when it is shown already.
  if (!door_.session.HotkeysSuspended) door_.status.FunctionKeyPage(code - scan::kF1 + 1);
}

void SysopKeys::RunAction(const std::function<void()>& action) {
  // The action's own screens are written with no stop keys in force, and no other
  // hotkey starts inside it. However it ends (the door may end in it), the stop keys
  // of the output it interrupted come back.
  DoorSession& s = door_.session;
  StopKeySet interrupted = std::move(door_.output.StopKeys);
  door_.output.StopKeys.clear();
  s.HotkeyIdle = false;
  const auto back = [&] {
    door_.output.StopKeys = std::move(interrupted);
    s.HotkeyIdle = true;
  };
  try {
    action();
  } catch (...) {
    back();
    throw;
  }
  back();
}

uint8_t SysopKeys::ReadSysopKey() {
  // Without a keyboard no prompt can be answered: it is left as with Esc.
  const uint8_t key = door_.keys.ReadLocalKey(kEscape);
  if (key == 0) door_.keys.ReadLocalKey(kEscape);  // an extended key's scan code
  return key;
}

void SysopKeys::Quit() { throw DoorExit{0}; }

void SysopKeys::HangUp() {
  if (door_.session.LocalOnly) throw DoorExit{0};
  // The next time check finds the carrier gone and ends the door.
  door_.port.SetDtr(false);
}

void SysopKeys::LockOut() {
  DoorSession& s = door_.session;
  s.User().Set(user::Security, uint16_t{0});
  if (!s.LocalOnly) door_.port.PurgeOutput(s.Modem.Get(modem::SendBreak));
  door_.output.StopKeys.clear();
  if (!s.LocalOnly) door_.port.DrainOutput();
  door_.output.Write("`a255:`a7:");
  door_.ClearScreen();
  // The sysop's own LockOut display file, or the language's lock-out text.
  if (ShowTextFile(door_, "LockOut", "", false) == shown::kNoFile) {
    door_.output.WriteLine(door_.Text(prompt::kLockOut));
  }
  door_.log.WriteLogLine("User disconnected after lockout message.");
  door_.port.DrainOutput();
  const int left = s.ExitInfo.Get(exitinfo::MinutesLeft);
  door_.AdjustTime(static_cast<int16_t>(-std::min(left, 32767)));
  door_.port.SetDtr(false);
  throw DoorExit{0};
}

void SysopKeys::ToggleSysopNext() {
  DoorSession& s = door_.session;
  s.ExitInfo.Set(exitinfo::SysopNext, !s.ExitInfo.Get(exitinfo::SysopNext));
  if (!s.HotkeysSuspended) door_.status.Show(1, StatusLine::Redraw::kAlways);
}

void SysopKeys::NewSecurity() {
  DoorSession& s = door_.session;
  if (s.HotkeysSuspended) return;
  uint32_t value = s.User().Get(user::Security);
  bool first = true;
  uint8_t key = 0;
  {
    StatusPrompt prompt(door_);
    prompt.Draw(kSecondRow, "");
    for (;;) {
      char text[32];
      const int length = std::snprintf(text, sizeof text, "Enter new security: %u_", value);
      prompt.Draw(kPromptRow, std::string_view(text, static_cast<size_t>(length)));
      do {
        key = ReadSysopKey();
      } while (key != kBackspace && key != kEnter && key != kEscape && (key < '0' || key > '9'));
      if (key == kEnter || key == kEscape) break;
      if (first && key != kBackspace) value = 0;  // a digit typed first replaces the old level
      first = false;
      if (key == kBackspace) {
        value /= 10;
      } else if (value * 10 + (key - '0') <= kHighestSecurity) {
        value = value * 10 + (key - '0');
      }
    }
  }
  if (key == kEnter) ApplySecurity(door_, static_cast<uint16_t>(value));
  door_.status.ShowAgain();
}

void SysopKeys::PagingOptions() {
  DoorSession& s = door_.session;
  if (s.HotkeysSuspended) return;
  door_.status.PageSoundOff();
  uint8_t key = 0;
  {
    StatusPrompt prompt(door_);
    prompt.Draw(kPromptRow, "Paging options: Paging Hours/Off/oN. (H/O/N)");
    prompt.Draw(kSecondRow, "");
    do {
      key = UpCaseChar(ReadSysopKey());
    } while (key != 'H' && key != 'O' && key != 'N' && key != kEscape);
  }
  if (key == 'H') door_.status.SetPagingMode(1);
  if (key == 'O') door_.status.SetPagingMode(2);
  if (key == 'N') door_.status.SetPagingMode(3);
  door_.status.ShowAgain();
}

void SysopKeys::MoreTime() {
  door_.AdjustTime(1);
  if (!door_.session.HotkeysSuspended) door_.status.Show(1, StatusLine::Redraw::kIfChanged);
}

void SysopKeys::LessTime() {
  // A whole minute counted at once, replacing any part of a minute already counted.
  door_.watch.MinuteTicks = kTicksPerMinute;
  if (!door_.session.HotkeysSuspended) door_.status.Show(1, StatusLine::Redraw::kIfChanged);
  door_.TimeCheck();
}

void SysopKeys::LineNoise() {
  std::minstd_rand random(door_.clock().Ticks() + 1);
  std::uniform_int_distribution<int> draw(0, 254);
  for (int sent = 0; sent < kNoiseCharacters;) {
    int ch = draw(random);
    if (ch > 32) ch = draw(random);
    if (ch > 32) ch = draw(random);
    if (InterpretedByOutput(static_cast<uint8_t>(ch))) continue;
    door_.output.Write(std::string(1, static_cast<char>(ch)));
    ++sent;
  }
}

}  // namespace yoxi
