// The host options and the host they build for one run.
#include "platform/host_options.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <optional>

#include "platform/failure.h"
#include "platform/link_opener.h"
#include "platform/poll_waiter.h"
#include "platform/screen_dump.h"
#include "platform/tty_console.h"

namespace yoxi {

namespace {

// The value of "--name=value" when arg is that option; nullopt when it is another.
std::optional<std::string> ValueOf(const std::string& arg, std::string_view name) {
  if (arg.size() <= name.size() || arg.compare(0, name.size(), name) != 0 ||
      arg[name.size()] != '=') {
    return std::nullopt;
  }
  return arg.substr(name.size() + 1);
}

bool ValidLinkKind(const std::string& kind) {
  if (kind == "stdio" || kind == "serial") return true;
  if (kind.rfind("serial:", 0) == 0) return kind.size() > 7;
  return SocketDescriptor(kind).has_value();
}

// Reads one option into options; the error text, or "" when it was read.
std::string ReadOption(const std::string& arg, HostOptions& options) {
  static constexpr std::string_view kValued[] = {"--link",        "--charset", "--del-key",
                                                 "--trace",       "--console", "--drive",
                                                 "--screen-dump", "--dropfile"};
  for (const std::string_view name : kValued) {
    if (arg == name) return std::string(name) + " needs a value (" + std::string(name) + "=...)";
  }
  if (arg == "--telnet") {
    options.telnet = true;
  } else if (arg == "--check") {
    options.check = true;
  } else if (arg == "--help") {
    options.help = true;
  } else if (arg == "--version") {
    options.version = true;
  } else if (auto link = ValueOf(arg, "--link")) {
    if (!ValidLinkKind(*link)) {
      return "--link=" + *link + ": the link is stdio, socket:N or serial[:DEVICE]";
    }
    options.link = *link;
    options.link_given = true;
  } else if (auto charset = ValueOf(arg, "--charset")) {
    if (*charset != "cp437" && *charset != "utf8" && *charset != "auto") {
      return "--charset=" + *charset + ": the character set is cp437, utf8 or auto";
    }
    options.charset = *charset;
  } else if (auto del_key = ValueOf(arg, "--del-key")) {
    if (*del_key != "delete" && *del_key != "backspace") {
      return "--del-key=" + *del_key + ": the caller's DEL key is delete or backspace";
    }
    options.del_key = *del_key;
  } else if (auto trace = ValueOf(arg, "--trace")) {
    if (trace->empty()) return "--trace needs a file name";
    options.trace_file = *trace;
  } else if (auto console = ValueOf(arg, "--console")) {
    if (console->empty()) return "--console needs tty, none or a terminal device";
    options.console = *console;
  } else if (auto drive = ValueOf(arg, "--drive")) {
    if (drive->size() < 3 || !std::isalpha(static_cast<unsigned char>((*drive)[0])) ||
        (*drive)[1] != ':') {
      return "--drive=" + *drive + ": a drive is given as L:DIRECTORY";
    }
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>((*drive)[0])));
    options.drives[letter] = drive->substr(2);
  } else if (auto dropfile = ValueOf(arg, "--dropfile")) {
    if (dropfile->empty()) return "--dropfile needs a file name";
    options.dropfile = *dropfile;
  } else if (auto dump = ValueOf(arg, "--screen-dump")) {
    if (dump->empty()) return "--screen-dump needs a file name";
    options.screen_dump = *dump;
  } else {
    return "unknown option \"" + arg + "\"";
  }
  return "";
}

}  // namespace

std::optional<int> SocketDescriptor(const std::string& kind) {
  if (kind.rfind("socket:", 0) != 0) return std::nullopt;
  const std::string n = kind.substr(7);
  int fd = -1;
  const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), fd);
  if (n.empty() || ec != std::errc() || end != n.data() + n.size() || fd < 0) return std::nullopt;
  return fd;
}

HostOptions ParseHostOptions(const std::vector<std::string>& args) {
  HostOptions options;
  for (const std::string& arg : args) {
    if (arg.rfind("--", 0) != 0) {
      options.words.push_back(arg);
      continue;
    }
    std::string error = ReadOption(arg, options);
    if (!error.empty() && options.error.empty()) options.error = std::move(error);
  }
  return options;
}

