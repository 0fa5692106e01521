// The report's screens in their order, on a started door: which mailer calls the switches
// bring, with the files of a BBS where both front-end histories hold a call of today.
#include <gtest/gtest.h>

#include "app/report_screens.h"
#include "tests/app/report_door.h"

namespace zeb {
namespace {

using testing::ReportDoor;

TEST(ReportRun, SwitchesChooseTheMailerCalls) {
  struct {
    bool inbound, outbound;
    int mail_in, mail_out;
  } cases[] = {
      // clang-format off
      {false, false, 0, 0},
      {true, false, 1, 0},   // the outbound files are opened but not listed
      {false, true, 0, 1},   // outbound history works on its own
      {true, true, 1, 1},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "inbound " << c.inbound << ", outbound " << c.outbound);
    ReportDoor r;
    r.Start();
    yoxi::fixture::WriteHistory(r.dir.path(), "INBOUND.HIS",
                                {{ReportDoor::kMonth, ReportDoor::kDay, 9, 0, "In", "X", 60}});
    yoxi::fixture::WriteHistory(r.dir.path(), "OUTBOUND.HIS",
                                {{ReportDoor::kMonth, ReportDoor::kDay, 9, 5, "Out", "X", 60}});
    yoxi::fixture::WriteLastCall(r.dir.path(), {{1, "Ann", "X", 2400, 3, "10:00", "10:10", 0}});
    r.state.InboundHistory = c.inbound;
    r.state.OutboundHistory = c.outbound;
    r.link()->Type("\r");  // the pause before the statistics (no USERON.BBS here)
    ShowReportScreens(*r.door, r.state);
    EXPECT_EQ(r.state.MailIn[0], c.mail_in);
    EXPECT_EQ(r.state.MailOut[0], c.mail_out);
    EXPECT_EQ(r.state.RowCount, 1 + c.mail_in + c.mail_out);
    EXPECT_EQ(r.Cells(1, 27, 55), c.inbound && c.outbound ? " Today Activities Statistics "
                                                          : " Today's Callers Statistics  ");
  }
}

}  // namespace
}  // namespace zeb
