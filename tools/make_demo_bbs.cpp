// make_demo_bbs DESCRIPTION OUTPUT_DIRECTORY
//
// Turns the readable description of a BBS (demo/demo-bbs.txt) into the files a real RA
// system would hold: OUTPUT/system with CONFIG.RA, MODEM.RA, LIMITS.RA, LANGUAGE.RA, the
// .RAL prompt files, LASTCALL.BBS, USERON.BBS, USERDOES.n, ZEB.CTL and the mail
// front-end's history files under OUTPUT/system/FD, and a node directory with
// EXITINFO.BBS. The description's format is explained at the top of demo-bbs.txt.
//
// Dates in mailer history may be "today" or "today-N", read from the clock when the tool
// runs, so that the demo's mailer calls are today's whenever it is made.
#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/bbs_fixture.h"

namespace {

namespace fx = yoxi::fixture;
namespace fs = std::filesystem;

// Raised for input the tool can't use. MakeBbs catches this type alone to add the section and its
// line, so a check that throws something else reaches main without that context.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A whole decimal number, or a failure that names the text.
long ParseNumber(const std::string& text) {
  // Stays 0 when stol throws, on empty text, text without digits or a number out of range, so the
  // single test below covers those cases as well as trailing characters: "12x" uses 2 of 3
  // characters and fails. A sign is accepted.
  size_t used = 0;
  long value = 0;
  try {
    value = std::stol(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size()) throw Failure("\"" + text + "\" is not a number");
  return value;
}

// Stripping the carriage return as well lets a description saved with CR LF line ends read the
// same as one with plain LF. Text of nothing but blanks gives an empty string.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// "\xNN" gives byte NN, "\\" a backslash; everything else stays as written.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // The bound makes sure both digits exist before they are read. A "\x" without two hex digits
    // after it falls through to the last branch and stays as written.
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' &&
        isxdigit(static_cast<unsigned char>(s[i + 2])) &&
        isxdigit(static_cast<unsigned char>(s[i + 3]))) {
      out += static_cast<char>(std::stoi(s.substr(i + 2, 2), nullptr, 16));
      // With the loop's own step this passes all four characters: "\x41" becomes the one byte
      // 0x41.
      i += 3;
    } else if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\\') {
      out += '\\';
      // Skipping the second backslash keeps it from starting another escape, so "\\x41" gives a
      // backslash followed by the plain text x41.
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Splits a table row at each '|'. The order of steps matters: cells are split and trimmed before
// they are unescaped, so "\x7C" can put a '|' inside a cell and "\x20" can keep a blank at its
// edge.
std::vector<std::string> Columns(const std::string& line) {
  std::vector<std::string> cols;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, '|')) cols.push_back(Unescape(Trim(cell)));
  // getline reports no empty cell after a final '|', so it is added here: "a|b|" gives three
  // cells, the last one empty.
  if (!line.empty() && line.back() == '|') cols.push_back("");
  return cols;
}

// One [SECTION] of the description: its key = value lines and its table rows.
struct Section {
  std::string name;
  std::string argument;  // what follows the name in the header ([HISTORY INBOUND.HIS])
  // Sorted by key, not in the order written; a key given twice keeps its last value.
  std::map<std::string, std::string> values;
  std::vector<std::vector<std::string>> rows;
  // Line of the section's header, counted from 1, for MakeBbs to name in errors.
  int line = 0;

  // The fallback serves a missing key only; a key written with nothing after the '=' gives an
  // empty string. Number and Flag differ: they treat an empty value as missing too.
  std::string Value(const std::string& key, const std::string& fallback = "") const {
    const auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
  }
  long Number(const std::string& key, long fallback) const {
    const std::string v = Value(key);
    return v.empty() ? fallback : ParseNumber(v);
  }
  // The words are matched exactly, in lower case. Any other non-empty text is false, even where
  // the fallback is true.
  bool Flag(const std::string& key, bool fallback = false) const {
    const std::string v = Value(key);
    if (v.empty()) return fallback;
    return v == "yes" || v == "on" || v == "1" || v == "true";
  }
};

