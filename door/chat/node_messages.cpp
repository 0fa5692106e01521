// Node-to-node messages.
//
// USERON.BBS is read through the UserOnRecord table (door/session/bbs_records.h): one
// 214-byte record per line, record k for line k.
//
// A NODEn.RA block, one message, oldest first in the file:
//   line 1   empty
//   line 2   empty
//   line 3   11 "]497 " sender's name " " 11 "]496 " sender's line ":"
//   line 4   '"' the message (1-78 characters) '"'
//   line 5   empty
//   line 6   11 "]258" 1
// Lines end in CR LF. 11 "]nnn" shows language prompt nnn; byte 1 waits for Enter.
#include "door/chat/node_messages.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "door/door.h"
#include "door/session/bbs_records.h"
#include "door/session/configuration.h"
#include "door/session/image_reading.h"
#include "door/session/prompts.h"
#include "door/term/text.h"
#include "door/term/tick_codes.h"
#include "platform/failure.h"

namespace yoxi {

namespace {

constexpr uint8_t kEndMark = 26;
constexpr size_t kEndMarkWindow = 128;  // the end marks are looked for in the last 128 bytes
constexpr size_t kMaxShownLine = 255;
constexpr int kMessageWidth = 78;
constexpr uint8_t kFieldFill = 176;
constexpr uint8_t kHidden = 1 << 0;
constexpr uint8_t kDoNotDisturb = 1 << 3;
constexpr size_t kStatusWidth = 11;  // the Status column, from column 48 to the city at 59

std::string LockName(const std::string& node_file) { return node_file + ".LCK"; }
std::string ClaimedName(const std::string& node_file) { return node_file + ".YOXI"; }

// An exclusive hold on a NODEn.RA's lock file for as long as it lives. Best effort: when
// the lock file cannot be made or another program keeps it for more than a second, the
// work goes on without it.
class NodeLock {
 public:
  NodeLock(FileSystem& files, const std::string& node_file)
      : file_(files.Open(LockName(node_file), OpenMode::kCreate, Share::kDenyAll)) {}

 private:
  std::unique_ptr<File> file_;
};

// Cuts a run of end marks that ends the file. Marks followed by other bytes are left
// alone: what follows them is another program's message.
void CutTrailingEndMarks(FileSystem& files, const std::string& node_file) {
  auto file = files.Open(node_file, OpenMode::kReadWrite, Share::kDenyNone);
  if (!file) return;
  const uint64_t size = file->Size();
  const size_t window = static_cast<size_t>(std::min<uint64_t>(size, kEndMarkWindow));
  if (window == 0) return;
  std::string tail(window, '\0');
  file->Seek(size - window);
  tail.resize(file->Read(tail.data(), window));
  size_t keep = tail.size();
  while (keep > 0 && static_cast<uint8_t>(tail[keep - 1]) == kEndMark) --keep;
  if (keep == tail.size()) return;
  // Only when nothing was appended since the look.
  if (file->Size() == size) file->Truncate(size - tail.size() + keep);
}

// A byte that may go into a NODEn.RA from a caller's record or message.
char FileSafe(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return (byte < 32 || byte > 127 || c == '`') ? '?' : c;
}

std::string FileSafeText(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), FileSafe);
  return out;
}

std::string StatusText(Door& door, uint8_t status) {
  if (status <= 5) return door.Text(static_cast<uint16_t>(prompt::kFirstLineStatus + status));
  return "Unknown";
}

// A user who asked the BBS to hide him is not offered as a target: he is neither listed
// nor told apart from an empty line.
bool Hidden(const UserOnRecord& record) { return (record.Get(useron::Attribute) & kHidden) != 0; }

// Reads the next USERON.BBS record; false at the end (a short last record is no record).
bool ReadUserOn(File& file, UserOnRecord& record) {
  return ReadImage(file, record.span()) == kUserOnRecordSize;
}

