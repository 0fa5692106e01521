// The doors' one entry point as the sysop meets it before any call: --help, --version, a
// mistyped option and a door's own options, on the built zeb and yoxi-show. An option the
// door does not know ends it with exit code 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/zeb_process.h"

namespace yoxi {
namespace {

using testing::TempDir;
using testing::ZebProcess;

constexpr int kTimeout = 10000;

std::string Sibling(const std::string& program) {
  const std::string zeb = ZebProcess::Binary();
  return zeb.substr(0, zeb.find_last_of('/') + 1) + program;
}

TEST(RunDoor, HelpVersionAndWrongOptionsBeforeAnyCall) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  struct {
    const char* program;
    std::vector<std::string> args;
    int code;
    const char* out_has;
  } cases[] = {
      {"zeb",
       {"--version"},
       0,
       "ZEB/AT 1.01/GAMMA (Ombrel), today's callers report door for the RA BBS, on YOXI v"},
      {"zeb", {"--help"}, 0, "Usage: zeb [options] [O|I|M|ALL] [O|I]\n"},
      {"zeb", {"--help"}, 0, "\nHost options:\n  --link=stdio"},
      {"zeb", {"--colour"}, 2, "zeb: unknown option \"--colour\"\n(zeb --help lists the options)"},
      {"yoxi-show", {"--version"}, 0, "yoxi-show, the text-file door for the RA BBS, on YOXI v"},
      // Its own options are taken out before the host options are read.
      {"yoxi-show", {"--no-more", "--stop=Q", "--help"}, 0, "Usage: yoxi-show [options] NAME"},
      {"yoxi-show", {}, 2, "yoxi-show: no file named"},
      {"yoxi-show", {"A", "B"}, 2, "yoxi-show: one file at a time"},
      {"yoxi-show", {"NEWS", "--colour"}, 2, "yoxi-show: unknown option \"--colour\""},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.program) + " " + (c.args.empty() ? "" : c.args[0]);
    TempDir node;
    ZebProcess::Options o;
    o.program = Sibling(c.program);
    o.directory = node.path();
    o.env = {{"PATH", "/usr/bin:/bin"}};
    o.link = ZebProcess::LinkKind::kStdio;
    o.args = c.args;
    ZebProcess door(o);
    EXPECT_EQ(door.Wait(kTimeout), c.code) << what << door.error_output();
    const std::string out = door.received() + door.error_output();
    EXPECT_NE(out.find(c.out_has), std::string::npos) << what << ":\n" << out;
  }
}

}  // namespace
}  // namespace yoxi