// Reads the description line by line: a header opens a section, and each later line goes into the
// section opened last, as a value or a row. Section names and keys aren't checked here; MakeFile
// rejects a name it doesn't know.
std::vector<Section> ReadDescription(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw Failure("cannot read " + path);
  std::vector<Section> sections;
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      Section s;
      const std::string header = Trim(line.substr(1, line.size() - 2));
      // "HISTORY INBOUND.HIS" splits at index 7 into name and argument. With no blank, npos makes
      // substr take the whole header as the name.
      const size_t blank = header.find(' ');
      s.name = header.substr(0, blank);
      if (blank != std::string::npos) s.argument = Trim(header.substr(blank + 1));
      s.line = number;
      sections.push_back(s);
      continue;
    }
    // Must come before sections.back(), which is undefined on an empty vector.
    if (sections.empty())
      throw Failure(path + ":" + std::to_string(number) + ": text before the first [section]");
    Section& s = sections.back();
    const size_t equals = line.find('=');
    // A '|' anywhere makes the line a table row, even if it also holds '='. A line with neither
    // becomes a row of one cell. Only the first '=' separates, so a value may contain more of
    // them.
    if (line.find('|') == std::string::npos && equals != std::string::npos) {
      s.values[Trim(line.substr(0, equals))] = Unescape(Trim(line.substr(equals + 1)));
    } else {
      s.rows.push_back(Columns(line));
    }
  }
  return sections;
}

// A row may stop early: columns it lacks read as empty. The static string gives the returned
// reference something to point to that outlives the call.
const std::string& Cell(const std::vector<std::string>& row, size_t i) {
  static const std::string empty;
  return i < row.size() ? row[i] : empty;
}

long NumberCell(const std::vector<std::string>& row, size_t i, long fallback = 0) {
  const std::string& c = Cell(row, i);
  return c.empty() ? fallback : ParseNumber(c);
}

// A name from the description: a bare file name lives in the system directory.
std::string InSystem(const std::string& system, const std::string& name) {
  // An empty name stays empty, so a directory left unset is stored as unset and doesn't turn into
  // the system directory. A name with either kind of slash is taken as a path already and kept as
  // it is.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
    return name;
  return system + "/" + name;
}

std::tm Today() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

// "today", "today-N" or "MM-DD": month and day.
std::pair<uint16_t, uint16_t> MonthDay(const std::string& text) {
  if (text.rfind("today", 0) == 0) {
    std::tm t = Today();
    // Position 6 is just past "today-", so "today-3" takes 3 off the day of the month.
    if (text.size() > 5) t.tm_mday -= static_cast<int>(ParseNumber(text.substr(6)));
    std::mktime(&t);  // brings a day before the first back into the month before
    // tm_mon counts from 0, the result from 1.
    return {static_cast<uint16_t>(t.tm_mon + 1), static_cast<uint16_t>(t.tm_mday)};
  }
  if (text.size() != 5 || text[2] != '-')
    throw Failure("a date is today, today-N or MM-DD, not " + text);
  return {static_cast<uint16_t>(ParseNumber(text.substr(0, 2))),
          static_cast<uint16_t>(ParseNumber(text.substr(3, 2)))};
}

// The shape is checked first so that both substr calls have their two digits: "08:05" gives 8 and
// 5, as ParseNumber reads decimal despite the leading zero.
std::pair<uint16_t, uint16_t> HourMinute(const std::string& text) {
  if (text.size() != 5 || text[2] != ':') throw Failure("a time is HH:MM, not " + text);
  return {static_cast<uint16_t>(ParseNumber(text.substr(0, 2))),
          static_cast<uint16_t>(ParseNumber(text.substr(3, 2)))};
}

void MakeFile(const Section& s, const std::string& system, const std::string& output,
              bool multi_line);

void MakeBbs(const std::vector<Section>& sections, const std::string& output) {
  // Made absolute because this path is also stored in the files, as CONFIG.RA's system path and in
  // front of bare names, where it has to hold whatever directory a reader starts in.
  const std::string system = fs::absolute(fs::path(output) / "system").lexically_normal().string();
  // Deletes everything already under output, so no file of an earlier run survives. The
  // description has been read by then, so one that can't be parsed leaves the old output alone.
  fs::remove_all(output);
  fs::create_directories(system);
  bool multi_line = false;
  // A pass of its own, because the place of EXITINFO.BBS depends on this flag and its section may
  // come before [CONFIG.RA].
  for (const Section& s : sections)
    if (s.name == "CONFIG.RA") multi_line = s.Flag("multi line");

  for (const Section& s : sections) {
    try {
      MakeFile(s, system, output, multi_line);
    } catch (const Failure& e) {
      throw Failure("in [" + s.name + "] at line " + std::to_string(s.line) + ": " + e.what());
    }
  }
}

