// The one entry point of a door: yoxi::RunDoor reads the host options, builds the host,
// starts the library on the drop file, runs the door's own code and ends through the one
// shutdown, whatever ends the call. A door's main is a few lines:
//
//   int main(int argc, char** argv) {
//     yoxi::DoorInfo info;
//     info.program = "hello";
//     info.name = "Hello 1.0";
//     info.about = "says hello";
//     return yoxi::RunDoor(argc, argv, info, [](yoxi::Door& door, const auto& words) {
//       door.output.WriteLine("`a14:Hello, `a15:" + door.session.User().Get(yoxi::user::Name));
//     });
//   }
#pragma once

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "platform/host_options.h"

namespace yoxi {

class Door;

// Who the door is, for the sysop: on --help, --version, status page 6 and standard error.
struct DoorInfo {
  std::string program = "door";  // its program name, in messages on standard error
  std::string name;              // its name and version ("ZEB/AT 1.01/GAMMA (Ombrel)")
  std::string about;             // what it does in a few words, on status page 6
  std::string description;       // what it is, on --version after the name
  std::string usage;             // --help: how it is started, before the host options
  // The door's own options and words, taken out of the command line before the host
  // options are read (what it leaves in args are host options and words); a text it gives
  // back is an error that ends the door at once with exit code 2.
  std::function<std::string(std::vector<std::string>& args)> own_options;
  // --check: the door's installation check on a door that has not started (it reads
  // what it needs through ReadDoorFiles and changes nothing), given the host options the
  // door would start with. Its result is the exit code. Without one, the library reports
  // what it reads.
  std::function<int(Door& door, const std::vector<std::string>& words, std::ostream& out,
                    const HostOptions& options)>
      check;
};

// The door's own code: runs after the library has started on the drop file; words are the
// command-line words that are no host options. Returning ends the call (exit code 0), as
// does any stop of the library (carrier lost, time up, the sysop's keys).
using DoorBody = std::function<void(Door& door, const std::vector<std::string>& words)>;

// Runs a whole door; the exit code for main: 0 on every orderly end, 2 for an option the
// door does not know (before anything is read or written), a run-time error's code when a
// file could not be read or written.
int RunDoor(int argc, char** argv, const DoorInfo& info, const DoorBody& body);

struct DoorSession;

// The "Drop file" part of an installation check: the file the caller's data came from and,
// for a text drop file, each line with what it holds (a password never shown), and the
// caller's socket a DOOR32.SYS names.
void ReportDropFile(const DoorSession& s, std::ostream& out);

// One line of an installation check: the label in a column of 20 (a blank after a longer
// one), then the value as the sysop's terminal shows it.
void CheckLine(std::ostream& out, std::string_view label, std::string_view value);
// The same with the value in pieces, each written where it stands.
void CheckLine(std::ostream& out, std::string_view label,
               std::initializer_list<std::string_view> value);

// A code page 437 text as UTF-8 for the sysop's terminal (control bytes but line ends
// left out).
std::string ForSysopTerminal(std::string_view text);
// The same written straight to out.
void WriteForSysopTerminal(std::ostream& out, std::string_view text);

}  // namespace yoxi
