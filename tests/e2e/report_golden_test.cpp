// The demo BBS's report, screen by screen, as the caller's terminal (libvterm) shows it,
// compared with golden files in tests/golden: 80 x 25 of text, then the foreground and
// background colour of every cell. ZEB_UPDATE_GOLDEN=1 writes the files afresh (read the
// diff before committing them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/report_screen.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zeb_process.h"

namespace zeb::testing {
namespace {

namespace fs = std::filesystem;
using yoxi::testing::ZebProcess;

constexpr int kTimeout = 10000;

// The source tree, found from this file's own place in it.
fs::path SourceRoot() { return fs::path(__FILE__).parent_path().parent_path().parent_path(); }
void ExpectGolden(const std::string& bytes, const std::string& name) {
  const std::string screen = GoldenText(RenderAnsi(bytes).cells);
  EXPECT_EQ(screen, StoredGolden(name, screen)) << "golden file " << name;
}

TEST(ReportGolden, DemoBbsScreens) {
  const std::string zeb_binary = ZebProcess::Binary();
  if (zeb_binary.empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  const fs::path maker = fs::path(zeb_binary).parent_path() / "tools" / "make_demo_bbs";
  if (!fs::exists(maker)) GTEST_SKIP() << "the demo BBS maker is not built";

  yoxi::testing::TempDir dir;
  const std::string command = "'" + maker.string() + "' '" +
                              (SourceRoot() / "demo" / "demo-bbs.txt").string() + "' '" +
                              dir.path() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // The demo is a local session; here the caller calls in at 2400 bit/s.
  std::string exitinfo = dir.Read("node1/EXITINFO.BBS");
  ASSERT_GE(exitinfo.size(), 2u);
  exitinfo[0] = static_cast<char>(2400 & 0xFF);
  exitinfo[1] = static_cast<char>(2400 >> 8);
  dir.Write("node1/EXITINFO.BBS", exitinfo);

  ZebProcess::Options options;
  options.directory = dir.Path("node1");
  options.env = {
      {"RA", dir.Path("system")}, {"FD", dir.Path("system/FD")}, {"PATH", "/usr/bin:/bin"}};
  options.args = {"--charset=utf8"};
  ZebProcess zeb(options);

  const std::string question = "Continue [Y]es [N]o [R]efresh [=] Non-Stop? ";
  const char* pages[] = {"demo_callers_1.txt", "demo_callers_2.txt"};
  for (size_t page = 0; page < std::size(pages); ++page) {
    SCOPED_TRACE(pages[page]);
    ASSERT_TRUE(zeb.WaitForCount(question, page + 1, kTimeout)) << zeb.error_output();
    ExpectGolden(zeb.received(), pages[page]);
    zeb.Send("Y");
  }
  ASSERT_TRUE(zeb.WaitForText("Do you want to send a message to other users on-line ?", kTimeout));
  ExpectGolden(zeb.received(), "demo_users_online.txt");
  zeb.Send("N");
  ASSERT_TRUE(zeb.WaitForCount("Press (Enter) to continue:", 1, kTimeout));
  ExpectGolden(zeb.received(), "demo_statistics.txt");
  zeb.Send("\r");
  EXPECT_EQ(zeb.Wait(kTimeout), 0);
}

}  // namespace
}  // namespace zeb::testing
