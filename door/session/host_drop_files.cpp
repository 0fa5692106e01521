// DOOR32.SYS and DOOR.SYS: the drop files of most BBS hosts other than RA.
//
// DOOR32.SYS, 11 lines:
//
//   LINE  FIELD                              TAKEN INTO
//     1   comm type 0 local, 1 serial,       0: a local session (ConnectSpeed 0)
//         2 telnet
//     2   comm or socket handle              comm type 2: the caller's socket
//     3   baud rate                          ConnectSpeed
//     4   BBS software and version           (kept)
//     5   user record number (1-based)       UserRecordNumber
//     6   real name                          User.Name (the handle when it is empty)
//     7   handle                             User.Handle
//     8   security level                     User.Security
//     9   minutes left                       MinutesLeft
//    10   emulation 0 ASCII, 1 ANSI,         0: plain text; 2: AVATAR; 1, 3, 4: ANSI
//         2 AVATAR, 3 RIP, 4 full graphics
//    11   node number                        LineNumber
//
// DOOR.SYS, 52 lines (the older form ends after line 31): see kDoorSysLines below for
// every line; the session takes the caller's names, phones, security, counters, dates,
// minutes left, terminal, line and COM port from it. The password on line 14 is never
// taken, shown or logged.
//
// Lines may end in CR LF or LF, the last line end may be missing, and blanks at the end of
// a line do not count. Every line is kept in the session as read.
#include "door/session/host_drop_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

#include "door/session/drop_files.h"
#include "door/session/session_context.h"
#include "door/session/time_watch.h"
#include "door/term/text.h"
#include "platform/failure.h"