// Splits bytes into lines as they come: a line ends at CR LF, CR or LF; a line longer
// than 255 characters keeps its first 255 and the rest is skipped.
class LineCutter {
 public:
  LineCutter() { line_.reserve(kMaxShownLine); }  // the room of the longest line, once
  template <typename Emit>
  void Feed(std::string_view bytes, Emit&& emit) {
    // A line's bytes are taken as a run up to its end; the line is handed on as it stands,
    // and its room is kept for the next one.
    for (size_t i = 0; i < bytes.size();) {
      if (after_cr_) {
        after_cr_ = false;
        if (bytes[i] == '\n') {
          ++i;
          continue;
        }
      }
      // The line's end, looked for byte by byte (a search for either of two bytes looks
      // up each byte in the pair).
      size_t end = i;
      while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
      if (end > i) {
        open_ = true;
        if (line_.size() < kMaxShownLine)
          line_.append(bytes.data() + i, std::min(end - i, kMaxShownLine - line_.size()));
      }
      if (end == bytes.size()) break;
      after_cr_ = bytes[end] == '\r';
      emit(std::string_view(line_));
      line_.clear();
      open_ = false;
      i = end + 1;
    }
  }
  // A last line without its line end.
  template <typename Emit>
  void Finish(Emit&& emit) {
    if (open_) emit(std::string_view(line_));
    line_.clear();
    open_ = false;
  }

 private:
  std::string line_;
  bool open_ = false;
  bool after_cr_ = false;
};

}  // namespace

std::string NodeMessageBlock(std::string_view sender, uint8_t sender_line, std::string_view text) {
  std::string block = "\r\n\r\n";
  block += "\x0b]497 " + FileSafeText(sender) + " \x0b]496 " + IntToText(sender_line) + ":\r\n";
  block += "\"" + FileSafeText(text) + "\"\r\n";
  block += "\r\n";
  block += "\x0b]258\x01\r\n";
  return block;
}

void AppendNodeBlock(FileSystem& files, const std::string& node_file, std::string_view block) {
  NodeLock lock(files, node_file);
  CutTrailingEndMarks(files, node_file);
  if (const FileResult written = files.AppendBytes(node_file, block); !written) {
    throw RuntimeFailure(RuntimeFailure::kDiskWrite, "cannot write the node message file " +
                                                         node_file + ": " + written.reason());
  }
}

NodeClaim ClaimNodeFile(FileSystem& files, const std::string& node_file,
                        const std::string& claimed_name) {
  if (!files.Exists(node_file)) return NodeClaim::kNothing;  // (no lock file is made for nothing)
  NodeLock lock(files, node_file);
  // Under the lock no sender comes between: a rename that fails finds the file gone (shown
  // by whoever took it) or one that cannot be renamed here.
  if (files.Rename(node_file, claimed_name)) return NodeClaim::kClaimed;
  return files.Exists(node_file) ? NodeClaim::kNotRenamed : NodeClaim::kNothing;
}

std::string NodeMessages::NodeFileName(uint8_t line) const {
  return NodeDirectory(door_.session) + "NODE" + IntToText(line) + ".RA";
}

std::string NodeMessages::Literal(std::string_view text) const {
  return LiteralText(text, door_.session.TickCodesEnabled);
}

// ---------------------------------------------------------------- sending

void NodeMessages::SendNodeMessage(uint8_t line) {
  if (line == 0 || line == 255) {
    ListCallers();
    if (line == 255) return;
    line = AskLineNumber();
    if (line == 0) return;
  } else {
    door_.output.WriteLine();
  }
  SendTo(line);
}

