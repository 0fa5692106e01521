// The report door's program entry: who the door is, and its run order, handed to the
// library's one entry point.
#include <string>

#include "app/install_check.h"
#include "app/run_report.h"
#include "app/zeb_version.h"
#include "door/run_door.h"

// Fills one DoorInfo with the door's names, descriptions and usage text, then passes it with the
// raw arguments to RunDoor, whose result becomes the exit code. Two functions travel along as
// callbacks and are not called here: CheckInstallation inside info and RunReport as the last
// argument. RunReport ends by throwing DoorExit, so nothing may rely on its returning.
int main(int argc, char** argv) {
  yoxi::DoorInfo info;
  info.program = "zeb";
  info.name = std::string(yoxi::kDoorTitle) + " (" + yoxi::kDoorLongName + ")";
  info.about = "today's callers, who is on line, today's activity";
  info.description = "today's callers report door for the RA BBS";
  info.usage =
      "Usage: zeb [options] [O|I|M|ALL] [O|I]\n"
      "\n"
      "Shows the caller today's callers (with the mail front-end's calls when\n"
      "switched on), who is on line now and today's statistics, then returns to\n"
      "the BBS. Start it in the node directory with RA naming the BBS system\n"
      "directory. ZEB.CTL in the system directory (OUTBOUND=YES, INBOUND=YES,\n"
      "MESSAGE=YES) takes the place of the words:\n"
      "  O    list and count today's outbound mailer calls\n"
      "  I    list and count today's inbound mailer calls\n"
      "  M    offer to send a message to a user on another line\n"
      "  ALL  all three\n"
      "\n";
  info.check = zeb::CheckInstallation;
  return yoxi::RunDoor(argc, argv, info, zeb::RunReport);
}
