// The one entry point of a door: the host options, the host, the local session without a
// keyboard, the hang-up signals, the one shutdown, the terminal given back, the screen
// dump and the start-up messages repeated for the sysop's terminal.
#include "door/run_door.h"

#include <exception>
#include <iostream>
#include <memory>

#include "door/door.h"
#include "door/session/door_startup.h"
#include "door/session/host_drop_files.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/hangup_signals.h"
#include "platform/host_options.h"
#include "platform/version.h"

namespace yoxi {

namespace {

// The program's own directory comes from its name as started; a bare name (found on the
// PATH) gives none, so the door's own files are looked for in the current directory.
std::string ProgramName(const char* argv0) {
  const std::string name = argv0 == nullptr ? "" : argv0;
  return name.find('/') == std::string::npos ? std::string() : name;
}

// What every door of this run knows before it starts: who it is and how it was started.
void Introduce(Door& door, const DoorInfo& info, const std::string& program,
               const HostOptions& options) {
  door.session.ProgramName = program;
  door.session.DropFileName = options.dropfile;
  door.session.DoorName = info.name;
  door.session.DoorAbout = info.about;
}

// A local session has no keyboard without a console: found out by reading the drop
// files on a door of its own that shows nothing and changes nothing.
bool LocalSessionWithoutKeyboard(HostLayer& host, const DoorInfo& info, const std::string& program,
                                 const HostOptions& options) {
  const Platform platform = host.platform();
  if (platform.console == nullptr) return false;
  if (platform.console->HasKeyboard() && !host.ConsoleOpensLate()) return false;
  NullConsole quiet;
  Platform p = platform;
  p.console = &quiet;
  Door probe(p);
  Introduce(probe, info, program, options);
  try {
    ReadDoorFiles(probe);
  } catch (...) {
    return false;  // the real start-up will say what is wrong
  }
  if (!probe.session.LocalOnly) return false;
  // A local session has no caller link: the terminal is the sysop's, and a console that
  // would open only when first used is opened now, so that one which cannot be is known.
  host.OpenConsoleNow();
  return !platform.console->HasKeyboard();
}

// Runs the shutdown; the exit code it ends with.
int Shutdown(Door& door, const RuntimeFailure* failure, int code) {
  try {
    ShutdownDoor(door, failure);
  } catch (const DoorExit& e) {
    return e.code;
  } catch (const RuntimeFailure& f) {
    return f.code();
  } catch (...) {
    return RuntimeFailure::kGeneral;
  }
  return code;
}

int RunBody(Door& door, const DoorBody& body, const std::vector<std::string>& words) {
  try {
    StartDoor(door);
    body(door, words);
  } catch (const DoorExit& e) {
    return Shutdown(door, nullptr, e.code);
  } catch (const RuntimeFailure& f) {
    return Shutdown(door, &f, f.code());
  } catch (const std::exception& e) {
    const RuntimeFailure f(RuntimeFailure::kGeneral, e.what());
    return Shutdown(door, &f, f.code());
  }
  return Shutdown(door, nullptr, 0);
}

std::string TerminalMode(const DoorSession& s) {
  std::string mode = s.RemoteAvatar ? "AVATAR" : s.RemoteAnsi ? "ANSI" : "plain text";
  if (s.LocalOnly) mode += ", local session";
  return mode;
}

// The check of a door that brings none of its own: what start-up read, and what looks
// wrong.
int CheckDoorFiles(Door& door, std::ostream& out) {
  const DoorSession& s = door.session;
  std::string stopped;
  try {
    ReadDoorFiles(door);
  } catch (const DoorExit&) {
    stopped = "start-up stops here: the door would end (exit code 0)";
  } catch (const RuntimeFailure& f) {
    stopped = "start-up fails: run-time error " + std::to_string(f.code()) + ": " + f.what();
  }
  const auto line = [&out](const std::string& label, const std::string& value) {
    CheckLine(out, label, value);
  };
  ReportDropFile(s, out);
  out << "\nSession\n";
  line("  caller", s.User().Get(user::Name));
  line("  line", std::to_string(s.LineNumber));
  line("  speed", std::to_string(s.ExitInfo.Get(exitinfo::ConnectSpeed)));
  line("  terminal", TerminalMode(s));
  line("  minutes left", std::to_string(s.ExitInfo.Get(exitinfo::MinutesLeft)));
  line("  security", std::to_string(s.User().Get(user::Security)));
  line("  system path", s.SystemPath.empty() ? "(empty: the current directory)" : s.SystemPath);
  line("  log file", door.log.LogFileName());
  out << "\nWarnings\n";
  if (s.Warnings.empty()) out << "  none\n";
  for (const std::string& w : s.Warnings) {
    out << "  ";
    WriteForSysopTerminal(out, w);
    out << "\n";
  }
  if (!s.StartupMessages.empty()) {
    out << "\nStart-up messages\n";
    WriteForSysopTerminal(out, s.StartupMessages);
  }
  if (!stopped.empty()) out << "\n" << stopped << "\n";
  door.language.CloseLanguage();
  return 0;
}

}  // namespace

void ReportDropFile(const DoorSession& s, std::ostream& out) {
  out << "Drop file\n";
  CheckLine(out, "  chosen",
            s.DropFile == DropFileKind::kNone
                ? std::string("none")
                : std::string(DropFileLabel(s.DropFile)) + " -> " + s.DropFilePath);
  for (size_t i = 0; i < s.DropFileLines.size(); ++i) {
    const size_t n = i + 1;
    const std::string_view line = HostDropFileLineIsSecret(s.DropFile, n)
                                      ? std::string_view("(not shown)")
                                      : std::string_view(s.DropFileLines[i]);
    CheckLine(out, "  line " + std::to_string(n),
              {line, "  [", HostDropFileLineMeaning(s.DropFile, n), "]"});
  }
  if (s.CallerSocket) CheckLine(out, "  caller's socket", std::to_string(*s.CallerSocket));
}

namespace {

// Hands put the text as the sysop's terminal shows it, a piece at a time: plain characters
// in runs, a code page 437 character as its UTF-8, a line end as it is.
template <class Put>
void ShowForSysop(std::string_view text, Put put) {
  for (size_t i = 0; i < text.size();) {
    size_t end = i;
    while (end < text.size() && static_cast<uint8_t>(text[end]) >= 32 &&
           static_cast<uint8_t>(text[end]) < 128)
      ++end;
    if (end > i) put(text.substr(i, end - i));
    if (end == text.size()) break;
    const uint8_t b = static_cast<uint8_t>(text[end]);
    if (b >= 128) {
      std::string glyph;  // three bytes at most: no room of its own
      AppendUtf8(kCp437ToUnicode[b], glyph);
      put(glyph);
    } else if (b == '\n') {
      put("\n");
    }
    i = end + 1;
  }
}

}  // namespace

void CheckLine(std::ostream& out, std::string_view label, std::string_view value) {
  CheckLine(out, label, {value});
}

void CheckLine(std::ostream& out, std::string_view label,
               std::initializer_list<std::string_view> value) {
  constexpr std::string_view kBlanks = "                    ";
  out << label
      << kBlanks.substr(0, label.size() + 1 < kBlanks.size() ? kBlanks.size() - label.size() : 1);
  for (const std::string_view piece : value) WriteForSysopTerminal(out, piece);
  out << '\n';
}

std::string ForSysopTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ShowForSysop(text, [&out](std::string_view piece) { out.append(piece); });
  return out;
}