namespace yoxi {

namespace {

constexpr size_t kDoor32Lines = 11;
constexpr size_t kDoorSysShortLines = 31;
constexpr size_t kDoorSysLines = 52;
// Lines after these are not read: no host writes that many, and a huge file is no
// reason to hold the caller.
constexpr size_t kMostLinesRead = 64;
// The connect speed of a remote caller whose drop file gives none: any speed but 0, which
// would make the call a local session and send the caller nothing.
constexpr uint16_t kUnknownRemoteSpeed = 38400;

constexpr std::array<std::string_view, kDoor32Lines> kDoor32LineMeanings = {
    "comm type: 0 local, 1 serial, 2 telnet",
    "comm or socket handle",
    "baud rate",
    "BBS software",
    "user record number",
    "real name",
    "handle",
    "security level",
    "minutes left",
    "emulation: 0 ASCII, 1 ANSI, 2 AVATAR, 3 RIP, 4 full",
    "node number",
};

constexpr std::array<std::string_view, kDoorSysLines> kDoorSysLineMeanings = {
    "COM port, COM0: local",
    "baud rate",
    "data bits",
    "node number",
    "DTE rate",
    "screen display (Y/N)",
    "printer (Y/N)",
    "page bell (Y/N)",
    "caller alarm (Y/N)",
    "caller's full name",
    "calling from",
    "home phone",
    "data phone",
    "password",
    "security level",
    "total times on",
    "last date called",
    "seconds left",
    "minutes left",
    "graphics: GR, NG, 7E, RIP",
    "page length",
    "expert mode (Y/N)",
    "conferences",
    "conference exited from",
    "expiration date",
    "user record number",
    "default protocol",
    "total uploads",
    "total downloads",
    "kilobytes downloaded today",
    "daily download limit (K)",
    "birth date",
    "main directory",
    "general directory",
    "sysop's name",
    "alias",
    "event time",
    "error-correcting connection (Y/N)",
    "ANSI in NG mode (Y/N)",
    "record locking (Y/N)",
    "default colour",
    "time credits",
    "last new-files scan",
    "time of this call",
    "time of last call",
    "daily file limit",
    "files downloaded today",
    "total kilobytes uploaded",
    "total kilobytes downloaded",
    "comment",
    "doors opened",
    "messages left",
};

constexpr size_t kDorInfoLines = 12;
constexpr std::array<std::string_view, kDorInfoLines> kDorInfoLineMeanings = {
    "BBS name",  "sysop's first name", "sysop's last name",   "COM port",
    "baud rate", "wants chat: 0 or 1", "caller's first name", "caller's last name",
    "city",      "graphics: 0-3",      "security level",      "minutes left",
};

constexpr size_t kPasswordLine = 14;

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// A decimal number with an optional sign, blanks around it allowed; nullopt for anything
// else. Digits beyond what any field holds saturate instead of overflowing.
std::optional<int64_t> WholeNumber(std::string_view text) {
  // Read where it stands: the blanks at both ends are stepped over, not copied away.
  while (!text.empty() && IsBlank(static_cast<uint8_t>(text.back()))) text.remove_suffix(1);
  while (!text.empty() && IsBlank(static_cast<uint8_t>(text.front()))) text.remove_prefix(1);
  const std::string_view t = text;
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  if (i == t.size()) return std::nullopt;
  constexpr int64_t kSaturated = int64_t{1} << 40;
  int64_t value = 0;
  for (; i < t.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return std::nullopt;
    value = std::min(kSaturated, value * 10 + (t[i] - '0'));
  }
  return negative ? -value : value;
}

// MM-DD-YY from a date the host wrote as MM/DD/YY, MM-DD-YY or with four-digit years.
std::optional<std::string> DosDate(std::string_view text) {
  std::string t = Trim(text);
  if (t.size() == 10) t.erase(6, 2);  // MM/DD/YYYY
  if (t.size() != 8) return std::nullopt;
  for (size_t i : {0, 1, 3, 4, 6, 7})
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return std::nullopt;
  for (size_t i : {2, 5}) {
    if (t[i] != '/' && t[i] != '-') return std::nullopt;
    t[i] = '-';
  }
  return t;
}

bool IsTimeOfDay(std::string_view t) {
  return t.size() == 5 && t[2] == ':' && std::isdigit(static_cast<unsigned char>(t[0])) &&
         std::isdigit(static_cast<unsigned char>(t[1])) &&
         std::isdigit(static_cast<unsigned char>(t[3])) &&
         std::isdigit(static_cast<unsigned char>(t[4]));
}

// The lines of one drop file with what the reader notices about them.
class HostFile {
 public:
  HostFile(DoorSession& s, DropFileKind kind, std::string path)
      : s_(s), kind_(kind), path_(std::move(path)) {}

  const std::vector<std::string>& lines() const { return s_.DropFileLines; }
  bool Has(size_t n) const { return n >= 1 && n <= lines().size(); }
  // Line n (1-based) trimmed at both ends; empty when the file does not have it.
  std::string Text(size_t n) const { return Has(n) ? Trim(lines()[n - 1]) : std::string(); }
  bool Yes(size_t n) const {
    const std::string t = Text(n);
    return !t.empty() && (t[0] == 'Y' || t[0] == 'y');
  }

  // A warning: the file's kind and path, then the pieces, put together in one room.
  void Warn(std::initializer_list<std::string_view> pieces) { Add({}, pieces); }
  // A warning about line n: the file, the line's name, then the pieces.
  void WarnLine(size_t n, std::initializer_list<std::string_view> pieces) {
    Add({"line ", std::to_string(n), " (", HostDropFileLineMeaning(kind_, n), ")"}, pieces);
  }
  // Line n (1-based) trimmed at both ends, where it stands; empty when the file does not
  // have it.
  std::string_view TextView(size_t n) const {
    return Has(n) ? TrimmedView(lines()[n - 1]) : std::string_view();
  }
  std::string LineName(size_t n) const {
    return "line " + std::to_string(n) + " (" + std::string(HostDropFileLineMeaning(kind_, n)) +
           ")";
  }

