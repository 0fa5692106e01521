// cmake --install into a temporary prefix gives a library another door author can build
// on: the example door is built from the installed package twice, with find_package(yoxi)
// and with pkg-config, and each build runs a whole call on a demo BBS.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/e2e/keys_bbs.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zeb_process.h"

namespace yoxi {
namespace {

using testing::TempDir;
using testing::ZebProcess;

constexpr int kTimeout = 20000;

// Runs a shell command; its exit code, with everything it printed kept for messages.
int Shell(const std::string& command, std::string* output) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// One whole call of a built hello on a fresh demo BBS, the sysop's console being the
// local caller's screen and keyboard.
void CallHello(const std::string& program, const std::string& what) {
  TempDir bbs;
  std::string made;
  ASSERT_EQ(Shell(Quoted(YOXI_DEMO_MAKER) + " " + Quoted(YOXI_SOURCE_DIR "/demo/demo-bbs.txt") +
                      " " + Quoted(bbs.path()),
                  &made),
            0)
      << made;
  // A door without a check of its own gets the library's: what start-up reads.
  std::string check;
  ASSERT_EQ(Shell("cd " + Quoted(bbs.Path("node1")) + " && RA=" + Quoted(bbs.Path("system")) + " " +
                      Quoted(program) + " --check",
                  &check),
            0)
      << what << check;
  EXPECT_NE(check.find("  chosen            EXITINFO.BBS -> " + bbs.Path("node1/EXITINFO.BBS")),
            std::string::npos)
      << what << check;
  EXPECT_NE(check.find("  caller            John Caller\n"), std::string::npos) << what << check;

  ZebProcess::Options o;
  o.program = program;
  o.directory = bbs.Path("node1");
  o.env = {{"RA", bbs.Path("system")}, {"PATH", "/usr/bin:/bin"}, {"TERM", "xterm"}};
  o.link = ZebProcess::LinkKind::kStdio;
  o.console = ZebProcess::ConsoleKind::kPty;
  ZebProcess door(o);
  ASSERT_TRUE(door.WaitForConsole("favourite", kTimeout)) << what << door.error_output();
  door.SendConsole("blue\r");
  ASSERT_TRUE(door.WaitForConsole("Back to", kTimeout)) << what << door.error_output();
  EXPECT_EQ(door.Wait(kTimeout), 0) << what << door.error_output();

  const std::vector<std::string> rows = testing::ConsoleRows(door.console_output());
  std::string screen;
  for (const std::string& row : rows) screen += row + "\n";
  // The greeting's colour codes are carried out, not shown, on the cleared screen's top row.
  EXPECT_EQ(rows[0].substr(0, 42), "Hello, John Caller, and welcome to line 1.") << what << "\n"
                                                                                 << screen;
  EXPECT_NE(screen.find("This is HELLO.ASC"), std::string::npos) << what << "\n" << screen;
  const std::string log = bbs.Read("system/RA1.LOG");
  EXPECT_NE(log.find("John Caller's favourite colour: blue"), std::string::npos) << what << log;
}

TEST(InstalledLibrary, BuildsTheExampleWithFindPackageAndWithPkgConfig) {
  TempDir dir;
  const std::string prefix = dir.Path("prefix");
  std::string out;
  ASSERT_EQ(Shell(Quoted(YOXI_CMAKE) + " --install " + Quoted(YOXI_BUILD_DIR) + " --prefix " +
                      Quoted(prefix),
                  &out),
            0)
      << out;
  for (const char* file :
       {"lib/libyoxi.a", "include/yoxi/yoxi.h", "include/yoxi/door.h",
        "lib/cmake/yoxi/yoxiConfig.cmake", "lib/cmake/yoxi/yoxiConfigVersion.cmake",
        "lib/pkgconfig/yoxi.pc", "bin/zeb", "bin/yoxi-show", "share/man/man1/zeb.1",
        "share/man/man1/yoxi-show.1"}) {
    EXPECT_TRUE(dir.Exists("prefix/" + std::string(file))) << file;
  }
  // The library's own headers are out of the door author's way.
  EXPECT_FALSE(dir.Exists("prefix/include/yoxi/door_session.h"));
  EXPECT_FALSE(dir.Exists("prefix/include/door"));

  // With CMake: the example's own CMakeLists.txt finds the installed package.
  const std::string with_cmake = dir.Path("with-cmake");
  out.clear();
  ASSERT_EQ(Shell(Quoted(YOXI_CMAKE) + " -S " + Quoted(YOXI_SOURCE_DIR "/examples/hello") + " -B " +
                      Quoted(with_cmake) + " -DCMAKE_PREFIX_PATH=" + Quoted(prefix) +
                      " -DCMAKE_CXX_COMPILER=" + Quoted(YOXI_CXX) + " && " + Quoted(YOXI_CMAKE) +
                      " --build " + Quoted(with_cmake),
                  &out),
            0)
      << out;
  CallHello(with_cmake + "/hello", "find_package");

  // With pkg-config, by hand.
  const std::string with_pc = dir.MakeDir("with-pkg-config");
  out.clear();
  ASSERT_EQ(Shell("cp " + Quoted(YOXI_SOURCE_DIR "/examples/hello/HELLO.ASC") + " " +
                      Quoted(with_pc) + " && PKG_CONFIG_PATH=" + Quoted(prefix + "/lib/pkgconfig") +
                      " && export PKG_CONFIG_PATH && " + Quoted(YOXI_CXX) + " -std=c++20 " +
                      Quoted(YOXI_SOURCE_DIR "/examples/hello/hello.cpp") + " -o " +
                      Quoted(with_pc + "/hello") + " $(pkg-config --cflags --libs yoxi)",
                  &out),
            0)
      << out;
  CallHello(with_pc + "/hello", "pkg-config");

  // Each public header compiles on its own: a door may include any one of them alone.
  out.clear();
  std::string each_header = "export PKG_CONFIG_PATH=" + Quoted(prefix + "/lib/pkgconfig");
  for (const char* header : {"door", "output", "keys", "line_input", "text_files", "log",
                             "host_options", "version", "yoxi"}) {
    each_header += " && echo '#include <yoxi/" + std::string(header) + ".h>' | " +
                   Quoted(YOXI_CXX) + " -std=c++20 -Wall -Wextra -Werror -fsyntax-only -x c++ " +
                   "$(pkg-config --cflags yoxi) - && echo " + header + " compiles alone";
  }
  EXPECT_EQ(Shell(each_header, &out), 0) << out;

  // The version is the one number of the project, in the package files and on --version.
  out.clear();
  ASSERT_EQ(
      Shell("PKG_CONFIG_PATH=" + Quoted(prefix + "/lib/pkgconfig") +
                " pkg-config --modversion yoxi && " + Quoted(with_pc + "/hello") + " --version",
            &out),
      0)
      << out;
  const std::string version = YOXI_VERSION_TEXT;
  EXPECT_NE(out.find(version + "\nHello 1.0, the smallest YOXI door, on YOXI v" + version + "\n"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace yoxi
