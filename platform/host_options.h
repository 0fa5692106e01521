// The options of the host layer (words starting with "--") and the host they build.
//
// The DOS command-line words of the door (O, I, M, ALL) never start with "--", so they
// are left for the application in words.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace yoxi {

struct HostOptions {
  std::string link = "stdio";          // --link=stdio | socket:N | serial[:DEVICE]
  bool link_given = false;             // --link was given (else a drop file may name a socket)
  bool telnet = false;                 // --telnet
  std::string charset = "cp437";       // --charset=cp437 | utf8 | auto
  std::string del_key = "delete";      // --del-key=delete | backspace
  std::string trace_file;              // --trace=FILE
  std::string console;                 // --console=tty | DEVICE | none ("" = choose)
  std::map<char, std::string> drives;  // --drive=L:DIRECTORY (repeatable)
  std::string screen_dump;             // --screen-dump=FILE (.txt or .ans)
  std::string dropfile;                // --dropfile=PATH ("" = look for one)
  bool check = false;                  // --check
  bool help = false;                   // --help
  bool version = false;                // --version
  std::vector<std::string> words;      // everything else, in order
  std::string error;                   // not empty: an option could not be read
};

HostOptions ParseHostOptions(const std::vector<std::string>& args);

// The descriptor of a "socket:N" link kind, or nullopt when kind is not one (or N is not
// a descriptor number).
std::optional<int> SocketDescriptor(const std::string& kind);

// The usage text of --help.
std::string HostOptionsHelp();

// The real host for one run: owns the seams and hands them out as a Platform.
class HostLayer {
 public:
  // Builds clock, environment (process), files (current directory, drive map from the
  // options and YOXI_DRIVE_L variables), console and link opener from the options.
  explicit HostLayer(const HostOptions& options);
  ~HostLayer();

  Platform platform();
  // The console could not be opened as asked, or a local session would have no
  // keyboard: the reason, for standard error.
  std::string console_error() const { return console_error_; }
  // Why the door runs without the console it would have had (the controlling terminal
  // could not be it), or "": for standard error, the BBS log and --check. A console opened
  // when first used has its reason only from then on.
  std::string console_note() const;
  // Whether the console is opened only when first used (the controlling terminal is
  // also the caller's standard input and output), and opening it now: for a local
  // session, where the terminal is the sysop's.
  bool ConsoleOpensLate() const;
  void OpenConsoleNow();
  // Writes the screen dump asked for with --screen-dump (after the shutdown).
  void WriteScreenDump(const VideoMemory& screen) const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
  std::string console_error_;
  HostOptions options_;
};

}  // namespace yoxi