void WriteForSysopTerminal(std::ostream& out, std::string_view text) {
  ShowForSysop(text, [&out](std::string_view piece) { out << piece; });
}

int RunDoor(int argc, char** argv, const DoorInfo& info, const DoorBody& body) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const std::string own_error = info.own_options ? info.own_options(args) : std::string();
  const HostOptions options = ParseHostOptions(args);
  const std::string error = own_error.empty() ? options.error : own_error;
  if (!error.empty()) {
    std::cerr << info.program << ": " << error << "\n(" << info.program
              << " --help lists the options)\n";
    return 2;
  }
  if (options.help) {
    std::cout << info.usage << HostOptionsHelp();
    return 0;
  }
  if (options.version) {
    std::cout << info.name << (info.description.empty() ? "" : ", " + info.description) << ", on "
              << kLibraryTitle << "\n";
    return 0;
  }
  const std::string program = ProgramName(argc > 0 ? argv[0] : nullptr);

  if (options.check) {
    // The check shows its findings on standard output and leaves the terminal alone.
    HostOptions quiet = options;
    quiet.console = "none";
    HostLayer host(quiet);
    Door door(host.platform());
    Introduce(door, info, program, options);
    return info.check ? info.check(door, options.words, std::cout, options)
                      : CheckDoorFiles(door, std::cout);
  }

  // From here on a hang-up is noticed by the time watch, even one that comes while the
  // door is still starting.
  InstallHangupSignals();

  // A local session has no caller link, so the terminal the door was started on is the
  // console even when it is also standard input and output.
  auto host = std::make_unique<HostLayer>(options);
  if (!host->console_error().empty()) {
    std::cerr << info.program << ": " << host->console_error() << "\n";
    return 0;
  }
  bool local_without_keyboard = LocalSessionWithoutKeyboard(*host, info, program, options);
  if (local_without_keyboard && options.console.empty()) {
    HostOptions on_tty = options;
    on_tty.console = "tty";
    auto tty_host = std::make_unique<HostLayer>(on_tty);
    if (tty_host->console_error().empty()) {
      host.reset();
      host = std::move(tty_host);
      local_without_keyboard = false;
    }
  }
  const std::string console_note = host->console_note();
  if (local_without_keyboard) {
    std::cerr << info.program
              << ": a local session (connect speed 0) needs the sysop's keyboard, and there is "
                 "no console (--console=none, or no terminal to use"
              << (console_note.empty() ? "" : ": " + console_note) << "); nothing was changed.\n";
    return 0;
  }
  if (!console_note.empty()) {
    std::cerr << info.program << ": no sysop's console: " << console_note << "\n";
  }
  const HangupGuard guard(host->platform());

  int code = 0;
  std::string messages;
  {
    Door door(guard.platform());
    Introduce(door, info, program, options);
    door.session.ConsoleNote = host->console_note();
    code = RunBody(door, body, options.words);
    try {
      door.PresentConsole();
      door.console().Restore();
      host->WriteScreenDump(door.screen.video);
    } catch (const std::exception& e) {
      std::cerr << info.program << ": " << e.what() << "\n";
    }
    messages = ForSysopTerminal(door.session.StartupMessages);
  }
  // A console opened only when first used tells its reason from then on.
  if (console_note.empty() && !host->console_note().empty()) {
    std::cerr << info.program << ": no sysop's console: " << host->console_note() << "\n";
  }
  std::cerr << messages;
  return code;
}

}  // namespace yoxi
