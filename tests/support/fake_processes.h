// The process seam for in-process tests: a program "runs" at once, inside Start, as the
// test's stand-in for it (which may read and change the BBS's files, or move the clock
// on), or fails to start with the reason the test gives.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/processes.h"

namespace yoxi::testing {

class FakeProcesses : public Processes {
 public:
  std::unique_ptr<Child> Start(const ChildProgram& program, std::string* error) override {
    started.push_back(program);
    if (!fail_with.empty()) {
      if (error != nullptr)
        *error = "the program " + program.program + " could not be started: " + fail_with;
      return nullptr;
    }
    if (run) run(program);
    return std::make_unique<EndedChild>();
  }
  std::string CurrentDirectory() override { return directory; }
  bool ChangeDirectory(const std::string& to, std::string* error) override {
    changed_to.push_back(to);
    if (!directory_gone) return true;
    if (error != nullptr) *error = "the directory " + to + ": No such file or directory";
    return false;
  }

  std::function<void(const ChildProgram&)> run;  // what the program does
  std::string fail_with;                         // not empty: no program starts, for this reason
  bool directory_gone = false;                   // the way back to the directory fails
  std::string directory = "/srv/bbs/node1";
  std::vector<ChildProgram> started;
  std::vector<std::string> changed_to;

 private:
  class EndedChild : public Child {
   public:
    bool WaitEnded(int) override { return true; }
    void Terminate(int) override {}
  };
};

}  // namespace yoxi::testing
