#include "door/console/dos_shell.h"

#include "door/console/run_external.h"
#include "door/door.h"
#include "door/session/prompts.h"

namespace yoxi {

void DosShell(Door& door) {
  DoorSession& s = door.session;
  const VideoMemory saved = door.screen.video;
  const int column = door.screen.WhereX();
  const int row = door.screen.ScreenRow();
  const bool suspended = s.RemoteOutputSuspended;
  s.RemoteOutputSuspended = false;

  door.output.WriteLine(door.Text(prompt::kShellStarts));
  RunExternal(door, s.Config.Get(config::SwapOnShell) ? "*C*M" : "*C");

  door.screen.video = saved;
  // The status line is drawn again from the record as it is now: the old picture would
  // show a security or time the shell has just changed as they were before.
  door.status.ShowAgain();
  door.screen.GotoXY(column, row - door.screen.WindowTop() + 1);
  door.output.WriteLine(door.Text(prompt::kShellEnded));
  s.RemoteOutputSuspended = suspended;
}

}  // namespace yoxi
