// yoxi-show, the text-file door: shows the caller a bulletin, a notice or an ANSI screen
// in the variant for his terminal, with the more prompt and the stop keys, writes what
// came of it to the BBS log and goes back to the BBS. Built on the door library alone,
// it is also the example of how another door uses YOXI: read the host options, build
// the host and the door, run, and on every end run the library's shutdown exactly once.
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "door/chat/text_file.h"
#include "door/door.h"
#include "door/session/door_startup.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/hangup_signals.h"
#include "platform/host_options.h"
#include "platform/version.h"
#include "show/show_options.h"

namespace {

const std::string kVersion =
    std::string("yoxi-show, the text-file door for the RA BBS, on ") + yoxi::kLibraryTitle;

std::string Usage() {
  return std::string(
             "Usage: yoxi-show [options] NAME [--no-more] [--stop=KEYS]\n"
             "\n"
             "Shows the caller the display file NAME: NAME.AVT to an AVATAR caller,\n"
             "NAME.ANS to an ANSI caller, NAME.ASC to anyone, looked for in the language's\n"
             "text directory, this program's directory, the current directory and the\n"
             "BBS's text directory (a NAME with a directory or an extension is shown as\n"
             "named). The BBS log gets \"Displayed NAME, result R\": 0 shown to the end,\n"
             "1 not found, 2 the caller said no at the more prompt, otherwise the stop key.\n"
             "  --no-more     no more prompt every screenful\n"
             "  --stop=KEYS   these keys end the display (none by default)\n"
             "\n") +
         yoxi::HostOptionsHelp();
}

// A code page 437 text as UTF-8 for the sysop's terminal, control bytes but line ends
// left out.
std::string ForTerminal(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto b = static_cast<uint8_t>(c);
    if (b >= 128) {
      out += yoxi::Cp437ToUtf8(b);
    } else if (b >= 32 || c == '\n') {
      out += c;
    }
  }
  return out;
}

std::string ProgramName(const char* argv0) {
  const std::string name = argv0 == nullptr ? "" : argv0;
  return name.find('/') == std::string::npos ? std::string() : name;
}

// A local session has no keyboard without a console: found out by reading the drop
// files on a door of its own that shows nothing and changes nothing.
bool LocalSessionWithoutKeyboard(const yoxi::Platform& platform, const std::string& program,
                                 const std::string& dropfile) {
  if (platform.console == nullptr || platform.console->HasKeyboard()) return false;
  yoxi::NullConsole quiet;
  yoxi::Platform p = platform;
  p.console = &quiet;
  yoxi::Door probe(p);
  probe.session.ProgramName = program;
  probe.session.DropFileName = dropfile;
  try {
    yoxi::ReadDoorFiles(probe);
  } catch (...) {
    return false;  // the real start-up will say what is wrong
  }
  return probe.session.LocalOnly;
}

// --check: what the door would read and which file it would show; changes nothing.
int Check(yoxi::Door& door, const std::string& name) {
  std::cout << "yoxi-show installation check\n\n";
  try {
    yoxi::ReadDoorFiles(door);
  } catch (const yoxi::DoorExit&) {
    std::cout << "The start-up would stop here:\n" << ForTerminal(door.session.StartupMessages);
    return 0;
  }
  const yoxi::DoorSession& s = door.session;
  std::cout << "Caller:    " << ForTerminal(s.User().Get(yoxi::user::Name)) << "\n"
            << "Terminal:  "
            << (s.RemoteAvatar ? "AVATAR"
                : s.RemoteAnsi ? "ANSI"
                               : "plain (no ANSI, no AVATAR)")
            << "\nScreen:    " << s.User().Get(yoxi::user::ScreenLength) << " lines\n";
  for (const std::string& warning : s.Warnings) std::cout << "Warning:   " << warning << "\n";
  if (name.empty()) return 0;
  std::cout << "\n" << name << ":\n";
  for (const std::string& tried : yoxi::TextFileNames(door, name)) {
    const yoxi::ResolvedName where = door.files().Resolve(tried);
    std::cout << "  " << tried << " -> " << (where.host_path.empty() ? "?" : where.host_path)
              << (where.found ? "  (shown)\n" : "  (not there)\n");
    if (where.found) return 0;
  }
  std::cout << "  nothing found: the log would say result 1\n";
  return 0;
}