void NodeMessages::ListCallers() {
  DoorOutput& out = door_.output;
  const ConfigImage& config = door_.session.Config;
  out.WriteLine();

  // The prompt may carry the sysop's own codes; the system name is shown as it is.
  const std::string heading = door_.Text(prompt::kListTitle);
  const std::string title = (heading + " " + config.Get(config::BbsName)).substr(0, 80);
  const size_t prompt_length = std::min(heading.size(), title.size());
  const int column = 40 - static_cast<int>(title.size() / 2);
  out.Write("`x" + IntToText(column) + ":`a15:" + title.substr(0, prompt_length) +
            Literal(title.substr(prompt_length)));
  out.WriteLine();
  out.Write("`x" + IntToText(column) + ":`a12:`d196," +
            IntToText(static_cast<int32_t>(title.size())) + ":");
  out.WriteLine();
  out.WriteLine("`a10:");
  out.WriteLine("`x1:" + door_.Text(prompt::kListHeading));
  out.WriteLine("`a2:`d196,79:");

  auto file = door_.files().Open(door_.session.SystemPath + "USERON.BBS", OpenMode::kRead,
                                 Share::kDenyWrite);
  if (!file) {
    out.WriteLine();
    return;
  }
  const bool hide_sysop = config.Get(config::HideSysop);
  const std::string sysop = config.Get(config::SysopName);
  UserOnRecord record;
  for (int count = 1; ReadUserOn(*file, record); ++count) {
    const std::string name = record.Get(useron::Name);
    const uint8_t record_line = record.Get(useron::Line);
    if (name.empty() || record_line != count || Hidden(record) || (hide_sysop && name == sysop))
      continue;
    out.Write("`x1:`a11:" + Literal(name.substr(0, 28)));
    out.Write("`x30:`a15:" + PadLeft(IntToText(record_line), 2));
    out.Write("`x37:" + PadLeft(IntToText(record.Get(useron::Speed)), 2));
    // With status 255 the BBS says in a text of its own what the user is doing.
    const std::string own = record.Get(useron::UserDefinedText);
    const uint8_t status = record.Get(useron::Status);
    out.Write("`x48:" + (status == useron::kUserDefinedStatus && !own.empty()
                             ? Literal(own.substr(0, kStatusWidth))
                             : StatusText(door_, status)));
    out.Write("`x59:`a14:" + Literal(record.Get(useron::City).substr(0, 21)));
    out.WriteLine("`a11:");
  }
}

uint8_t NodeMessages::AskLineNumber() {
  DoorOutput& out = door_.output;
  out.WriteLine();
  out.Write(door_.Text(prompt::kChooseLine));
  int value = 0;
  for (;;) {
    const uint8_t key = door_.keys.ReadKey();
    if (key == '\r') break;
    if (key == 0) {
      door_.keys.ReadKey();  // an extended key: its scan code is no digit
      continue;
    }
    if (key >= '0' && key <= '9') {
      const int digit = key - '0';
      if (value >= 10 || (value == 0 && digit == 0)) continue;
      out.Write(std::string(1, static_cast<char>(key)));
      value = value * 10 + digit;
    } else if (key == 8 && value > 0) {
      out.Write("\b \b");
      value /= 10;
    }
  }
  out.WriteLine();
  return static_cast<uint8_t>(value);
}

void NodeMessages::SendTo(uint8_t line) {
  DoorOutput& out = door_.output;
  const ConfigImage& config = door_.session.Config;

  auto file = door_.files().Open(door_.session.SystemPath + "USERON.BBS", OpenMode::kRead,
                                 Share::kDenyWrite);
  if (!file) return;
  UserOnRecord record;
  bool found = false;
  while (!found && ReadUserOn(*file, record)) found = record.Get(useron::Line) == line;
  file.reset();

  const std::string name = found ? record.Get(useron::Name) : std::string();
  if (name.empty() || Hidden(record) ||
      (config.Get(config::HideSysop) && name == config.Get(config::SysopName))) {
    out.WriteLine(door_.Text(prompt::kNobodyThere));
    out.Write(door_.Text(prompt::kPressEnter));
    door_.keys.WaitForKeyIn("\r");
    return;
  }
  if (record.Get(useron::Attribute) & kDoNotDisturb) {
    out.Write(Literal(name.substr(0, name.find(' '))) + " " + door_.Text(prompt::kNotDisturb));
    out.WriteLine();
    out.Write(door_.Text(prompt::kPressEnter));
    door_.keys.WaitForKeyIn("\r");
    return;
  }

  out.WriteLine();
  out.WriteLine("`a11:" + door_.Text(prompt::kMessageTo) + " " + Literal(name) + " ");
  out.Write("`a15::");
  std::string text;
  CharSet exit;
  exit.set('\r');
  exit.set(27);
  if (door_.editor.EditLine(text, kMessageWidth, CharRange(32, 127), exit, kFieldFill) == 27)
    text.clear();
  out.WriteLine();
  if (text.empty()) {
    out.WriteLine(door_.Text(prompt::kAborted));
    return;
  }
  out.WriteLine();
  out.Write("`a3:" + door_.Text(prompt::kProcessing));
  const std::string sender = door_.session.User().Get(user::Name);
  AppendNodeBlock(door_.files(), NodeFileName(line),
                  NodeMessageBlock(sender, door_.session.LineNumber, text));
  out.WriteLine(door_.Text(prompt::kMessageSent));
}