// Writes the file one section describes.
void MakeFile(const Section& s, const std::string& system, const std::string& output,
              bool multi_line) {
  if (s.name == "CONFIG.RA") {
    fx::ConfigValues v;
    v.version = static_cast<uint16_t>(s.Number("version", 0x200));
    v.system_path = system;
    v.bbs_name = s.Value("bbs name", v.bbs_name);
    v.sysop_name = s.Value("sysop name", v.sysop_name);
    v.log_name = InSystem(system, s.Value("log", "RA*N.LOG"));
    v.multi_line = multi_line;
    v.node_dir = s.Value("node dir").empty() ? "" : InSystem(system, s.Value("node dir"));
    v.short_log = s.Flag("short log");
    v.hide_sysop = s.Flag("hide sysop");
    // One span serves all seven days. "08:00-22:00" has 11 characters: the start is the first 5,
    // the end the 5 from position 6. Text too short to hold an end gets 22:00.
    const std::string paging = s.Value("paging", "08:00-22:00");
    for (size_t day = 0; day < 7; ++day) {
      v.paging_start[day] = paging.substr(0, 5);
      v.paging_end[day] = paging.size() >= 11 ? paging.substr(6, 5) : "22:00";
    }
    v.status_foreground = static_cast<uint8_t>(s.Number("status foreground", 0));
    v.status_background = static_cast<uint8_t>(s.Number("status background", 7));
    v.chat_foreground = static_cast<uint8_t>(s.Number("wants chat foreground", 7));
    v.chat_background = static_cast<uint8_t>(s.Number("wants chat background", 0));
    v.text_dir = InSystem(system, s.Value("text dir"));
    v.message_dir = InSystem(system, s.Value("message dir"));
    v.external_chat = s.Value("external chat");
    fx::WriteConfig(system, v);
    if (!v.node_dir.empty()) fs::create_directories(v.node_dir);
  } else if (s.name == "MODEM.RA") {
    // Filled by position, as are the records built from rows below, so the order must match the
    // field order of the structs in bbs_fixture.h.
    fx::WriteModem(system, {s.Flag("send break"), s.Value("error correction", "V42BIS")});
  } else if (s.name == "LIMITS.RA") {
    std::vector<fx::LimitsValues> records;
    for (const auto& row : s.rows) {
      fx::LimitsValues v{
          static_cast<uint16_t>(NumberCell(row, 0)), static_cast<uint16_t>(NumberCell(row, 1)), {}};
      // The third column holds up to twelve limits separated by blanks, in the order LimitsValues
      // gives. With "60 120" the first two are set and the other ten stay 0.
      std::istringstream downloads(Cell(row, 2));
      for (uint16_t& d : v.download) downloads >> d;
      records.push_back(v);
    }
    fx::WriteLimits(system, records);
  } else if (s.name == "LANGUAGE.RA") {
    std::vector<fx::LanguageValues> records;
    for (const auto& row : s.rows)
      records.push_back(
          {Cell(row, 0), InSystem(system, Cell(row, 1)), InSystem(system, Cell(row, 2))});
    fx::WriteLanguages(system, records);
  } else if (s.name == "PROMPTS") {
    std::map<uint16_t, std::string> prompts;
    // A prompt number given twice keeps the later text. Numbers left out become empty prompts, and
    // a prompt count of 0 lets the highest number set the size.
    for (const auto& row : s.rows)
      prompts[static_cast<uint16_t>(NumberCell(row, 0))] = Cell(row, 1);
    fx::WriteRal(system, prompts, s.argument.empty() ? "ENGLISH.RAL" : s.argument,
                 static_cast<uint16_t>(s.Number("prompt count", 0)));
  } else if (s.name == "LASTCALL.BBS") {
    std::vector<fx::LastCallValues> records;
    for (const auto& row : s.rows)
      records.push_back({static_cast<uint8_t>(NumberCell(row, 0)), Cell(row, 1), Cell(row, 2),
                         static_cast<uint16_t>(NumberCell(row, 3)),
                         static_cast<int32_t>(NumberCell(row, 4, 1)), Cell(row, 5), Cell(row, 6),
                         static_cast<uint8_t>(NumberCell(row, 7))});
    fx::WriteLastCall(system, records);
  } else if (s.name == "USERON.BBS") {
    std::vector<fx::UserOnValues> records;
    for (const auto& row : s.rows)
      records.push_back({Cell(row, 0), static_cast<uint8_t>(NumberCell(row, 1)),
                         static_cast<uint16_t>(NumberCell(row, 2)), Cell(row, 3),
                         static_cast<uint8_t>(NumberCell(row, 4)),
                         static_cast<uint8_t>(NumberCell(row, 5)), Cell(row, 6)});
    fx::WriteUserOn(system, records);
  } else if (s.name == "USERDOES") {
    // The default "." holds no slash, so it becomes system/., the system directory itself.
    const std::string dir = InSystem(system, s.Value("dir", "."));
    for (const auto& row : s.rows)
      fx::WriteUserDoes(dir, static_cast<int>(NumberCell(row, 0)), Cell(row, 1));
  } else if (s.name == "HISTORY") {
    std::vector<fx::HistoryValues> records;
    // Rows are passed on in the order written, so the description must list calls oldest first, as
    // the history file keeps them.
    for (const auto& row : s.rows) {
      const auto [month, day] = MonthDay(Cell(row, 0));
      const auto [hour, minute] = HourMinute(Cell(row, 1));
      records.push_back({month, day, hour, minute, Cell(row, 2), Cell(row, 3),
                         static_cast<uint16_t>(NumberCell(row, 4))});
    }
    // The header record: when the front-end made or last packed the file ("DATE HH:MM").
    std::optional<fx::HistoryValues> header;
    // Without a "made" value the header stays unset and WriteHistory dates the file itself.
    if (const std::string made = s.Value("made"); !made.empty()) {
      const size_t blank = made.find(' ');
      if (blank == std::string::npos) throw Failure("made is DATE HH:MM, not " + made);
      const auto [month, day] = MonthDay(made.substr(0, blank));
      const auto [hour, minute] = HourMinute(Trim(made.substr(blank + 1)));
      header = fx::HistoryValues{month, day, hour, minute};
    }
    fx::WriteHistory(system, s.argument, records, header);
  } else if (s.name == "ZEB.CTL") {
    std::vector<std::string> lines;
    // A line holding '=' but no '|' was stored as a value, so it is put back together here. Plain
    // lines therefore come first, then the key=value lines in key order, without blanks around the
    // '='.
    for (const auto& row : s.rows) lines.push_back(Cell(row, 0));
    for (const auto& [key, value] : s.values) lines.push_back(key + "=" + value);
    fx::WriteZebCtl(system, lines);
  } else if (s.name == "PAGESTAT.RA") {
    fx::WritePageStat(system, s.Value("mode", "1"));
  } else if (s.name == "EXITINFO.BBS") {
    // The defaults of ExitInfoValues serve as fallbacks, so the section needs to name only what
    // differs.
    fx::ExitInfoValues v;
    v.speed = static_cast<uint16_t>(s.Number("speed", v.speed));
    v.name = s.Value("name", v.name);
    v.location = s.Value("city", v.location);
    v.security = static_cast<uint16_t>(s.Number("security", v.security));
    v.minutes_left = static_cast<uint16_t>(s.Number("minutes left", v.minutes_left));
    v.minutes_used = static_cast<int16_t>(s.Number("minutes used", v.minutes_used));
    v.ansi = s.Flag("ansi", true);
    v.avatar = s.Flag("avatar");
    v.status_page = static_cast<uint8_t>(s.Number("status page", v.status_page));
    v.language_number = static_cast<uint8_t>(s.Number("language", v.language_number));
    v.date_format = static_cast<uint8_t>(s.Number("date format", v.date_format));
    v.calls = static_cast<int32_t>(s.Number("calls", v.calls));
    v.total_calls = static_cast<int32_t>(s.Number("total calls", v.total_calls));
    v.last_caller = s.Value("last caller", v.last_caller);
    v.handle = s.Value("handle");
    // Resolved against output, whereas the "node dir" of [CONFIG.RA] goes through InSystem. The
    // two are separate settings and must be written to match.
    const std::string node = fs::absolute(fs::path(output) / s.Value("node dir", "node1")).string();
    fs::create_directories(node);
    // On a single-line system the file goes into the system directory, though the node directory
    // is still created.
    fx::WriteExitInfo(multi_line ? node : system, v);
  } else {
    // A misspelt section name stops the run, so it can't silently leave a file out.
    throw Failure("unknown section");
  }
}

}  // namespace

// Exit status is 2 for wrong usage and 1 for a failure while reading or writing, including errors
// thrown by the filesystem library. Files written before a failure stay on disk.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_demo_bbs DESCRIPTION OUTPUT_DIRECTORY\n";
    return 2;
  }
  try {
    MakeBbs(ReadDescription(argv[1]), argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "make_demo_bbs: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