  // The number on line n for a field that holds lo to hi. A line the file does not have
  // gives fallback quietly (the file's length is warned about once); a line that is no
  // number gives fallback, and a number outside the field its nearest end, each with a
  // warning.
  int64_t Number(size_t n, int64_t lo, int64_t hi, int64_t fallback) {
    if (!Has(n)) return fallback;
    const std::optional<int64_t> value = WholeNumber(lines()[n - 1]);
    if (!value) {
      WarnLine(n, {" \"", TextView(n), "\" is no number; taken as ", std::to_string(fallback)});
      return fallback;
    }
    if (*value < lo || *value > hi) {
      const int64_t clamped = std::clamp(*value, lo, hi);
      WarnLine(n, {" ", std::to_string(*value), " is outside ", std::to_string(lo), " to ",
                   std::to_string(hi), "; taken as ", std::to_string(clamped)});
      return clamped;
    }
    return *value;
  }

  // One of the values 0 to last on line n; anything else gives fallback with a warning.
  int64_t Choice(size_t n, int64_t last, int64_t fallback) {
    if (!Has(n)) return fallback;
    const std::optional<int64_t> value = WholeNumber(lines()[n - 1]);
    if (!value || *value < 0 || *value > last) {
      WarnLine(n, {" \"", TextView(n), "\" is none of 0 to ", std::to_string(last), "; taken as ",
                   std::to_string(fallback)});
      return fallback;
    }
    return *value;
  }

  // The node number on line n as the line number: 1-255 as it stands, anything else
  // line 1.
  uint8_t Node(size_t n) {
    if (!Has(n)) {
      WarnLine(n, {" is missing; this is line 1"});
      return 1;
    }
    const std::optional<int64_t> node = WholeNumber(lines()[n - 1]);
    if (!node || *node < 1 || *node > 255) {
      WarnLine(n, {" \"", TextView(n), "\" is no line number from 1 to 255; this is line 1"});
      return 1;
    }
    return static_cast<uint8_t>(*node);
  }

  void Date(RecordView user, TextField field, size_t n) {
    if (Text(n).empty()) return;
    if (const auto date = DosDate(Text(n))) {
      user.Set(field, *date);
    } else {
      WarnLine(n, {" \"", TextView(n), "\" is no date (MM/DD/YY); left empty"});
    }
  }

  // A drop file that names no caller, or that cannot be read, leaves the door nothing to
  // start on: said on the local screen and in the BBS log, and the door goes back to the
  // BBS.
  [[noreturn]] void Unusable(const SessionContext& door, const std::string& why) const {
    const std::string text =
        std::string(DropFileLabel(kind_)) + " " + path_ + " cannot be used: " + why;
    StartupMessage(door, "\xFE " + text);
    StartupBells(door);
    door.log.WriteLogLine(text);
    throw DoorExit{0};
  }