// ---------------------------------------------------------------- showing

void NodeMessages::ShowNodeMessages() {
  if (!door_.session.Config.Get(config::MultiLine)) return;

  FileSystem& files = door_.files();
  const std::string node_file = NodeFileName(door_.session.LineNumber);
  const std::string claimed = ClaimedName(node_file);
  bool shown = false;
  try {
    // A show that the end of the door cut short left its messages under our name.
    if (files.Exists(claimed)) shown = ShowFile(claimed);
    switch (ClaimNodeFile(files, node_file, claimed)) {
      case NodeClaim::kNothing:
        break;
      case NodeClaim::kClaimed:
        shown = ShowFile(claimed) || shown;
        break;
      case NodeClaim::kNotRenamed:
        // A directory where the file cannot be renamed: shown where it is, as before.
        shown = ShowFile(node_file) || shown;
        break;
    }
  } catch (...) {
    // The door is ending (carrier lost, time up) while messages are shown: they go back
    // to NODEn.RA for the next caller on this line, as if they had not been read.
    try {
      if (auto file = files.Open(claimed, OpenMode::kRead, Share::kDenyNone)) {
        const std::string rest = file->ReadAll();
        file.reset();
        if (!rest.empty()) AppendNodeBlock(files, node_file, rest);
        files.Remove(claimed);
      }
    } catch (...) {
      // Then they stay under our name and are shown by the next door on this line.
    }
    throw;
  }
  // A clean screen after the messages; those that arrived meanwhile wait for the next
  // clear.
  if (shown) door_.ClearBothScreens();
}

bool NodeMessages::ShowFile(const std::string& name) {
  auto file = door_.files().Open(name, OpenMode::kRead, Share::kDenyNone);
  if (!file) return false;
  LineCutter cutter;
  auto show = [this](std::string_view line) { ShowLine(line); };
  // Read until the file stops growing: a sender that had the shared name open when it
  // was renamed may still add its block here. The file goes to the cutter a piece at a
  // time as it is read, never all of it in memory at once.
  std::array<char, 4096> piece;
  for (size_t got; (got = file->Read(piece.data(), piece.size())) > 0;) {
    cutter.Feed(std::string_view(piece.data(), got), show);
  }
  cutter.Finish(show);
  file.reset();
  door_.files().Remove(name);  // a failed delete is ignored
  return true;
}

void NodeMessages::ShowLine(std::string_view line) {
  // The text between the Enter waits (byte 1) goes out a run at a time, each run sent at
  // once, rather than a write for every byte (a flush to the caller's line each); the
  // line's end goes with its last run. A run is no longer than one piece of the text
  // device and never starts with a centring code: a message's line is shown where it
  // stands, as its bytes one by one would show it.
  constexpr size_t kLongestRun = 128;
  for (;;) {
    if (!line.empty() && line.front() == '\x01') {
      door_.keys.WaitForKeyIn("\r");
      line.remove_prefix(1);
      continue;
    }
    std::string_view run = line.substr(0, std::min(line.find('\x01'), kLongestRun));
    if (StartsWithCentring(run)) run = run.substr(0, 1);
    line.remove_prefix(run.size());
    if (line.empty()) {
      door_.output.WriteLine(run);
      return;
    }
    door_.output.Write(run);
  }
}

}  // namespace yoxi
