// The built zeb on a socket pair, run through the report to its end: the sysop's screen
// (written with --screen-dump as UTF-8 text after the shutdown) and the caller's screen
// (libvterm fed every byte the caller received) must show the same characters.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/e2e/report_bbs.h"
#include "tests/support/vterm_judge.h"
#include "tests/support/zeb_process.h"

namespace yoxi::testing {
namespace {

constexpr int kTimeout = 10000;

TEST(BothScreensOfZeb, TheReportEndsWithTheSamePictureOnBothSides) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  zeb::testing::ReportBbs bbs(/*avatar=*/false, {"MESSAGE=NO"});
  ZebProcess::Options options = bbs.Options();
  options.args.clear();  // the caller's terminal takes the PC's characters
  const std::string dump = bbs.dir().Path("screen.txt");
  options.args.push_back("--screen-dump=" + dump);
  ZebProcess zeb(options);
  ASSERT_TRUE(zeb.WaitForText("Press (Enter) to continue:", kTimeout)) << zeb.error_output();
  zeb.Receive(200);
  zeb.Send("\r");
  ASSERT_TRUE(zeb.WaitForText("Statistics", kTimeout));
  zeb.Send("\r");
  ASSERT_EQ(zeb.Wait(kTimeout), 0) << zeb.error_output();

  VtermJudge caller;
  caller.Feed(zeb.received());
  std::ifstream in(dump, std::ios::binary);
  ASSERT_TRUE(in) << "no screen dump";
  std::string line;
  std::string all;
  for (int row = 0; row < kScreenRows && std::getline(in, line); ++row) {
    const std::string shown = caller.Row(row);
    all += line;
    // The dump ends its lines without trailing blanks or with them; compare 80 columns.
    EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1),
              shown.substr(0, shown.find_last_not_of(' ') + 1))
        << "row " << row + 1;
  }
  EXPECT_NE(all.find("Statistics"), std::string::npos) << "the report's last screen is shown";
}

}  // namespace
}  // namespace yoxi::testing