int Shutdown(yoxi::Door& door, const yoxi::RuntimeFailure* failure, int code) {
  try {
    yoxi::ShutdownDoor(door, failure);
  } catch (const yoxi::DoorExit& e) {
    return e.code;
  } catch (const yoxi::RuntimeFailure& f) {
    return f.code();
  } catch (...) {
    return yoxi::RuntimeFailure::kGeneral;
  }
  return code;
}

int RunDoor(yoxi::Door& door, const yoxi_show::ShowOptions& show) {
  try {
    yoxi::StartDoor(door);
    const uint8_t result = yoxi::ShowTextFile(door, show.name, show.stop_keys, show.more_prompt);
    door.log.WriteLogLine("Displayed " + show.name + ", result " + std::to_string(result));
  } catch (const yoxi::DoorExit& e) {
    return Shutdown(door, nullptr, e.code);
  } catch (const yoxi::RuntimeFailure& f) {
    return Shutdown(door, &f, f.code());
  } catch (const std::exception& e) {
    const yoxi::RuntimeFailure f(yoxi::RuntimeFailure::kGeneral, e.what());
    return Shutdown(door, &f, f.code());
  }
  return Shutdown(door, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const yoxi_show::ShowOptions show = yoxi_show::ParseShowOptions(args);
  const yoxi::HostOptions options = yoxi::ParseHostOptions(show.rest);
  const std::string error = !show.error.empty() ? show.error : options.error;
  if (!error.empty()) {
    std::cerr << "yoxi-show: " << error << "\n(yoxi-show --help lists the options)\n";
    return 2;
  }
  if (options.help) {
    std::cout << Usage();
    return 0;
  }
  if (options.version) {
    std::cout << kVersion << "\n";
    return 0;
  }
  const std::string program = ProgramName(argc > 0 ? argv[0] : nullptr);

  if (options.check) {
    yoxi::HostOptions quiet = options;
    quiet.console = "none";
    yoxi::HostLayer host(quiet);
    yoxi::Door door(host.platform());
    door.session.ProgramName = program;
    door.session.DropFileName = options.dropfile;
    return Check(door, show.name);
  }
  if (show.name.empty()) {
    std::cerr << "yoxi-show: no file named (yoxi-show --help lists the options)\n";
    return 2;
  }

  yoxi::InstallHangupSignals();
  auto host = std::make_unique<yoxi::HostLayer>(options);
  if (!host->console_error().empty()) {
    std::cerr << "yoxi-show: " << host->console_error() << "\n";
    return 0;
  }
  bool local_without_keyboard =
      LocalSessionWithoutKeyboard(host->platform(), program, options.dropfile);
  if (local_without_keyboard && options.console.empty()) {
    yoxi::HostOptions on_tty = options;
    on_tty.console = "tty";
    auto tty_host = std::make_unique<yoxi::HostLayer>(on_tty);
    if (tty_host->console_error().empty()) {
      host.reset();
      host = std::move(tty_host);
      local_without_keyboard = false;
    }
  }
  if (local_without_keyboard) {
    std::cerr << "yoxi-show: a local session (connect speed 0) needs the sysop's keyboard, and "
                 "there is no console (--console=none, or no terminal to use); nothing was "
                 "changed.\n";
    return 0;
  }
  const yoxi::HangupGuard guard(host->platform());

  int code = 0;
  std::string messages;
  {
    yoxi::Door door(guard.platform());
    door.session.ProgramName = program;
    door.session.DropFileName = options.dropfile;
    code = RunDoor(door, show);
    try {
      door.PresentConsole();
      door.console().Restore();
      host->WriteScreenDump(door.screen.video);
    } catch (const std::exception& e) {
      std::cerr << "yoxi-show: " << e.what() << "\n";
    }
    messages = ForTerminal(door.session.StartupMessages);
  }
  std::cerr << messages;
  return code;
}
