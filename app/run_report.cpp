// The report's run order: start the library, make sure the caller's terminal can show
// the report, settle the switches, show the screens, wait for Enter and return to the
// BBS through the library's exit.
#include "app/run_report.h"

#include "app/report_screens.h"
#include "app/report_state.h"
#include "app/switches.h"
#include "app/zeb_version.h"
#include "door/door.h"
#include "door/session/door_startup.h"
#include "door/term/text.h"
#include "platform/failure.h"

namespace zeb {

namespace {

const std::string kLaunched = std::string(yoxi::kDoorTitle) + ": Program launched.";
const std::string kTerminated = std::string(yoxi::kDoorTitle) + ": Program terminated.";
const std::string kActivity =
    std::string("Using ") + yoxi::kDoorName + " Version " + yoxi::kDoorVersion + ".";

}  // namespace

void RunReport(yoxi::Door& door, const std::vector<std::string>& words) {
  ReportState state;
  yoxi::StartDoor(door);
  door.status.Show(1, yoxi::StatusLine::Redraw::kIfChanged);

  if (!door.session.RemoteAnsi && !door.session.RemoteAvatar) {
    door.output.WriteLine("This door requires ANSI or AVATAR!");
    throw yoxi::DoorExit{0};
  }
  state.BbsName = yoxi::ClampText(door.session.Config.Get(yoxi::config::BbsName), 50);
  door.log.WriteActivity(kActivity);
  door.ClearScreen();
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
