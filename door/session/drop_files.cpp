// The drop files the BBS leaves for the door.
//
// EXITINFO.BBS is the ExitInfoRecord image (layout in exit_info.h), read whole at
// start-up and written back at the end. DORINFO?.DEF is a text file of CR LF lines:
//
//   LINE  FIELD                         TAKEN INTO
//     1   BBS name                      Config BbsName (without CONFIG.RA)
//     2   sysop's first name            Config SysopName, "first last" (without CONFIG.RA)
//     3   sysop's last name
//     4   COMn                          ComPort := the fourth character - "0"
//     5   2400 BAUD,N,8,1               ConnectSpeed := the number before the first blank
//     6   0 or 1                        WantsChat when exactly "1"
//     7   caller's first name           User.Name, "first last"
//     8   caller's last name
//     9   city                          User.Location
//    10   graphics 0/1/2/3              1, 3: ANSI; 2, 3: AVATAR
//    11   security level                User.Security
//    12   minutes left                  MinutesLeft
//
// Lines 5-12 are taken only without an EXITINFO.BBS. USERON.BBS (bbs_records.h) gives
// this line's number: the line of the last record that carries the caller's name.
//
// Which drop file: the one --dropfile names; otherwise EXITINFO.BBS, the DORINFO?.DEF the
// DORINFO variable names, then another host's DOOR32.SYS or DOOR.SYS in the node
// directory (host_drop_files.h).
#include "door/session/drop_files.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "door/session/bbs_records.h"
#include "door/session/host_drop_files.h"
#include "door/session/image_reading.h"
#include "door/session/session_context.h"
#include "door/session/time_watch.h"
#include "door/term/text.h"
#include "platform/failure.h"

