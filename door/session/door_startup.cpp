// Start-up and shutdown: the door comes up in a fixed order (defaults, the BBS, its
// configuration, the drop files, the language, the caller's link, the door text device,
// the status line, the activity text, a clean screen) and goes down the same way on
// every end of the program, so the BBS always gets its caller's record back.
#include "door/session/door_startup.h"

#include <optional>

#include "door/door.h"
#include "door/session/configuration.h"
#include "door/session/drop_files.h"
#include "door/session/prompts.h"
#include "door/term/caller_charset.h"
#include "door/term/text.h"
#include "platform/failure.h"
#include "platform/version.h"

namespace yoxi {

namespace {

// The directory of the program file, with its separator: "build/zeb" gives "build/".
std::string DirectoryOf(const std::string& program) {
  const size_t last = program.find_last_of("/\\");
  return last == std::string::npos ? std::string() : program.substr(0, last + 1);
}

// What the start-up messages of one start take on the whole.
constexpr size_t kKeptMessagesRoom = 512;

void SetDefaults(Door& door) {
  DoorSession& s = door.session;
  s.RemoteOutputSuspended = false;
  s.ConfigRead = false;
  s.ExitInfoLoaded = false;
  s.HotkeysSuspended = false;
  s.DoorDirectory = ClampText(DirectoryOf(s.ProgramName));
  s.ExitInfo.Clear();
  s.Config.Clear();
  s.ExitInfo.Set(exitinfo::StatusPage, exitinfo::kNoStatusLine);
}

std::string Hex4(uint16_t value) { return ByteToHex(value >> 8) + ByteToHex(value); }

// Runs one step of the shutdown; a failure inside it does not keep the later steps
// from running. The first one is kept for the end.
template <typename Step>
void RunStep(Step step, std::optional<DoorExit>& exit, std::optional<RuntimeFailure>& failure) {
  try {
    step();
  } catch (const DoorExit& e) {
    if (!exit) exit = e;
  } catch (const RuntimeFailure& f) {
    if (!failure) failure = f;
  }
}

}  // namespace

void StartupMessage(Door& door, std::string_view text, bool end_line) {
  if (end_line) {
    door.output.WriteLocalLine(text);
  } else {
    door.output.WriteLocal(text);
  }
  std::string& kept = door.session.StartupMessages;
  // Room for a start-up's few messages at once, not a new text at each.
  if (kept.capacity() < kKeptMessagesRoom) kept.reserve(kKeptMessagesRoom);
  kept += text;
  if (end_line) kept += '\n';
}

void StartupBells(Door& door) {
  door.output.WriteLocal("\a\a\a");
  door.PresentConsole();
}

void OpenCallerPort(Door& door) {
  // A telnet host's DOOR32.SYS names the caller's socket: the host layer takes it unless
  // the sysop chose the link, and says so in the log when it is no socket.
  if (door.session.CallerSocket && door.platform.links != nullptr) {
    const std::string note = door.platform.links->OfferSocket(*door.session.CallerSocket);
    if (!note.empty()) door.log.WriteLogLine(note);
  }
  if (door.port.OpenPort(door.session.ComPort)) return;
  // A start-up message like the others: kept for the sysop's standard error too.
  StartupMessage(door, "Unable to initialize fossil driver!!");
  const std::string reason =
      door.platform.links != nullptr ? door.platform.links->Failure() : std::string();
  if (!reason.empty()) StartupMessage(door, reason);
  // The BBS log keeps it for the sysop who was not watching.
  door.log.WriteLogLine("Unable to initialize fossil driver!! " +
                        (reason.empty() ? std::string("(no reason known)") : reason));
  StartupBells(door);
  throw DoorExit{0};
}

// The start of start-up, up to the drop files: defaults, the BBS, its configuration.
static void StartReading(Door& door) {
  DoorSession& s = door.session;
  SetDefaults(door);
  DetectBbsSystem(door);
  SetLogAndColourDefaults(s, s.DoorDirectory);
  if (!s.DorInfoOnly) ReadConfiguration(door);
  s.RemoteAnsi = true;
}

void ReadDoorFiles(Door& door) {
  DoorSession& s = door.session;
  s.CheckOnly = true;
  StartReading(door);
  ReadExitInfo(door);
  ReadDorInfo(door);
  door.language.SelectLanguage();
  s.LocalOnly = s.ExitInfo.Get(exitinfo::ConnectSpeed) == 0;
}

void StartDoor(Door& door) {
  DoorSession& s = door.session;
  // Start-up runs once: a second call would clear the caller's record read by the first.
  if (s.LibraryStarted) return;
  StartReading(door);
  s.LibraryStarted = true;

  door.control.CurrentAttr = 7;
  door.control.RemoteAttr = 7;
  door.screen.ClearWindow(7);

  ReadExitInfo(door);
  ReadDorInfo(door);
  door.language.SelectLanguage();
  s.ChatBreakInText = door.Text(prompt::kChatBreakIn);
  s.ChatEndedText = door.Text(prompt::kChatEnded);
  s.LocalOnly = s.ExitInfo.Get(exitinfo::ConnectSpeed) == 0;
  if (!s.ConsoleNote.empty()) door.log.WriteLogLine("No sysop's console: " + s.ConsoleNote);

  if (!s.LocalOnly && !s.User().View(user::Name).empty()) {
    OpenCallerPort(door);
    ChooseCallerCharset(door);
  }
  s.DeviceInstalled = true;
  door.TimeCheck();
  door.status.ShowAgain();
  door.InstallDefaultHooks();
  static const std::string activity = std::string("Using a door created with ") + kLibraryTitle;
  door.log.WriteActivity(activity);
  door.ClearScreen();
}

void ShutdownDoor(Door& door, const RuntimeFailure* failure) {
  DoorSession& s = door.session;
  if (s.ShutdownDone) return;
  s.ShutdownDone = true;
  std::optional<DoorExit> exit;
  std::optional<RuntimeFailure> later_failure;

  if (s.LibraryStarted && !s.CheckOnly) {
    RunStep(
        [&] {
          const uint8_t page = s.ExitInfo.Get(exitinfo::StatusPage);
          door.status.Show(exitinfo::kNoStatusLine, StatusLine::Redraw::kIfChanged);
          s.ExitInfo.Set(exitinfo::StatusPage, page);  // the BBS gets its page back unchanged
        },
        exit, later_failure);
    if (failure != nullptr && failure->code() != 0) {
      door.log.WriteLogLine("Runtime error " + std::to_string(failure->code()) + " at " +
                            Hex4(failure->unit()) + ":" + Hex4(failure->line()) +
                            " within door, back to the BBS.");
    }
    RunStep(
        [&] {
          if (door.port.CarrierPresent()) {
            door.port.Flush();
            door.port.DrainOutput();
          }
        },
        exit, later_failure);
    RunStep(
        [&] {
          if (!s.LocalOnly) door.port.ClosePort();  // the line is not hung up
        },
        exit, later_failure);
    RunStep([&] { WriteBackExitInfo(door); }, exit, later_failure);
    RunStep([&] { door.language.CloseLanguage(); }, exit, later_failure);
    s.DeviceInstalled = false;
    // Until the drop files have settled the line number, the default line's activity
    // file may belong to another line's caller: it is left alone.
    if (s.LineKnown) RunStep([&] { door.log.DeleteActivity(); }, exit, later_failure);
  }
  RunStep([&] { door.status.PageSoundOff(); }, exit, later_failure);

  if (exit) throw *exit;
  if (later_failure && failure == nullptr) throw *later_failure;
}

}  // namespace yoxi
