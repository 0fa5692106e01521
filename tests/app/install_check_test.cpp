// zeb --check in process: the drop files it reports are the ones the start-up reads.
#include "app/install_check.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "door/door.h"
#include "door/session/bbs_records.h"
#include "tests/support/fake_door.h"
#include "tools/bbs_fixture.h"

namespace zeb {
namespace {

namespace fx = yoxi::fixture;

// The check's row for a label: the text after the label's column, to the line's end.
std::string RowOf(const std::string& report, const std::string& label) {
  const size_t at = report.find("  " + label + " ");
  if (at == std::string::npos) return "(no row)";
  const size_t from = report.find_first_not_of(' ', at + 2 + label.size());
  return report.substr(from, report.find('\n', from) - from);
}

TEST(InstallCheck, ReportsTheDorInfoFileTheStartUpReads) {
  yoxi::testing::FakeHost host;
  // A DORINFO-only system whose variable names a file deeper than the 80 characters the
  // door takes of it: the door cannot read it, and the check must not say it found it.
  const std::string deep = host.dir.MakeDir(std::string(70, 'd'));
  fx::WriteDorInfo(deep, {}, "DORINFO2.DEF");
  const std::string variable = deep + "/DORINFO2.DEF";
  ASSERT_GT(variable.size(), 80u);
  fx::WriteDorInfo(host.dir.path(), {}, "DORINFO3.DEF");
  const std::string near = host.dir.Path("DORINFO3.DEF");
  struct {
    std::string variable;
    std::string row;
    bool stops;
  } cases[] = {
      {variable, "not found: " + variable.substr(0, 80), true},
      {near, near, false},
  };
  for (const auto& c : cases) {
    host.env.Set("DORINFO", c.variable);
    yoxi::Door door(host.platform());
    std::ostringstream out;
    EXPECT_EQ(CheckInstallation(door, {}, out), 0);
    EXPECT_EQ(RowOf(out.str(), "DORINFO?.DEF").substr(0, c.row.size()), c.row) << out.str();
    EXPECT_EQ(out.str().find("Verdict: the door would stop here") != std::string::npos, c.stops)
        << out.str();
    EXPECT_EQ(RowOf(out.str(), "EXITINFO.BBS"), "(no row)") << "a DORINFO session reads none";
  }
}

// The mailer history rows: a file found, the places looked in (each once), or why nothing
// was looked for, with the variables that are not set named.
TEST(InstallCheck, TellsWhereEachMailerHistoryWasLookedFor) {
  yoxi::testing::FakeHost host;
  const std::string fd = host.dir.MakeDir("fd");
  const std::string fd2 = host.dir.MakeDir("fd2");
  fx::WriteBytes(fd, "INB1.HIS", std::string(yoxi::kHistoryRecordSize, '\0'));
  const std::string kNone = "no such front-end: its calls are not listed";
  struct {
    std::vector<std::pair<std::string, std::string>> env;
    std::string label;
    std::string row;
  } cases[] = {
      {{}, "inbound 1", "not looked for: FD is not set"},
      {{}, "outbound 2", "not looked for: FD and FD2 are not set"},
      {{{"FD", fd}}, "inbound 1", fd + "/INB1.HIS"},
      {{{"FD", fd}}, "inbound 3", "not found: " + fd + "/INB3.HIS; FD3 is not set; " + kNone},
      {{{"FD", fd}, {"FD2", fd2}},
       "inbound 2",
       "not found: " + fd + "/INB2.HIS or " + fd2 + "/INBOUND.HIS; " + kNone},
      {{{"FD2", fd2}},
       "outbound 2",
       "not found: " + fd2 + "/OUTBOUND.HIS; FD is not set; " + kNone},
  };
  for (const auto& c : cases) {
    for (const char* name : {"FD", "FD2", "FD3"}) host.env.Unset(name);
    for (const auto& [name, value] : c.env) host.env.Set(name, value);
    yoxi::Door door(host.platform());
    std::ostringstream out;
    EXPECT_EQ(CheckInstallation(door, {}, out), 0);
    EXPECT_EQ(RowOf(out.str(), c.label), c.row) << out.str();
  }
}

}  // namespace
}  // namespace zeb
