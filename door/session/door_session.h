// DoorSession: everything the door library knows about the call, the caller, the BBS
// and the terminal, for the whole run. Every subsystem reads caller data from the ExitInfo
// image, whichever drop file was used.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "door/session/config_files.h"
#include "door/session/exit_info.h"
#include "door/term/terminal_mode.h"

namespace yoxi {

constexpr size_t kLanguageRecordSize = 466;
using LanguageRecord = ByteImage<kLanguageRecordSize>;

namespace language {
inline constexpr TextField Name{0, 20};
inline constexpr TextField RalFile{22, 60};
inline constexpr TextField TextFileDirectory{144, 60};
}  // namespace language

// The kinds of drop file the door starts on: RA's own two, and the two most other BBS
// hosts write.
enum class DropFileKind { kNone, kExitInfo, kDorInfo, kDoor32Sys, kDoorSys };

// The terminal flags (LocalOnly, RemoteAnsi, RemoteAvatar, RemoteOutputSuspended,
// LibraryStarted, TickCodesEnabled) are the TerminalMode part: the terminal units are
// handed that part alone.
struct DoorSession : TerminalMode {
  ExitInfoRecord ExitInfo;      // the call and the caller, written back at the end
  bool ExitInfoLoaded = false;  // EXITINFO.BBS was read
  bool DorInfoOnly = false;     // no CONFIG.RA: run from the drop file alone
  bool ConfigRead = false;      // CONFIG.RA was read
  ConfigImage Config;           // CONFIG.RA (BBS and sysop names, log name live here)
  ModemImage Modem;             // MODEM.RA
  LanguageRecord Language;      // the caller's LANGUAGE.RA record

  std::string SystemPath;     // the BBS system directory, ending in "\" (or empty)
  std::string DoorDirectory;  // the door program's directory, ending in "\" (or empty)
  std::string ProgramName;    // the program's own name as started (argv[0])
  std::string DoorName;       // the door's name and version, as the door gives it
  std::string DoorAbout;      // what the door does, in a few words (status page 6)
  // Why the door runs without the sysop's console it would have had ("" = none missed):
  // written to the BBS log at start-up.
  std::string ConsoleNote;

  uint8_t LineNumber = 1;  // this line's (node's) number
  bool LineKnown = false;  // the line number has been settled by the drop files
  // From DORINFO?.DEF line 4 or DOOR.SYS line 1 (1 = COM1); none when it names none.
  std::optional<uint8_t> ComPort;

  // The drop file the sysop named (--dropfile), or empty: then the door looks for one.
  std::string DropFileName;
  // The drop file the caller's data came from, and the host path it was read at.
  DropFileKind DropFile = DropFileKind::kNone;
  std::string DropFilePath;
  // Every line of the text drop file the caller's data came from (DORINFO?.DEF, DOOR32.SYS,
  // DOOR.SYS) as read, for doors that want the lines the session has no field for.
  std::vector<std::string> DropFileLines;
  // The caller's socket as a DOOR32.SYS of a telnet host names it.
  std::optional<int> CallerSocket;

  bool HotkeysSuspended = false;  // screen-opening hotkeys are off (user editor)
  bool HotkeyIdle = true;         // no hotkey action is running
  bool TimeFrozen = false;        // the minute countdown is stopped
  bool DeviceInstalled = false;   // the door text device carries the output

  // What start-up wrote on the local screen before the door text device took over, line
  // by line, so that the program can repeat it on standard error at the end.
  std::string StartupMessages;
  // Damage found while reading the BBS's files (a length byte larger than its field, a
  // file shorter than its record, a prompt index out of range), for the sysop's check.
  std::vector<std::string> Warnings;
  // Installation check: start-up reads but changes nothing (no log lines, activity
  // files, write-back, link or waits).
  bool CheckOnly = false;
  bool ShutdownDone = false;  // the shutdown has run (it runs once)

  std::string ChatBreakInText;  // language prompt 69
  std::string ChatEndedText;    // language prompt 71

  // Called once for every minute counted down, after the decrement.
  std::function<void(uint16_t minutes_left)> TimeWarningHook;
  // Called about once a minute while the caller is idle; true ends the call.
  std::function<bool(uint16_t idle_minutes)> InactivityHook;
  // Runs an external program with memory swapping (set by an application).
  std::function<void(const std::string& program, const std::string& parameters)> ShellHook;

  // Convenience views of the ExitInfo image.
  RecordView User() { return ExitInfo.User(); }
  const RecordView User() const { return ExitInfo.User(); }
};

// Where the per-line files (USERDOES.n, NODEn.RA) live: CONFIG.RA's node-file directory,
// or the system directory when that setting is empty or blank.
std::string NodeDirectory(const DoorSession& s);

}  // namespace yoxi