std::string HostOptionsHelp() {
  return "Host options:\n"
         "  --link=stdio           the caller on standard input and output (the default)\n"
         "  --link=socket:N        the caller on the connected socket of descriptor N\n"
         "                         (without --link, a DOOR32.SYS of a telnet host names it)\n"
         "  --link=serial[:DEVICE] the caller on a serial line (default /dev/ttyS<port-1>)\n"
         "  --telnet               the link carries the telnet protocol unprocessed\n"
         "  --charset=cp437|utf8|auto\n"
         "                         the caller's terminal character set (default cp437;\n"
         "                         auto asks an ANSI or AVATAR caller's terminal)\n"
         "  --del-key=delete|backspace\n"
         "                         what the caller's DEL (127) is: the Del key (the\n"
         "                         default) or Backspace, as Linux terminals and PuTTY\n"
         "                         send it\n"
         "  --trace=FILE           append every byte sent and received to FILE\n"
         "  --console=tty|none|DEVICE\n"
         "                         the sysop's console (default: the controlling terminal,\n"
         "                         left to the caller when a remote call's link is that\n"
         "                         same terminal)\n"
         "  --drive=L:DIRECTORY    DOS drive L: is DIRECTORY (repeatable; also the\n"
         "                         environment variable YOXI_DRIVE_L)\n"
         "  --dropfile=PATH        the drop file: EXITINFO.BBS, DORINFO?.DEF, DOOR32.SYS or\n"
         "                         DOOR.SYS (default: EXITINFO.BBS, DORINFO, DOOR32.SYS, then\n"
         "                         DOOR.SYS in the node directory)\n"
         "  --screen-dump=FILE     write the local screen at the end (.txt or .ans)\n"
         "  --check                check the installation and change nothing\n"
         "  --help                 this text\n"
         "  --version              the program's version\n";
}

// ---------------------------------------------------------------- the host

struct HostLayer::Parts {
  SystemClock clock;
  ProcessEnvironment env;
  std::unique_ptr<DosFileSystem> files;
  std::unique_ptr<Console> console;
  std::unique_ptr<HostLinkOpener> links;
  std::unique_ptr<PollWaiter> waiter;
  ForkExecProcesses processes;
  // Why the controlling terminal, chosen as the console, could not be it.
  std::string console_note;
  // The same for a console opened when first used (it lives as long as these parts).
  const std::string* late_console_note = nullptr;
  std::function<void()> open_late_console;
};

namespace {

// Whether the process has a controlling terminal at all.
bool HasControllingTerminal() {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// The sysop's console on the controlling terminal when standard I/O is that same
// terminal: right for a local session (the sysop is the caller), but when a remote call
// opens its link there (telnetd's pseudo-terminal) the terminal belongs to the caller.
// The console is therefore opened only when first used, and given up for good when the
// caller's link opens on the terminal: the caller never receives the console's own
// terminal handling (ncurses announces itself to the terminal as soon as it starts).
class SharedTerminalConsole : public Console {
 public:
  // Why the console could not be opened when it was first used ("" while it could, or
  // has not been tried).
  const std::string& failure() const { return failure_; }
  void GiveUp() {
    if (console_) console_->Restore();
    console_ = std::make_unique<NullConsole>();
  }
  void OpenNow() { Get(); }
  void Present(const VideoMemory& screen, int column, int row) override {
    Get().Present(screen, column, row);
  }
  // Kept until the console is first used, so that this alone does not open it.
  void SetStatusRow(const CellRow* row) override {
    status_row_.reset();
    if (row != nullptr) status_row_ = *row;
    if (console_) console_->SetStatusRow(row);
  }
  bool KeyWaiting() override { return Get().KeyWaiting(); }
  int ReadKey() override { return Get().ReadKey(); }
  bool HoldsKeys() override { return Get().HoldsKeys(); }
  // Every call goes to the terminal's console: without these the sysop's Escape key would
  // wait for the door's next timer (up to a second) and Shift-Alt-C would never be seen.
  bool ShiftHeld() const override { return Get().ShiftHeld(); }
  int MillisecondsUntilKeySettles() override { return Get().MillisecondsUntilKeySettles(); }
  bool NeedsLooks() const override { return Get().NeedsLooks(); }
  void Bell() override { Get().Bell(); }
  void Suspend() override { Get().Suspend(); }
  void Resume() override { Get().Resume(); }
  void Restore() override {
    if (console_) console_->Restore();
  }
  int PollDescriptor() const override { return Get().PollDescriptor(); }
  int TerminalDescriptor() const override { return Get().TerminalDescriptor(); }
  bool HasKeyboard() const override { return !console_ || console_->HasKeyboard(); }

 private:
  Console& Get() const {
    if (!console_) {
      console_ = OpenTtyConsole("", &failure_);
      if (!console_) console_ = std::make_unique<NullConsole>();
      if (status_row_) console_->SetStatusRow(&*status_row_);
    }
    return *console_;
  }

  mutable std::unique_ptr<Console> console_;
  mutable std::string failure_;
  std::optional<CellRow> status_row_;
};

}  // namespace

HostLayer::HostLayer(const HostOptions& options)
    : parts_(std::make_unique<Parts>()), options_(options) {
  Parts& p = *parts_;

  // Drives from the environment first; --drive says the last word.
  std::map<char, std::string> drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    auto dir = p.env.Get(std::string("YOXI_DRIVE_") + letter);
    if (dir && !dir->empty()) drives[letter] = *dir;
  }
  for (const auto& [letter, dir] : options.drives) drives[letter] = dir;
  p.files = std::make_unique<DosFileSystem>("", drives);