 private:
  void Add(std::initializer_list<std::string_view> line,
           std::initializer_list<std::string_view> pieces) {
    const std::string_view label = DropFileLabel(kind_);
    size_t size = label.size() + 1 + path_.size() + 2;
    for (const std::string_view piece : line) size += piece.size();
    for (const std::string_view piece : pieces) size += piece.size();
    std::string text;
    text.reserve(size);
    text.append(label).append(" ").append(path_).append(": ");
    for (const std::string_view piece : line) text.append(piece);
    for (const std::string_view piece : pieces) text.append(piece);
    s_.Warnings.push_back(std::move(text));
  }
  DoorSession& s_;
  DropFileKind kind_;
  std::string path_;
};

// The caller's name: the real name, else the alias; none stops the door.
void TakeName(const SessionContext& door, HostFile& f, size_t name_line, size_t alias_line) {
  RecordView user = door.session.User();
  std::string name = f.Text(name_line);
  const std::string alias = f.Text(alias_line);
  if (name.empty() && alias.empty())
    f.Unusable(door, "it names no caller (" + f.LineName(name_line) + " and " +
                         f.LineName(alias_line) + " are empty)");
  if (name.empty()) {
    f.WarnLine(name_line, {" is empty; the caller is called by his alias"});
    name = alias;
  }
  user.Set(user::Name, ClampText(name, 35));
  user.Set(user::Handle, ClampText(alias, 35));
}

void SetAnsi(DoorSession& s, bool on) {
  RecordView user = s.User();
  s.RemoteAnsi = on;
  const uint8_t attribute = user.Get(user::Attribute);
  user.Set(user::Attribute, static_cast<uint8_t>(on ? attribute | user::kAnsiGraphics
                                                    : attribute & ~user::kAnsiGraphics));
}

void SetAvatar(DoorSession& s) {
  RecordView user = s.User();
  s.RemoteAvatar = true;
  user.Set(user::Attribute2,
           static_cast<uint8_t>(user.Get(user::Attribute2) | user::kAvatarGraphics));
}

// The connect speed of a remote caller from line n: at least 1 (0 would be a local
// session), and speeds above 65535 bit/s are kept as 65535, the most the record holds.
uint16_t RemoteSpeed(HostFile& f, size_t n) {
  const int64_t baud = f.Number(n, 0, std::numeric_limits<int64_t>::max(), 0);
  if (baud == 0) {
    f.WarnLine(
        n, {" gives no speed for a remote caller; taken as ", std::to_string(kUnknownRemoteSpeed)});
    return kUnknownRemoteSpeed;
  }
  return static_cast<uint16_t>(std::min<int64_t>(baud, 65535));
}

uint16_t MinutesLeft(HostFile& f, size_t n) {
  // As with EXITINFO.BBS, a caller with no minutes left starts with one.
  if (f.Has(n) && WholeNumber(f.Text(n)) == 0) return 1;
  // A time beyond what the door counts as time left (99999 from a host that means "no
  // limit") is cut to the most it counts, so that the first minute does not end the call.
  return static_cast<uint16_t>(f.Number(n, 1, TimeWatch::kMostMinutesLeft, 1));
}

void ReadDoor32(const SessionContext& door, HostFile& f) {
  DoorSession& s = door.session;
  ExitInfoRecord& e = s.ExitInfo;
  RecordView user = s.User();
  if (f.lines().size() < kDoor32Lines)
    f.Warn({"has ", std::to_string(f.lines().size()),
            " of its 11 lines; the rest are taken as empty"});
  TakeName(door, f, 6, 7);

  const int64_t comm = f.Choice(1, 2, 2);
  if (comm == 0) {
    e.Set(exitinfo::ConnectSpeed, uint16_t{0});
  } else {
    e.Set(exitinfo::ConnectSpeed, RemoteSpeed(f, 3));
    if (comm == 2) {
      const int64_t handle = f.Number(2, 0, std::numeric_limits<int>::max(), -1);
      if (handle >= 0) s.CallerSocket = static_cast<int>(handle);
    }
  }
  e.Set(exitinfo::UserRecordNumber, static_cast<int16_t>(f.Number(5, 0, 32767, 0)));
  user.Set(user::Security, static_cast<uint16_t>(f.Number(8, 0, 65535, 0)));
  e.Set(exitinfo::MinutesLeft, MinutesLeft(f, 9));
  switch (f.Choice(10, 4, 1)) {
    case 0:
      SetAnsi(s, false);
      break;
    case 2:
      SetAvatar(s);
      break;
    default:
      SetAnsi(s, true);
      break;  // ANSI; RIP and full graphics are served as ANSI
  }
  s.LineNumber = f.Node(11);
}

// "COM2:" gives 2, "COM0:" 0; nullopt for a line that names no port.
std::optional<uint8_t> ComPortOf(const std::string& line) {
  const std::string upper = UpperAscii(line);
  if (upper.rfind("COM", 0) != 0) return std::nullopt;
  std::string digits = upper.substr(3);
  if (!digits.empty() && digits.back() == ':') digits.pop_back();
  const std::optional<int64_t> port = WholeNumber(digits);
  if (!port || *port < 0 || *port > 255 || digits.empty() || digits[0] == '-' || digits[0] == '+')
    return std::nullopt;
  return static_cast<uint8_t>(*port);
}

void ReadDoorSys(const SessionContext& door, HostFile& f) {
  DoorSession& s = door.session;
  ExitInfoRecord& e = s.ExitInfo;
  RecordView user = s.User();
  const size_t count = f.lines().size();
  if (count < kDoorSysShortLines) {
    f.Warn({"has ", std::to_string(count),
            " lines, fewer than the 31 of its short form; the rest are taken as empty"});
  } else if (count > kDoorSysShortLines && count < kDoorSysLines) {
    f.Warn({"has ", std::to_string(count), " lines, neither the 31 nor the 52 of its forms"});
  }
  TakeName(door, f, 10, 36);

  const std::optional<uint8_t> port = ComPortOf(f.Text(1));
  if (!port) f.WarnLine(1, {" \"", f.TextView(1), "\" names no COM port"});
  if (port && *port > 0) s.ComPort = port;  // COM0 names none
  const bool local = port ? *port == 0 : f.Number(2, 0, 65535, 0) == 0;
  e.Set(exitinfo::ConnectSpeed, local ? uint16_t{0} : RemoteSpeed(f, 2));
  s.LineNumber = f.Node(4);

  user.Set(user::Location, ClampText(f.Text(11), 25));
  user.Set(user::VoicePhone, ClampText(f.Text(12), 15));
  user.Set(user::DataPhone, ClampText(f.Text(13), 15));
  user.Set(user::Security, static_cast<uint16_t>(f.Number(15, 0, 65535, 0)));
  constexpr int64_t kMaxI32 = std::numeric_limits<int32_t>::max();
  user.Set(user::NumberOfCalls, static_cast<int32_t>(f.Number(16, 0, kMaxI32, 0)));
  f.Date(user, user::LastDate, 17);
  e.Set(exitinfo::MinutesLeft, MinutesLeft(f, 19));

  const std::string graphics = UpperAscii(f.Text(20));
  if (graphics == "GR" || graphics == "RIP") {
    SetAnsi(s, true);
  } else if (graphics == "NG" || graphics == "7E") {
    // A caller in plain mode whose terminal still takes ANSI (line 39) gets ANSI.
    SetAnsi(s, f.Yes(39));
  } else if (f.Has(20)) {
    f.WarnLine(20, {" \"", f.TextView(20), "\" is none of GR, NG, 7E, RIP; ANSI is used"});
    SetAnsi(s, true);
  }
  user.Set(user::ScreenLength, static_cast<uint16_t>(f.Number(21, 1, 255, 23)));
  e.Set(exitinfo::UserRecordNumber, static_cast<int16_t>(f.Number(26, 0, 32767, 0)));
  if (!f.Text(27).empty()) user.Set(user::Protocol, static_cast<uint8_t>(f.Text(27)[0]));
  user.Set(user::Uploads, static_cast<int32_t>(f.Number(28, 0, kMaxI32, 0)));
  user.Set(user::Downloads, static_cast<int32_t>(f.Number(29, 0, kMaxI32, 0)));
  user.Set(user::TodayK, static_cast<int32_t>(f.Number(30, 0, kMaxI32, 0)));
  e.Set(exitinfo::DownloadLimit, static_cast<uint16_t>(f.Number(31, 0, 65535, 0)));
  f.Date(user, user::BirthDate, 32);
  if (!s.ConfigRead && !f.Text(35).empty())
    s.Config.Set(config::SysopName, ClampText(f.Text(35), 35));
  e.Set(exitinfo::ErrorFreeConnect, f.Yes(38));
  if (IsTimeOfDay(f.Text(45))) user.Set(user::LastTime, f.Text(45));
  user.Set(user::UploadK, static_cast<int32_t>(f.Number(48, 0, kMaxI32, 0)));
  user.Set(user::DownloadK, static_cast<int32_t>(f.Number(49, 0, kMaxI32, 0)));
  user.Set(user::Comment, ClampText(f.Text(50), 80));
  user.Set(user::MsgsPosted, static_cast<uint16_t>(f.Number(52, 0, 65535, 0)));
}

}  // namespace

DropFileKind DropFileKindOf(std::string_view name) {
  const size_t slash = name.find_last_of("/\\:");
  const std::string base =
      UpperAscii(slash == std::string_view::npos ? name : name.substr(slash + 1));
  if (base == "EXITINFO.BBS") return DropFileKind::kExitInfo;
  if (base == "DOOR32.SYS") return DropFileKind::kDoor32Sys;
  if (base == "DOOR.SYS") return DropFileKind::kDoorSys;
  if (base.size() == 12 && base.rfind("DORINFO", 0) == 0 && base.substr(8) == ".DEF")
    return DropFileKind::kDorInfo;
  return DropFileKind::kNone;
}

std::string_view DropFileLabel(DropFileKind kind) {
  switch (kind) {
    case DropFileKind::kExitInfo:
      return "EXITINFO.BBS";
    case DropFileKind::kDorInfo:
      return "DORINFO?.DEF";
    case DropFileKind::kDoor32Sys:
      return "DOOR32.SYS";
    case DropFileKind::kDoorSys:
      return "DOOR.SYS";
    case DropFileKind::kNone:
      break;
  }
  return "no drop file";
}

void ReadHostDropFile(const SessionContext& door, DropFileKind kind, const std::string& name) {
  DoorSession& s = door.session;
  s.DropFile = kind;
  auto file = door.files().Open(name, OpenMode::kRead, Share::kDenyNone);
  s.DropFilePath = file ? file->HostPath() : door.files().Resolve(name).host_path;
  if (s.DropFilePath.empty()) s.DropFilePath = name;
  s.DropFileLines.clear();
  HostFile f(s, kind, s.DropFilePath);
  if (!file) f.Unusable(door, "it cannot be opened (" + door.files().OpenFailureReason() + ")");
  try {
    while (s.DropFileLines.size() < kMostLinesRead) {
      std::optional<std::string> line = file->ReadLine();
      if (!line) break;
      s.DropFileLines.push_back(TrimRight(*line));
    }
  } catch (const RuntimeFailure& failure) {
    f.Unusable(door, std::string("it cannot be read (") + failure.what() + ")");
  }
  file.reset();
  if (s.DropFileLines.empty()) f.Unusable(door, "it is empty");

  // A drop file of another host starts from the settings a DORINFO?.DEF caller gets.
  SetTextDropFileDefaults(s);
  if (kind == DropFileKind::kDoor32Sys) {
    ReadDoor32(door, f);
  } else {
    ReadDoorSys(door, f);
  }
  s.LineKnown = true;
}

std::string_view HostDropFileLineMeaning(DropFileKind kind, size_t n) {
  if (n == 0) return "";
  if (kind == DropFileKind::kDoor32Sys && n <= kDoor32Lines) return kDoor32LineMeanings[n - 1];
  if (kind == DropFileKind::kDoorSys && n <= kDoorSysLines) return kDoorSysLineMeanings[n - 1];
  if (kind == DropFileKind::kDorInfo && n <= kDorInfoLines) return kDorInfoLineMeanings[n - 1];
  return "not read";
}

bool HostDropFileLineIsSecret(DropFileKind kind, size_t n) {
  return kind == DropFileKind::kDoorSys && n == kPasswordLine;
}

}  // namespace yoxi
