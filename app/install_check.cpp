/*
 * Rehearses the door's start-up and writes what it finds to a stream, ending in a verdict on
 * whether the door would start. CheckInstallation reads the door's files as start-up does, catches
 * the exceptions that would end the door, and goes on to report what was read by then. Two lists
 * gather findings along the way: stops, for what would end the start-up, and the session's
 * Warnings, for lesser matters. Report looks file names up and writes the labelled lines, while
 * the Warn helpers only add to Warnings. Both lists are printed last, because the steps before can
 * still add to them.
 */
#include "app/install_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/history_streams.h"
#include "app/switches.h"
#include "app/zeb_version.h"
#include "door/door.h"
#include "door/run_door.h"
#include "door/session/bbs_records.h"
#include "door/session/door_startup.h"
#include "door/session/drop_files.h"
#include "door/session/host_drop_files.h"
#include "door/term/text.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/host_check.h"

namespace zeb {

namespace {

using yoxi::Door;

std::string Shown(std::string_view text) { return yoxi::ForSysopTerminal(text); }

std::string OnOff(bool on) { return on ? "on" : "off"; }

// Start-up messages as one line: their lines joined by blanks.
std::string OneLine(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // The trailing line ends are gone by now, so only inner ones become blanks: "A\nB\n\n" gives "A
  // B", and a text of line ends alone gives an empty string, which the caller tests for.
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

// Writes the report's labelled lines and looks up the files they name. It holds only references,
// so the door and the stream must outlive it.
class Report {
 public:
  Report(Door& door, std::ostream& out) : door_(door), out_(out) {}

  void Line(std::string_view label, std::string_view value) { yoxi::CheckLine(out_, label, value); }
  // The same with the value in pieces, each written where it stands.
  void Line(std::string_view label, std::initializer_list<std::string_view> value) {
    // The pieces are views, so whatever they point to must live until this call returns.
    yoxi::CheckLine(out_, label, value);
  }

  // One file the start-up looks for, shown as the Linux path it resolves to; when_missing
  // says what its absence means, if it is no fault.
  void File(std::string_view label, std::string_view dos_name, std::string_view when_missing = {}) {
    // An empty name is allowed here: FileIn skips it and the line then reads "(no name)".
    FileIn(label, {dos_name}, when_missing);
  }

  // The first of several places (at most two) that holds the file, or where it was looked
  // for (each place once) when none does; which of the names found it.
  std::optional<size_t> FileIn(std::string_view label,
                               std::initializer_list<std::string_view> names,
                               std::string_view when_missing = {}) {
    // A slot that is not filled stays an empty string, which lets the "not found" line below print
    // both slots without asking how many are in use.
    std::array<std::string, 2> looked;
    size_t count = 0;
    for (size_t i = 0; i < names.size() && i < looked.size(); ++i) {
      const std::string_view name = names.begin()[i];
      // Skipping does not renumber the places: with names {"", "X"} and X found, the result is 1.
      // Callers use the result as an index into their own list of names.
      if (name.empty()) continue;
      yoxi::ResolvedName r = door_.files().Resolve(name);
      if (r.found) {
        Line(label, r.host_path);
        // The first hit ends the search, so a file in the second place is never mentioned when the
        // first place has one.
        return i;
      }
      std::string where = r.host_path.empty()
                              ? std::string(name) + " (its drive or directory does not exist)"
                              : std::move(r.host_path);
      // Two names can resolve to one path, for example when the system directory is also the
      // current one. Such a path is kept once, so the line does not read "X or X".
      if (std::none_of(looked.begin(), looked.begin() + count,
                       [&where](const std::string& l) { return SameName(l, where); })) {
        looked[count++] = std::move(where);
      }
    }
    if (count == 0) {
      Line(label, "(no name)");
      return std::nullopt;
    }
    // With one place looked in, the " or " and looked[1] are both empty and the line names that
    // place alone. The "; " appears only when there is a meaning to follow it.
    Line(label, {"not found: ", looked[0], count > 1 ? " or " : "", looked[1],
                 when_missing.empty() ? "" : "; ", when_missing});
    return std::nullopt;
  }

  // Names are matched without regard to case, so two that differ only in case are one.
  static bool SameName(const std::string& a, const std::string& b) {
    // The sizes must be compared first, because this form of std::equal reads as many characters
    // from b as a has. The casts are needed because std::toupper is undefined for negative char
    // values, which bytes above 127 can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::toupper(static_cast<unsigned char>(x)) ==
                    std::toupper(static_cast<unsigned char>(y));
           });
  }