  p.links = std::make_unique<HostLinkOpener>(options, p.clock);
  const std::string& want = options.console;
  if (want == "none") {
    p.console = std::make_unique<NullConsole>();
  } else if (want.empty()) {
    if (options.link == "stdio" && StdioIsControllingTerminal()) {
      auto shared = std::make_unique<SharedTerminalConsole>();
      SharedTerminalConsole* console = shared.get();
      p.links->OnTerminalLink([console] { console->GiveUp(); });
      p.late_console_note = &console->failure();
      p.open_late_console = [console] { console->OpenNow(); };
      p.console = std::move(shared);
    } else if (HasControllingTerminal()) {
      p.console = OpenTtyConsole("", &p.console_note);
    }
    if (!p.console) p.console = std::make_unique<NullConsole>();
  } else {
    std::string error;
    p.console = OpenTtyConsole(want == "tty" ? "" : want, &error);
    if (!p.console) {
      console_error_ = "the console " + (want == "tty" ? std::string("/dev/tty") : want) +
                       " cannot be opened: " + error;
      p.console = std::make_unique<NullConsole>();
    }
  }

  HostLinkOpener* links = p.links.get();
  Console* console = p.console.get();
  p.waiter = std::make_unique<PollWaiter>([links, console] {
    return std::vector<int>{links->PollDescriptor(), console->PollDescriptor()};
  });
}

HostLayer::~HostLayer() = default;

bool HostLayer::ConsoleOpensLate() const { return parts_->open_late_console != nullptr; }

void HostLayer::OpenConsoleNow() {
  if (parts_->open_late_console) parts_->open_late_console();
}

std::string HostLayer::console_note() const {
  const Parts& p = *parts_;
  if (!p.console_note.empty()) return p.console_note;
  return p.late_console_note != nullptr ? *p.late_console_note : std::string();
}

Platform HostLayer::platform() {
  Platform p;
  p.clock = &parts_->clock;
  p.env = &parts_->env;
  p.files = parts_->files.get();
  p.console = parts_->console.get();
  p.links = parts_->links.get();
  p.waiter = parts_->waiter.get();
  p.processes = &parts_->processes;
  p.caller_del_key = options_.del_key == "backspace" ? KeyDecoder::DelKey::kBackspace
                                                     : KeyDecoder::DelKey::kDelete;
  return p;
}

void HostLayer::WriteScreenDump(const VideoMemory& screen) const {
  if (options_.screen_dump.empty()) return;
  if (const FileResult written = yoxi::WriteScreenDump(options_.screen_dump, screen); !written) {
    throw RuntimeFailure(
        RuntimeFailure::kDiskWrite,
        "the screen dump " + options_.screen_dump + " could not be written: " + written.reason());
  }
}

}  // namespace yoxi