namespace yoxi {

namespace {

constexpr size_t kDorInfoLines = 12;

// Where EXITINFO.BBS and DORINFO1.DEF live: the node's own (current) directory on a
// multi-line system, the system directory otherwise.
std::string DropFileDirectory(bool multi_line, const std::string& system_path) {
  return multi_line ? std::string() : system_path;
}

std::string ExitInfoIn(const std::string& directory) { return directory + "ExitInfo.BBS"; }

// A DORINFO?.DEF named by the DORINFO variable or --dropfile: its name, and the line the
// name gives (or DORNODE).
void ChooseNamedDorInfo(const std::string& named, const std::string& dornode,
                        DropFileChoice& choice) {
  const std::string variable = ClampText(named, 80);
  choice.dor_info = Trim(variable);
  // C:\BBS\DORINFO3.DEF: the character before ".DEF" is the line.
  int line = variable.size() >= 5 ? variable[variable.size() - 5] - '0' : 0;
  if (!dornode.empty()) line = static_cast<uint8_t>(TextToInt(dornode));
  choice.line = (line <= 0 || line > 9) ? 1 : static_cast<uint8_t>(line);
}

// The twelve lines of a DORINFO?.DEF, each cut as the file's reader cuts it; lines the
// file does not have are empty. count is how many the file has (at most twelve).
std::array<std::string, kDorInfoLines> ReadDorInfoLines(File& file, size_t& count) {
  std::array<std::string, kDorInfoLines> lines;
  count = 0;
  for (size_t i = 0; i < kDorInfoLines; ++i) {
    const size_t max_length = (i == 2 || i == 7) ? 50 : 80;
    std::optional<std::string> line = file.ReadLine(max_length);
    if (!line) break;
    lines[i] = std::move(*line);
    ++count;
  }
  return lines;
}

// "first" and "last" joined by a blank, trimmed, cut to width.
std::string JoinName(const std::string& first, const std::string& last, size_t width) {
  return ClampText(Trim(first + " " + last), width);
}

// The number before the first blank; a line without a blank gives 0.
int32_t SpeedFromBaudLine(const std::string& line) {
  const size_t blank = line.find(' ');
  if (blank == std::string::npos) return 0;
  return TextToInt(line.substr(0, blank));
}

void TakeSystemLines(DoorSession& s, const std::array<std::string, kDorInfoLines>& lines) {
  s.Config.Set(config::BbsName, ClampText(lines[0], 30));
  s.Config.Set(config::SysopName, JoinName(lines[1], lines[2], 35));
}

// A number line cut to what its field can hold. A negative security must not wrap round to
// the sysop's 65535, and a time beyond what the door counts as time left (99999 from a host
// that means "no limit") must not wrap to some other count or end the call at its first
// minute: both are cut to the nearest value the field holds.
uint16_t WordLine(const std::string& line, uint16_t most) {
  return static_cast<uint16_t>(std::clamp<int32_t>(TextToInt(line), 0, most));
}

void TakeCallerLines(DoorSession& s, const std::array<std::string, kDorInfoLines>& lines) {
  ExitInfoRecord& e = s.ExitInfo;
  RecordView user = s.User();
  e.Set(exitinfo::ConnectSpeed, static_cast<uint16_t>(SpeedFromBaudLine(lines[4])));
  if (lines[5] == "1") e.Set(exitinfo::WantsChat, true);
  user.Set(user::Name, JoinName(lines[6], lines[7], 35));
  user.Set(user::Location, ClampText(lines[8], 25));
  const char graphics = lines[9].empty() ? '\0' : lines[9][0];
  if (graphics == '1' || graphics == '3') {
    s.RemoteAnsi = true;
    user.Set(user::Attribute,
             static_cast<uint8_t>(user.Get(user::Attribute) | user::kAnsiGraphics));
  }
  if (graphics == '2' || graphics == '3') {
    s.RemoteAvatar = true;
    user.Set(user::Attribute2,
             static_cast<uint8_t>(user.Get(user::Attribute2) | user::kAvatarGraphics));
  }
  user.Set(user::Security, WordLine(lines[10], 65535));
  e.Set(exitinfo::MinutesLeft, WordLine(lines[11], TimeWatch::kMostMinutesLeft));
  SetTextDropFileDefaults(s);
}

// This line's number from USERON.BBS: the line byte of the last record with the
// caller's name. Unchanged when the file cannot be read.
void LookUpLine(const SessionContext& door) {
  DoorSession& s = door.session;
  auto file = door.files().Open(s.SystemPath + "UserOn.BBS", OpenMode::kRead, Share::kDenyNone);
  if (!file) return;
  const std::string name = s.User().Get(user::Name);
  UserOnRecord record;
  try {
    while (ReadImage(*file, record.span()) == kUserOnRecordSize) {
      if (record.Get(useron::Name) == name) s.LineNumber = record.Get(useron::Line);
    }
  } catch (const RuntimeFailure&) {
    // A read error ends the look-up; the line found so far stands.
  }
}

}  // namespace

DropFileChoice ChooseDropFiles(const DropFileSetting& setting) {
  DropFileChoice choice;
  const std::string directory = DropFileDirectory(setting.multi_line, setting.system_path);
  if (!setting.dropfile.empty()) {
    choice.any = true;
    switch (DropFileKindOf(setting.dropfile)) {
      case DropFileKind::kExitInfo:
        choice.exit_info = setting.dropfile;
        choice.dor_info = directory + "DorInfo1.Def";  // for its COM port, as RA leaves it
        break;
      case DropFileKind::kDorInfo:
        ChooseNamedDorInfo(setting.dropfile, setting.dornode, choice);
        break;
      case DropFileKind::kDoor32Sys:
      case DropFileKind::kDoorSys:
        choice.host_file = setting.dropfile;
        choice.host_kind = DropFileKindOf(setting.dropfile);
        break;
      case DropFileKind::kNone:
        choice.any = false;  // no drop file the door knows
        break;
    }
    return choice;
  }
  const std::string variable = ClampText(setting.dorinfo, 80);
  if (variable.empty() && !setting.exit_info_found &&
      (setting.door32_found || setting.door_sys_found)) {
    // No RA drop file, but another host's in the node directory.
    choice.any = true;
    choice.host_kind = setting.door32_found ? DropFileKind::kDoor32Sys : DropFileKind::kDoorSys;
    choice.host_file = setting.door32_found ? "DOOR32.SYS" : "DOOR.SYS";
    return choice;
  }
  choice.any = !variable.empty();
  if (variable.empty()) choice.exit_info = ExitInfoIn(directory);
  if (variable.empty() || setting.config_read) {
    choice.dor_info = directory + "DorInfo1.Def";
    return choice;
  }
  ChooseNamedDorInfo(setting.dorinfo, setting.dornode, choice);
  return choice;
}

DropFileSetting DropFileSettingOf(const SessionContext& door) {
  const DoorSession& s = door.session;
  DropFileSetting setting{door.env().Value("DORINFO"),
                          door.env().Value("DORNODE"),
                          s.ConfigRead,
                          s.Config.Get(config::MultiLine) != 0,
                          s.SystemPath,
                          s.DropFileName};
  // Which drop files are there is asked only where it decides (a name the sysop gave, or
  // the DORINFO variable, decides alone; EXITINFO.BBS goes before the other hosts' files,
  // DOOR32.SYS before DOOR.SYS): each look-up searches a directory.
  if (!setting.dropfile.empty() || !setting.dorinfo.empty()) return setting;
  setting.exit_info_found =
      s.ExitInfoLoaded ||
      door.files().Exists(ExitInfoIn(DropFileDirectory(setting.multi_line, setting.system_path)));
  if (setting.exit_info_found) return setting;
  setting.door32_found = door.files().Exists("DOOR32.SYS");
  setting.door_sys_found = !setting.door32_found && door.files().Exists("DOOR.SYS");
  return setting;
}

void SetTextDropFileDefaults(DoorSession& s) {
  RecordView user = s.User();
  user.Set(user::Attribute, static_cast<uint8_t>(user.Get(user::Attribute) | user::kClearScreen |
                                                 user::kPagePausing));
  user.Set(user::Attribute2, static_cast<uint8_t>(user.Get(user::Attribute2) | user::kHotKeys));
  user.Set(user::ScreenLength, uint16_t{23});
  user.Set(user::LanguageNumber, uint8_t{1});
  user.Set(user::DateFormat, uint8_t{1});
}

void DetectBbsSystem(const SessionContext& door) {
  DoorSession& s = door.session;
  const bool found = door.files().Exists("Config.RA") ||
                     door.files().Exists(AddBackslash(door.env().Value("RA")) + "Config.RA");
  if (!s.DropFileName.empty() && DropFileKindOf(s.DropFileName) == DropFileKind::kNone) {
    StartupMessage(door, "\xFE --dropfile=" + s.DropFileName +
                             ": the door reads EXITINFO.BBS, DORINFO?.DEF, DOOR32.SYS or DOOR.SYS");
    StartupBells(door);
    throw DoorExit{0};
  }
  if (found) {
    s.DorInfoOnly = false;
    return;
  }
  // Without CONFIG.RA the door runs from a drop file alone: a DORINFO?.DEF, the file the
  // sysop named, or another host's DOOR32.SYS or DOOR.SYS.
  if (!ChooseDropFiles(DropFileSettingOf(door)).any) {
    StartupMessage(door, "\xFE NO BBS SYSTEM DETECTED. Halting!");
    StartupBells(door);
    throw DoorExit{0};
  }
  s.DorInfoOnly = true;
}

void ReadExitInfo(const SessionContext& door) {
  DoorSession& s = door.session;
  const std::optional<std::string> name = ChooseDropFiles(DropFileSettingOf(door)).exit_info;
  if (!name) return;
  auto file = door.files().Open(*name, OpenMode::kRead, Share::kDenyWrite);
  if (!file) {
    StartupMessage(door, "\xFE Error opening EXITINFO.BBS!");
    // Where it was looked for, as the Linux path the name resolved to.
    const ResolvedName where = door.files().Resolve(*name);
    if (where.host_path.empty()) {
      StartupMessage(door, "  (" + *name + ": its drive or directory does not exist)");
    } else if (where.found) {
      StartupMessage(door, "  (" + where.host_path + " is there but cannot be read: " +
                               door.files().OpenFailureReason() + ")");
    } else {
      StartupMessage(door, "  (looked for " + where.host_path + ")");
    }
    throw DoorExit{0};
  }
  const size_t read = ReadImage(*file, s.ExitInfo.span());
  WarnShortFile(s.Warnings, "EXITINFO.BBS", read, kExitInfoSize);
  WarnOverlongTexts(s.Warnings, "EXITINFO.BBS", s.ExitInfo.span(),
                    {{"LastCaller", exitinfo::LastCaller},
                     {"EventStartTime", exitinfo::EventStartTime},
                     {"IemsiCapabilities", exitinfo::IemsiCapabilities},
                     {"IemsiRequests", exitinfo::IemsiRequests},
                     {"IemsiSoftware", exitinfo::IemsiSoftware}});
  WarnOverlongTexts(s.Warnings, "EXITINFO.BBS (user record)", s.User().bytes(),
                    {{"Name", user::Name},
                     {"Location", user::Location},
                     {"Handle", user::Handle},
                     {"Comment", user::Comment},
                     {"DataPhone", user::DataPhone},
                     {"VoicePhone", user::VoicePhone},
                     {"LastDate", user::LastDate},
                     {"LastTime", user::LastTime}});
  std::string host_path = file->HostPath();
  file.reset();

  if (s.ExitInfo.Get(exitinfo::MinutesLeft) == 0)
    s.ExitInfo.Set(exitinfo::MinutesLeft, uint16_t{1});
  s.RemoteAnsi = (s.User().Get(user::Attribute) & user::kAnsiGraphics) != 0;
  s.RemoteAvatar = (s.User().Get(user::Attribute2) & user::kAvatarGraphics) != 0;
  s.ExitInfoLoaded = true;
  s.DropFile = DropFileKind::kExitInfo;
  s.DropFilePath = std::move(host_path);
}

void ReadDorInfo(const SessionContext& door) {
  DoorSession& s = door.session;
  s.ComPort.reset();
  s.LineNumber = 1;

  const DropFileChoice choice = ChooseDropFiles(DropFileSettingOf(door));
  if (choice.host_file && !s.ExitInfoLoaded) {
    ReadHostDropFile(door, choice.host_kind, *choice.host_file);
    return;
  }
  if (choice.line) s.LineNumber = *choice.line;

  auto file = door.files().Open(choice.dor_info, OpenMode::kRead, Share::kDenyNone);
  if (!file) {
    if (!s.ExitInfoLoaded) {
      StartupMessage(door, "\xFE Error opening DORINFO?.DEF!");
      StartupMessage(door, "  (" + choice.dor_info + ": " + door.files().OpenFailureReason() + ")");
      StartupMessage(door, "\xFE YOXI requires either EXITINFO.BBS (RA) or DORINFO?.DEF!");
      StartupBells(door);
      throw DoorExit{0};
    }
  } else {
    size_t count = 0;
    const auto lines = ReadDorInfoLines(*file, count);
    const std::string host_path = file->HostPath();
    file.reset();
    // COM0, or a line 4 too short to name a port, names none.
    if (lines[3].size() >= 4 && lines[3][3] >= '1' && lines[3][3] <= '9')
      s.ComPort = static_cast<uint8_t>(lines[3][3] - '0');
    if (!s.ConfigRead) TakeSystemLines(s, lines);
    if (!s.ExitInfoLoaded) {
      TakeCallerLines(s, lines);
      s.DropFile = DropFileKind::kDorInfo;
      s.DropFilePath = host_path;
      s.DropFileLines.assign(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(count));
    }
  }

  LookUpLine(door);
  s.LineKnown = true;
}

void WriteBackExitInfo(const SessionContext& door) {
  DoorSession& s = door.session;
  if (s.User().View(user::Name).empty() || !s.ExitInfoLoaded || s.CheckOnly) return;
  const std::optional<std::string> name = ChooseDropFiles(DropFileSettingOf(door)).exit_info;
  if (!name) return;
  auto file = door.files().Open(*name, OpenMode::kReadWrite, Share::kDenyAll);
  if (!file) {
    StartupMessage(door, "Error while opening: " + *name + " (Write)");
    StartupMessage(door, "  (" + door.files().OpenFailureReason() + ")");
    StartupMessage(door, "Please check this out and run again.");
    StartupBells(door);
    throw DoorExit{0};
  }
  s.ExitInfo.Set(exitinfo::TimeOfCreation, TimeText(door.clock().Now()));
  // The record is written over the file's first 2363 bytes; a longer file keeps its tail.
  file->Seek(0);
  file->Write(
      std::string_view(reinterpret_cast<const char*>(s.ExitInfo.bytes.data()), kExitInfoSize));
}

}  // namespace yoxi
