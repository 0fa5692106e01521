// The report door's program entry: reads the host options, builds the host and the
// door, runs the report, and on every end runs the library's shutdown exactly once.
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/install_check.h"
#include "app/run_report.h"
#include "door/door.h"
#include "door/session/door_startup.h"
#include "platform/failure.h"
#include "platform/hangup_signals.h"
#include "platform/host_options.h"
#include "platform/version.h"

namespace {

const std::string kVersion = std::string(yoxi::kDoorTitle) + " (" + yoxi::kDoorLongName +
                             "), today's callers report door for the RA BBS, on " +
                             yoxi::kLibraryTitle;

std::string Usage() {
  return std::string(
             "Usage: zeb [options] [O|I|M|ALL] [O|I]\n"
             "\n"
             "Shows the caller today's callers (with the mail front-end's calls when\n"
             "switched on), who is on line now and today's statistics, then returns to\n"
             "the BBS. Start it in the node directory with RA naming the BBS system\n"
             "directory. ZEB.CTL in the system directory (OUTBOUND=YES, INBOUND=YES,\n"
             "MESSAGE=YES) takes the place of the words:\n"
             "  O    list and count today's outbound mailer calls\n"
             "  I    list and count today's inbound mailer calls\n"
             "  M    offer to send a message to a user on another line\n"
             "  ALL  all three\n"
             "\n") +
         yoxi::HostOptionsHelp();
}

// The program's own directory comes from its name as started; a bare name (found on the
// PATH) gives none, so the door's own files are looked for in the current directory.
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

// Runs the shutdown; the exit code it ends with.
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

int RunDoor(yoxi::Door& door, const std::vector<std::string>& words) {
  try {
    zeb::RunReport(door, words);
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
  const yoxi::HostOptions options = yoxi::ParseHostOptions(args);
  if (!options.error.empty()) {
    std::cerr << "zeb: " << options.error << "\n(zeb --help lists the options)\n";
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
    // The check shows its findings on standard output and leaves the terminal alone.
    yoxi::HostOptions quiet = options;
    quiet.console = "none";
    yoxi::HostLayer host(quiet);
    yoxi::Door door(host.platform());
    door.session.ProgramName = program;
    door.session.DropFileName = options.dropfile;
    return zeb::CheckInstallation(door, options.words, std::cout, options);
  }

  // From here on a hang-up is noticed by the time watch, even one that comes while the
  // door is still starting.
  yoxi::InstallHangupSignals();

  // A local session has no caller link, so the terminal the door was started on is the
  // console even when it is also standard input and output.
  auto host = std::make_unique<yoxi::HostLayer>(options);
  if (!host->console_error().empty()) {
    std::cerr << "zeb: " << host->console_error() << "\n";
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
    std::cerr << "zeb: a local session (connect speed 0) needs the sysop's keyboard, and there is "
                 "no console (--console=none, or no terminal to use); nothing was changed.\n";
    return 0;
  }
  const yoxi::HangupGuard guard(host->platform());

  int code = 0;
  std::string messages;
  {
    yoxi::Door door(guard.platform());
    door.session.ProgramName = program;
    door.session.DropFileName = options.dropfile;
    code = RunDoor(door, options.words);
    try {
      door.PresentConsole();
      door.console().Restore();
      host->WriteScreenDump(door.screen.video);
    } catch (const std::exception& e) {
      std::cerr << "zeb: " << e.what() << "\n";
    }
    messages = zeb::ForSysopTerminal(door.session.StartupMessages);
  }
  std::cerr << messages;
  return code;
}
