// The real process seam: programs started by fork and exec with their words as they
// are, the terminal (or /dev/null) on their standard descriptors, the caller's link on
// its own number and nothing else of the door, and the end of a program that will not
// stop.
#include "platform/processes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace yoxi::testing {
namespace {

class ProcessesTest : public ::testing::Test {
 protected:
  // A shell script in the temporary directory, runnable.
  std::string Script(const std::string& name, const std::string& body) {
    const std::string path = dir.Write(name, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
    return path;
  }
  // Starts a program and waits for its end.
  bool Run(ChildProgram program, std::string* error = nullptr) {
    std::unique_ptr<Child> child = processes.Start(program, error);
    if (!child) return false;
    while (!child->WaitEnded(1000)) {
    }
    return true;
  }

  TempDir dir;
  ForkExecProcesses processes;
};

TEST_F(ProcessesTest, WordsReachTheProgramAsTheyAre) {
  ChildProgram p;
  p.program = Script("args.sh", "for a in \"$@\"; do echo \"$a\"; done > \"$ARGS_FILE\"\n");
  const std::vector<std::string> words = {"O'Brien; rm -rf ~", "$HOME", "two  blanks", "*", ""};
  p.arguments = words;
  setenv("ARGS_FILE", dir.Path("args").c_str(), 1);
  ASSERT_TRUE(Run(p));
  unsetenv("ARGS_FILE");
  std::string expected;
  for (const std::string& w : words) expected += w + "\n";
  EXPECT_EQ(dir.Read("args"), expected);
}

// A descriptor moved to a number of the test's choosing (the shell running a script
// holds one of its own for the script, at 10 or 255).
int MoveTo(int fd, int number, bool close_on_exec) {
  const int moved = fcntl(fd, close_on_exec ? F_DUPFD_CLOEXEC : F_DUPFD, number);
  close(fd);
  return moved;
}

TEST_F(ProcessesTest, OnlyTheTerminalAndTheLinkReachTheProgram) {
  // Descriptors of the door's that are not marked close-on-exec, a socket pair for the
  // caller's link, and a file standing in for the terminal.
  int stray[2];
  ASSERT_EQ(pipe(stray), 0);
  stray[0] = MoveTo(stray[0], 50, false);
  stray[1] = MoveTo(stray[1], 51, false);
  int link[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, link), 0);
  const int door_end = MoveTo(link[0], 40, true);
  const int caller_end = MoveTo(link[1], 53, true);
  fcntl(caller_end, F_SETFL, O_NONBLOCK);
  const int terminal = MoveTo(open(dir.Write("terminal", "").c_str(), O_RDWR), 52, true);

  for (const int link_number : {3, 9}) {  // (the shell redirects one-digit numbers only)
    SCOPED_TRACE(link_number);
    ChildProgram p;
    p.program = Script("fds.sh",
                       "for n in 0 1 2 3 4 9 40 50 51 52 53; do\n"
                       "  [ -e /proc/$$/fd/$n ] && echo $n\n"
                       "done > \"$0.fds\"\n"
                       "echo hello caller >&" +
                           std::to_string(link_number) +
                           "\n"
                           "echo on the terminal\n");
    p.terminal = terminal;
    p.link = door_end;
    p.link_number = link_number;
    ASSERT_TRUE(Run(p));
    EXPECT_EQ(dir.Read("fds.sh.fds"), "0\n1\n2\n" + std::to_string(link_number) + "\n");
    char buffer[64] = {};
    const ssize_t n = read(caller_end, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n > 0 ? n : 0), "hello caller\n");
  }
  EXPECT_EQ(dir.Read("terminal"), "on the terminal\non the terminal\n");
  for (const int fd : {stray[0], stray[1], door_end, caller_end, terminal}) close(fd);
}

TEST_F(ProcessesTest, ALinkOnStandardInputReachesTheProgramOnDescriptor3) {
  // The caller on the door's standard input (--link=stdio), the program's standard
  // descriptors the terminal: the link must not be lost when they are put in place.
  int link[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, link), 0);
  const int saved_input = fcntl(0, F_DUPFD_CLOEXEC, 60);
  ASSERT_EQ(dup2(link[0], 0), 0);
  ChildProgram p;
  p.program = Script("stdin.sh", "echo hello caller >&3\nreadlink /proc/$$/fd/0 > \"$0.out\"\n");
  p.link = 0;
  p.link_number = 3;
  const bool ran = Run(p);
  dup2(saved_input, 0);
  close(saved_input);
  ASSERT_TRUE(ran);
  fcntl(link[1], F_SETFL, O_NONBLOCK);
  char buffer[64] = {};
  const ssize_t n = read(link[1], buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, n > 0 ? n : 0), "hello caller\n");
  EXPECT_EQ(dir.Read("stdin.sh.out"), "/dev/null\n");
  close(link[0]);
  close(link[1]);
}

TEST_F(ProcessesTest, WithoutATerminalTheProgramGetsDevNull) {
  ChildProgram p;
  p.program = Script("null.sh",
                     "shown=$(readlink /proc/$$/fd/0 /proc/$$/fd/1)\n"
                     "echo \"$shown\" > \"$0.out\"\n");
  ASSERT_TRUE(Run(p));
  EXPECT_EQ(dir.Read("null.sh.out"), "/dev/null\n/dev/null\n");
}

TEST_F(ProcessesTest, AProgramThatCannotStartSaysWhy) {
  struct {
    std::string program;
    const char* reason;
  } cases[] = {
      {dir.Path("missing"), "No such file or directory"},
      {"no-such-program-on-the-path", "No such file or directory"},
      {dir.Write("not-runnable", "data"), "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    ChildProgram p;
    p.program = c.program;
    std::string error;
    EXPECT_FALSE(Run(p, &error));
    EXPECT_EQ(error, "the program " + c.program + " could not be started: " + c.reason);
  }
}

TEST_F(ProcessesTest, TheTerminalsSignalKeysAreTheProgramsWhileItRuns) {
  ChildProgram p;
  p.program = Script("wait.sh", "read line\n");  // waits on its terminal
  int input[2];
  ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
  p.terminal = input[0];
  std::unique_ptr<Child> child = processes.Start(p, nullptr);
  ASSERT_TRUE(child);
  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
  EXPECT_FALSE(child->WaitEnded(10));
  ASSERT_EQ(write(input[1], "\n", 1), 1);
  while (!child->WaitEnded(1000)) {
  }
  child.reset();
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
  close(input[0]);
  close(input[1]);
}

TEST_F(ProcessesTest, AProgramThatIgnoresSigtermIsKilled) {
  ChildProgram p;
  p.program = Script("stubborn.sh",
                     "trap 'echo TERM >> \"$0.got\"' TERM\n"
                     "touch \"$0.ready\"\n"
                     "while :; do sleep 1; done\n");
  std::unique_ptr<Child> child = processes.Start(p, nullptr);
  ASSERT_TRUE(child);
  while (!dir.Exists("stubborn.sh.ready")) child->WaitEnded(10);
  child->Terminate(200);
  EXPECT_TRUE(child->WaitEnded(0));
}

TEST_F(ProcessesTest, TheWayBackToADirectoryThatIsGone) {
  const std::string here = processes.CurrentDirectory();
  EXPECT_FALSE(here.empty());
  std::string error;
  EXPECT_TRUE(processes.ChangeDirectory(here, &error));
  EXPECT_FALSE(processes.ChangeDirectory(dir.Path("gone"), &error));
  EXPECT_EQ(error, "the directory " + dir.Path("gone") + ": No such file or directory");
}

}  // namespace
}  // namespace yoxi::testing
