// The report's run order: start the library, make sure the caller's terminal can show
// the report, settle the switches, show the screens, wait for Enter and return to the
// BBS through the library's exit.
#include "app/run_report.h"

#include "app/report_screens.h"
#include "app/report_state.h"
#include "app/switches.h"
#include "door/door.h"
#include "door/session/door_startup.h"
#include "door/term/text.h"
#include "platform/failure.h"

namespace zeb {

namespace {

constexpr std::string_view kLaunched = "ZEB/AT 1.01/GAMMA: Program launched.";
constexpr std::string_view kTerminated = "ZEB/AT 1.01/GAMMA: Program terminated.";
constexpr std::string_view kActivity = "Using ZEB/AT Version 1.01/GAMMA.";

}  // namespace

void RunReport(yoxi::Door& door, const std::vector<std::string>& words) {
  ReportState state;
  yoxi::StartDoor(door);
  door.status.ShowStatusPage(1);

  if (!door.session.RemoteAnsi && !door.session.RemoteAvatar) {
    door.output.WriteLine("This door requires ANSI or AVATAR!");
    throw yoxi::DoorExit{0};
  }
  state.BbsName = yoxi::ClampText(door.session.Config.Get(yoxi::config::BbsName), 50);
  door.log.WriteActivity(kActivity);
  door.control.ClearScreen();
  ApplySwitches(ReadSwitches(door, words), state);
  door.log.WriteLogLine(kLaunched);

  ShowReportScreens(door, state);

  door.output.WriteLine();
  WaitForEnter(door);

  door.output.WriteLine(" Returning to BBS .. ");
  door.log.WriteLogLine(kTerminated);
  door.log.DeleteActivity();
  throw yoxi::DoorExit{0};
}

}  // namespace zeb
