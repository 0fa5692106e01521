// The process seam, in place of DOS program execution: the programs the door starts for
// the sysop (the DOS shell, an external chat program) while the caller waits.
//
// A program is started directly from its words (fork and exec, never a shell in
// between), so a caller's name full of blanks or shell characters stays one literal
// argument. The child gets the sysop's terminal (or /dev/null) as its standard input,
// output and error, the caller's link on a descriptor of its own, and nothing else of
// the door: every other descriptor is closed on exec.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace yoxi {

struct ChildProgram {
  std::string program;                 // a path, or a name looked up on PATH
  std::vector<std::string> arguments;  // the words after the program's name
  int terminal = -1;     // the door's descriptor for the child's standard I/O; -1 = /dev/null
  int link = -1;         // the door's descriptor of the caller's link; -1 = none
  int link_number = -1;  // the number the child finds the link on (3 or above)
};

// A started child program.
class Child {
 public:
  // A child still running when the door lets go of it is ended (Terminate).
  virtual ~Child() = default;
  // Waits up to max_milliseconds for the child to end; true once it has ended. A
  // signal to the door ends the wait early (false while the child still runs).
  virtual bool WaitEnded(int max_milliseconds) = 0;
  // Ends a child that still runs: SIGTERM, then SIGKILL when it has not ended after
  // grace_milliseconds. Returns once it has ended.
  virtual void Terminate(int grace_milliseconds) = 0;
};

class Processes {
 public:
  virtual ~Processes() = default;
  // Starts the program; nullptr when it cannot be started, with *error saying why
  // (the program's name and the system's reason).
  virtual std::unique_ptr<Child> Start(const ChildProgram& program, std::string* error) = 0;
  // The door's current directory, and the way back to it after a child has run;
  // false with *error the reason when the directory is gone.
  virtual std::string CurrentDirectory() = 0;
  virtual bool ChangeDirectory(const std::string& directory, std::string* error) = 0;
};

// The real one: fork and exec. While a child runs, the door ignores the terminal's
// interrupt, quit and stop keys (they are the child's: a Ctrl-C in the sysop's shell
// must not end the door), as system() does.
class ForkExecProcesses : public Processes {
 public:
  std::unique_ptr<Child> Start(const ChildProgram& program, std::string* error) override;
  std::string CurrentDirectory() override;
  bool ChangeDirectory(const std::string& directory, std::string* error) override;
};

}  // namespace yoxi
