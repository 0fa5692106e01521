#include "door/console/run_external.h"

#include "door/door.h"
#include "door/session/drop_files.h"
#include "door/term/text.h"
#include "platform/failure.h"
#include "platform/hangup_signals.h"

namespace yoxi {

namespace {

constexpr size_t kMacroValueLength = 40;
constexpr int kStandardDescriptors = 3;
// While a program runs the door looks this often for a demand to end (a second SIGTERM).
constexpr int kChildWaitMs = 250;
// A program still running when the door must end: SIGKILL this long after SIGTERM.
constexpr int kChildGraceMs = 3000;
constexpr int kPathNotFound = 3;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The value of "*" followed by letter, or nullptr when the letter is no macro.
const std::string* MacroValue(const CommandMacros& v, char letter) {
  switch (UpCaseChar(static_cast<uint8_t>(letter))) {
    case 'B':
      return &v.connect_speed;
    case 'C':
      return &v.comspec;
    case 'F':
      return &v.first_name;
    case 'G':
      return &v.ansi;
    case 'H':
      return &v.link;
    case 'L':
      return &v.last_name;
    case 'N':
      return &v.line;
    case 'P':
      return &v.com_port;
    case 'R':
      return &v.record;
    case 'T':
      return &v.minutes;
    default:
      return nullptr;
  }
}

bool NeverCut(char letter) {
  const uint8_t up = UpCaseChar(static_cast<uint8_t>(letter));
  return up == 'C' || up == 'H';
}

// One word with its macros expanded; the scan goes on right after each inserted value,
// so a value is never expanded again.
std::string ExpandWord(std::string_view word, const CommandMacros& values, bool& swap) {
  std::string out;
  size_t i = 0;
  while (i < word.size()) {
    if (word[i] == '*' && i + 1 < word.size()) {
      const char letter = word[i + 1];
      if (UpCaseChar(static_cast<uint8_t>(letter)) == 'M') {
        swap = true;
        i += 2;
        continue;
      }
      if (const std::string* value = MacroValue(values, letter)) {
        out += NeverCut(letter) ? *value : value->substr(0, kMacroValueLength);
        i += 2;
        continue;
      }
    }
    out += word[i++];
  }
  return out;
}

bool OnlySwapMarks(std::string_view word) {
  if (word.size() % 2 != 0) return false;
  for (size_t i = 0; i < word.size(); i += 2) {
    if (word[i] != '*' || UpCaseChar(static_cast<uint8_t>(word[i + 1])) != 'M') return false;
  }
  return true;
}

std::string CommandInterpreter(const Environment& env) {
  for (const char* name : {"COMSPEC", "SHELL"}) {
    const std::string value = env.Value(name);
    if (!value.empty()) return value;
  }
  return "/bin/sh";
}

std::string JoinParameters(const std::vector<std::string>& words) {
  std::string joined;
  for (size_t i = 1; i < words.size(); ++i) {
    if (i > 1) joined += ' ';
    joined += words[i];
  }
  return joined;
}

// Starts the program on the sysop's terminal and waits for it. Nothing watches the
// carrier or the keys meanwhile: a hang-up is acted on once the program has returned,
// so it never kills the sysop's shell; only a demand to end the door at once ends the
// program.
void RunChild(Door& door, const std::vector<std::string>& words) {
  DoorSession& s = door.session;
  Processes* processes = door.platform.processes;
  if (processes == nullptr) {
    door.log.WriteLogLine("The program " + words[0] +
                          " could not be started: this host starts "
                          "no programs");
    return;
  }
  ChildProgram program;
  program.program = words[0];
  program.arguments.assign(words.begin() + 1, words.end());
  Console* console = door.platform.console;
  program.terminal = console != nullptr ? console->TerminalDescriptor() : -1;
  Link* link = door.port.link();
  if (!s.LocalOnly && link != nullptr && link->PollDescriptor() >= 0) {
    program.link = link->PollDescriptor();
    program.link_number = ChildLinkNumber(program.link);
  }

  // The caller has everything written so far before the program talks to him.
  door.port.Flush();
  door.PresentConsole();
  struct Terminal {
    Console* console;
    explicit Terminal(Console* c) : console(c) {
      if (console != nullptr) console->Suspend();
    }
    ~Terminal() {
      if (console != nullptr) console->Resume();
    }
  };
  std::string error;
  {
    const Terminal handed_over(console);
    std::unique_ptr<Child> child = processes->Start(program, &error);
    if (child) {
      while (!child->WaitEnded(kChildWaitMs)) {
        if (EndRequested()) {
          child->Terminate(kChildGraceMs);
          break;
        }
      }
      error.clear();
    }
  }
  door.PresentConsole();
  if (!error.empty()) {
    error[0] = static_cast<char>(UpCaseChar(static_cast<uint8_t>(error[0])));
    door.log.WriteLogLine(error);
  }
}

}  // namespace

ExpandedCommand ExpandCommandLine(std::string_view command_line, const CommandMacros& values) {
  command_line = command_line.substr(0, kMaxText);
  ExpandedCommand command;
  size_t i = 0;
  while (i < command_line.size()) {
    while (i < command_line.size() && IsBlank(command_line[i])) ++i;
    if (i == command_line.size()) break;
    size_t end = i;
    while (end < command_line.size() && !IsBlank(command_line[end])) ++end;
    const std::string_view word = command_line.substr(i, end - i);
    i = end;
    if (OnlySwapMarks(word)) {
      command.swap = true;
      continue;
    }
    command.words.push_back(ExpandWord(word, values, command.swap));
  }
  return command;
}

CommandMacros MacroValuesOf(Door& door) {
  const DoorSession& s = door.session;
  const std::string name = s.User().Get(user::Name);
  const size_t blank = name.find(' ');
  CommandMacros v;
  v.connect_speed = IntToText(s.ExitInfo.Get(exitinfo::ConnectSpeed));
  v.comspec = CommandInterpreter(door.env());
  v.first_name = blank == std::string::npos ? name : name.substr(0, blank);
  v.last_name = blank == std::string::npos ? name : name.substr(blank + 1);
  v.ansi = s.RemoteAnsi ? "1" : "0";
  Link* link = door.port.link();
  const int fd = link != nullptr && !s.LocalOnly ? link->PollDescriptor() : -1;
  v.link = std::to_string(fd >= 0 ? ChildLinkNumber(fd) : -1);
  v.line = IntToText(s.LineNumber);
  v.com_port = IntToText(s.ComPort.value_or(0));  // 0: the drop file names no port
  v.record = IntToText(std::max<int>(0, s.ExitInfo.Get(exitinfo::UserRecordNumber)));
  v.minutes = IntToText(s.ExitInfo.Get(exitinfo::MinutesLeft));
  return v;
}

int ChildLinkNumber(int door_descriptor) {
  return door_descriptor >= kStandardDescriptors ? door_descriptor : kStandardDescriptors;
}

void RunExternal(Door& door, std::string_view command_line) {
  DoorSession& s = door.session;
  const ExpandedCommand command = ExpandCommandLine(command_line, MacroValuesOf(door));

  // The caller's minutes stop while the program runs.
  struct Frozen {
    DoorSession& s;
    bool was;
    ~Frozen() { s.TimeFrozen = was; }
  } frozen{s, s.TimeFrozen};
  s.TimeFrozen = true;

  // The program finds the caller's record as it is now, and gets the whole screen.
  WriteBackExitInfo(door);
  door.status.Show(StatusLine::kNoStatusLine, StatusLine::Redraw::kIfChanged);

  Processes* processes = door.platform.processes;
  const std::string directory = processes != nullptr ? processes->CurrentDirectory() : "";

  if (!command.words.empty()) {
    if (command.swap && s.ShellHook) {
      s.ShellHook(command.words[0], JoinParameters(command.words));
    } else {
      RunChild(door, command.words);
    }
  }

  // The time in the program is neither the caller's inactivity nor his minutes: the
  // watch starts counting again from now.
  door.watch.IdleTicks = 0;
  door.watch.IdleTicksAtLastHook = 0;
  door.watch.LastTick = static_cast<int32_t>(door.clock().Ticks());

  std::string error;
  if (processes != nullptr && !processes->ChangeDirectory(directory, &error)) {
    throw RuntimeFailure(kPathNotFound, "after a program ran, " + error);
  }

  // The record as the program left it; this also brings back the status page.
  ReadExitInfo(door);
  door.status.ShowAgain();
}

}  // namespace yoxi