 private:
  Door& door_;
  std::ostream& out_;
};

// A file of fixed-size records whose size is not a whole number of them.
void WarnPartialRecords(Door& door, const std::string& label, const std::string& dos_name,
                        size_t record_size, std::string_view consequence) {
  auto file = door.files().Open(dos_name, yoxi::OpenMode::kRead, yoxi::Share::kDenyNone);
  // A file that does not open gives no warning here; its absence is told by its own line in the
  // report.
  if (!file) return;
  const uint64_t size = file->Size();
  // With 118-byte records, a file of 250 bytes leaves a remainder of 14 and is warned about. An
  // empty file leaves 0 and passes.
  if (size % record_size == 0) return;
  door.session.Warnings.push_back(label + " (" + file->HostPath() + ") is " + std::to_string(size) +
                                  " bytes, not a whole number of " + std::to_string(record_size) +
                                  "-byte records; " + std::string(consequence));
}

// A history file that is its header record alone: the front-end has made or packed it and
// had no call since, so the report lists none from it. (A part record after the header
// has its own warning.)
void WarnHeaderOnly(Door& door, const std::string& label, const std::string& dos_name) {
  auto file = door.files().Open(dos_name, yoxi::OpenMode::kRead, yoxi::Share::kDenyNone);
  // The size must match exactly: a file with one whole record more holds a call, and one with a
  // few bytes more is a case for WarnPartialRecords.
  if (!file || file->Size() != yoxi::kHistoryRecordSize) return;
  door.session.Warnings.push_back(label + " (" + file->HostPath() +
                                  ") holds only its header record: no call since the front-end "
                                  "made or packed it, so none is listed");
}

// A directory the BBS's files name, as the Linux path it resolves to.
std::string HostDirectory(Door& door, const std::string& dos_dir) {
  // The directory is looked up without its trailing separators, so "C:\RA\" is resolved as
  // "C:\RA". A lone "\" is kept, since stripping it would leave an empty name.
  std::string dir = dos_dir;
  while (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  const yoxi::ResolvedName r = door.files().Resolve(dir);
  if (r.found) return r.host_path;
  return r.host_path.empty() ? dos_dir + " (its drive or directory does not exist)"
                             : r.host_path + " (not found)";
}

std::string TerminalMode(const yoxi::DoorSession& s) {
  // AVATAR is tested first, so a session with both flags set is shown as AVATAR.
  std::string mode = s.RemoteAvatar ? "AVATAR" : s.RemoteAnsi ? "ANSI" : "plain text";
  if (s.LocalOnly) mode += ", local session";
  return mode;
}

}  // namespace

// Works on the door it is given and changes it: the session is filled by the start-up reading,
// Warnings grows, StartupMessages may be cleared and the language is closed at the end.
int CheckInstallation(Door& door, const std::vector<std::string>& words, std::ostream& out,
                      const yoxi::HostOptions& options) {
  yoxi::DoorSession& s = door.session;
  Report report(door, out);
  out << yoxi::kDoorTitle << " installation check\n\n";

  // Where the start-up would stop, in the order it meets them: the console first (before
  // any file is read), then the files, then the caller's link and its trace.
  std::vector<std::string> stops;
  const yoxi::HostCheck console = yoxi::CheckConsole(options);
  // An empty problem means the check passed. The order of the additions to stops matters, since
  // the verdict presents its first entry as the place where the door stops.
  if (!console.problem.empty()) stops.push_back(console.problem);
  try {
    yoxi::ReadDoorFiles(door);
  } catch (const yoxi::DoorExit& e) {
    std::string said = OneLine(Shown(s.StartupMessages));
    stops.push_back((said.empty() ? std::string("the door ends") : said) + " (exit code " +
                    std::to_string(e.code) + ")");
    // These messages are now part of the stop's text; left in place, they would be printed a
    // second time under "Start-up messages". A run-time error does not take them over, so in that
    // case they stay for that section.
    s.StartupMessages.clear();
  } catch (const yoxi::RuntimeFailure& f) {
    stops.push_back("run-time error " + std::to_string(f.code()) + ": " + f.what());
  }

  out << "Environment\n";
  for (const char* name : {"RA", "DORINFO", "DORNODE", "FD", "FD2", "FD3"}) {
    // Get tells an unset variable from one set to nothing: the second is shown as an empty value.
    // The history section below treats the two alike.
    const std::optional<std::string> value = door.env().Get(name);
    report.Line(std::string("  ") + name, value ? *value : "(not set)");
  }

  out << "\nFiles\n";
  const std::string ra_dir = yoxi::AddBackslash(door.env().Value("RA"));
  // The bare name comes before the one under the RA directory, so when both files exist the line
  // shows the bare name's.
  report.FileIn("  CONFIG.RA", {"Config.Ra", ra_dir + "Config.RA"});
  if (!s.DorInfoOnly) report.FileIn("  MODEM.RA", {"Modem.Ra", s.SystemPath + "Modem.RA"});
  // Only the drop files that this choice names get a line below.
  const yoxi::DropFileChoice drop = yoxi::ChooseDropFiles(yoxi::DropFileSettingOf(door));
  if (drop.exit_info) report.File("  EXITINFO.BBS", *drop.exit_info);
  if (!drop.dor_info.empty())
    report.File("  DORINFO?.DEF", drop.dor_info,
                s.ExitInfoLoaded ? "not needed with EXITINFO.BBS" : "");
  if (drop.host_file)
    report.File("  " + std::string(yoxi::DropFileLabel(drop.host_kind)), *drop.host_file);
  report.File("  USERON.BBS", s.SystemPath + "UserOn.BBS", "nobody is listed on line");
  report.FileIn("  LANGUAGE.RA", {"Language.Ra", s.SystemPath + "Language.Ra"});
  report.File("  .RAL file", s.Language.Get(yoxi::language::RalFile));
  report.FileIn("  LIMITS.RA", {"LIMITS.RA", s.SystemPath + "LIMITS.RA"});
  report.File("  LASTCALL.BBS", s.SystemPath + "LastCall.BBS", "no callers are listed");
  report.File("  ZEB.CTL", s.SystemPath + "ZEB.CTL", "the command-line words decide");
  report.File("  log file", door.log.LogFileName(), "made at the first log line");
  if (s.Config.Get(yoxi::config::MultiLine))
    report.File("  activity file", door.log.ActivityFileName(s.LineNumber),
                "written while the door runs");

  out << "\nMailer history (read with inbound or outbound history on)\n";
  constexpr std::string_view kNoFrontEnd = "no such front-end: its calls are not listed";
  // The labels are indexed by stream number, so they must keep the order of the streams: inbound 1
  // to 3, then outbound 1 to 3.
  constexpr const char* kStreamLabels[] = {"  inbound 1",  "  inbound 2",  "  inbound 3",
                                           "  outbound 1", "  outbound 2", "  outbound 3"};
  std::vector<std::string> history_files;  // the first of a stream's names that is there
  for (size_t i = 0; i < std::size(kStreamLabels); ++i) {
    // These names are built by the same code that OpenHistoryFiles uses, so the report looks where
    // the streams would be opened.
    const std::array<std::string, 2> names = HistoryFileNames(door.env(), i);
    // A front-end whose variable is unset has no directory: nothing is looked for there.
    std::array<std::string_view, 2> unset;
    size_t unset_count = 0;
    for (size_t j = 0; j < names.size(); ++j) {
      // HistoryVariables returns a temporary array, but its elements point to string literals, so
      // the view stays valid after the array is gone.
      const std::string_view variable = HistoryVariables(i)[j];
      // Both names of inbound 1 come from FD, so an unset FD is noted once. Inbound 2 uses FD and
      // FD2 and can note both, which reads "FD and FD2 are not set".
      if (names[j].empty() && std::find(unset.begin(), unset.begin() + unset_count, variable) ==
                                  unset.begin() + unset_count)
        unset[unset_count++] = variable;
    }
    const std::string_view and_second = unset_count > 1 ? " and " : "";
    const std::string_view not_set = unset_count == 0   ? ""
                                     : unset_count == 1 ? " is not set"
                                                        : " are not set";
    // One name left is enough to go on: FileIn skips the empty one and looks for the other.
    if (names[0].empty() && names[1].empty()) {
      report.Line(kStreamLabels[i], {"not looked for: ", unset[0], and_second, unset[1], not_set});
      continue;
    }
    // With every variable set the absence says only that there is no such front-end.
    std::string unset_text;
    if (unset_count > 0) {
      unset_text.append(unset[0]).append(and_second).append(unset[1]).append(not_set);
      unset_text.append("; ").append(kNoFrontEnd);
    }
    // This view may point into unset_text, which therefore has to be declared outside the block
    // that fills it and live until FileIn has returned.
    const std::string_view when_missing =
        unset_count > 0 ? std::string_view(unset_text) : kNoFrontEnd;
    if (const auto found = report.FileIn(kStreamLabels[i], {names[0], names[1]}, when_missing)) {
      const std::string& name = names[*found];
      // Streams can share a file: if FD and FD2 name the same directory, inbound 1 and inbound 2
      // may both fall back to its INBOUND.HIS. Keeping the name once avoids doubled warnings
      // below.
      if (std::find(history_files.begin(), history_files.end(), name) == history_files.end())
        history_files.push_back(name);
    }
  }

  out << "\n";
  yoxi::ReportDropFile(s, out);

  out << "\nSession\n";
  report.Line("  caller", s.User().Get(yoxi::user::Name));
  report.Line("  line", std::to_string(s.LineNumber) + (s.LineKnown ? "" : " (not settled)"));
  report.Line("  speed", std::to_string(s.ExitInfo.Get(yoxi::exitinfo::ConnectSpeed)));
  report.Line("  terminal", TerminalMode(s));
  report.Line("  minutes left", std::to_string(s.ExitInfo.Get(yoxi::exitinfo::MinutesLeft)));
  report.Line("  security", std::to_string(s.User().Get(yoxi::user::Security)));
  report.Line("  system path", s.SystemPath.empty() ? "(empty: the current directory)"
                                                    : HostDirectory(door, s.SystemPath));
  report.Line("  BBS", s.Config.Get(yoxi::config::BbsName));
  report.Line("  sysop", s.Config.Get(yoxi::config::SysopName));
  report.Line("  language", s.Language.Get(yoxi::language::Name) + " (" +
                                std::to_string(door.language.PromptCount) + " prompts)");

  SwitchSource source;
  Switches switches;
  try {
    switches = ReadSwitches(door, words, &source);
  } catch (const yoxi::RuntimeFailure& f) {
    // A failure here counts as a warning and not as a stop. The assignment to switches has then
    // not happened, so the lines below show its initial values.
    s.Warnings.push_back(std::string("ZEB.CTL cannot be read: ") + f.what());
  }
  report.Line("  switches from", source.control_file ? "ZEB.CTL" : "the command-line words");
  report.Line("  inbound history", OnOff(switches.InboundHistory));
  report.Line("  outbound history", OnOff(switches.OutboundHistory));
  report.Line("  message offer", OnOff(switches.MessageOffer));

  WarnPartialRecords(
      door, "LIMITS.RA", s.SystemPath + "LIMITS.RA", yoxi::kLimitsRecordSize,
      "the door stops with a run-time error when the sysop changes the security level");
  WarnPartialRecords(door, "LASTCALL.BBS", s.SystemPath + "LastCall.BBS", yoxi::kLastCallRecordSize,
                     "the part record at the end is not listed");
  WarnPartialRecords(door, "USERON.BBS", s.SystemPath + "UserOn.BBS", yoxi::kUserOnRecordSize,
                     "the part record at the end is not read");
  for (const std::string& name : history_files) {
    // Keeps the part after the last backslash: "C:\FD\INB1.HIS" is labelled "INB1.HIS". The full
    // path still appears in the warning.
    const std::string label = name.substr(name.rfind('\\') + 1);
    WarnPartialRecords(door, label, name, yoxi::kHistoryRecordSize,
                       "the part record at the end is not read");
    // A file gets at most one of these two warnings, since the size of a lone header record is a
    // whole number of records.
    WarnHeaderOnly(door, label, name);
  }
  // A badly damaged .RAL can have thousands of such prompts: the first few are named,
  // the rest counted, so the report stays readable.
  constexpr size_t kNamedPrompts = 10;
  const auto damaged = door.language.DamagedPrompts(kNamedPrompts);
  for (const uint16_t prompt : damaged.first)
    s.Warnings.push_back(".RAL file " + door.language.RalHostPath() + ": the index of prompt " +
                         std::to_string(prompt) +
                         " points outside the file, backwards or past 255 characters");
  // The count covers all damaged prompts and first holds at most ten: with 37 damaged, ten are
  // named and this line says 27 more.
  if (damaged.count > damaged.first.size())
    s.Warnings.push_back(".RAL file " + door.language.RalHostPath() + ": and " +
                         std::to_string(damaged.count - damaged.first.size()) +
                         " more prompts like these");
  door.language.CloseLanguage();

  out << "\nCaller's link, console and trace\n";
  // Settled before the checks below add to stops, so a link problem does not keep a trace problem
  // out of the verdict. When start-up already stops earlier, the session is local or the caller
  // has no name, both checks still get their lines but add no stop.
  const bool link_used = stops.empty() && !s.LocalOnly && !s.User().Get(yoxi::user::Name).empty();
  if (s.LocalOnly) {
    report.Line("  link", "none: a local session (connect speed 0)");
    // Searching backwards from position 0 can match only at the start, so this tests whether the
    // text begins with "none".
    if (console.what.rfind("none", 0) == 0)
      stops.push_back("a local session needs the sysop's keyboard, and there is no console");
  } else {
    yoxi::HostOptions link_options = options;
    // A telnet host's DOOR32.SYS hands its socket when the sysop chose no link; a handle
    // that is no socket leaves the caller on the link of the options, as at start-up.
    if (s.CallerSocket && !options.link_given) {
      // The socket is tried on a copy, so the options stay as given if it is refused. A
      // CallerSocket of 5 becomes the link "socket:5" with telnet on.
      yoxi::HostOptions socket = options;
      socket.link = "socket:" + std::to_string(*s.CallerSocket);
      socket.telnet = true;
      const yoxi::HostCheck offered = yoxi::CheckCallerLink(socket, s.ComPort);
      if (offered.problem.empty()) {
        link_options = socket;
      } else {
        report.Line("  drop file socket",
                    "not used: " + offered.problem + "; the caller is on the link below");
      }
    }
    // Checks whichever link was settled on; for an accepted socket this second check supplies the
    // text of the link line.
    const yoxi::HostCheck link = yoxi::CheckCallerLink(link_options, s.ComPort);
    report.Line("  link", link.what);
    // Every value other than "backspace" is shown as the Del key.
    report.Line("  caller's DEL", options.del_key == "backspace"
                                      ? "Backspace (--del-key=backspace)"
                                      : "the Del key (--del-key=delete)");
    if (link_used && !link.problem.empty())
      stops.push_back("Unable to initialize fossil driver!! (" + link.problem + ")");
  }
  report.Line("  console", console.what);
  const yoxi::HostCheck trace = yoxi::CheckTrace(options);
  report.Line("  trace", trace.what.empty() ? "none" : trace.what);
  if (link_used && !trace.problem.empty())
    stops.push_back("Unable to initialize fossil driver!! (" + trace.problem + ")");

  if (!s.Warnings.empty()) {
    out << "\nWarnings\n";
    for (const std::string& w : s.Warnings) {
      out << "  ";
      yoxi::WriteForSysopTerminal(out, w);
      out << "\n";
    }
  }
  if (!s.StartupMessages.empty()) {
    out << "\nStart-up messages\n";
    yoxi::WriteForSysopTerminal(out, s.StartupMessages);
  }
  out << "\n";
  if (stops.empty()) {
    out << "Verdict: the door would start" << (s.Warnings.empty() ? "" : " (see the warnings)")
        << ".\n";
  } else {
    out << "Verdict: the door would stop here: " << stops[0] << "\n";
    // Further reasons follow in the order they were found, so that one run names several things to
    // put right.
    for (size_t i = 1; i < stops.size(); ++i) out << "  and then: " << stops[i] << "\n";
  }
  // The result is 0 whatever the verdict says; a caller that needs the outcome has to take it from
  // the text.
  return 0;
}

}  // namespace zeb
