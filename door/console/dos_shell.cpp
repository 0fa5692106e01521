#include "door/console/dos_shell.h"

#include "door/console/run_external.h"
#include "door/door.h"
#include "door/session/prompts.h"

namespace yoxi {

namespace {

// The words for the caller on their own line. A BBS without texts for them says nothing:
// a bare line end on the window's last row would scroll the report's title away.
void Tell(Door& door, uint16_t prompt) {
  const std::string text = door.Text(prompt);
  if (!text.empty()) door.output.WriteLine(text);
}

}  // namespace

void DosShell(Door& door) {
  DoorSession& s = door.session;
  const VideoMemory saved = door.screen.video;
  const int column = door.screen.WhereX();
  const int row = door.screen.ScreenRow();
  const bool suspended = s.RemoteOutputSuspended;
  s.RemoteOutputSuspended = false;

  Tell(door, prompt::kShellStarts);
  RunExternal(door, s.Config.Get(config::SwapOnShell) ? "*C*M" : "*C");

  door.screen.video = saved;
  // The status line is drawn again from the record as it is now: the old picture would
  // show a security or time the shell has just changed as they were before.
  door.status.ShowAgain();
  door.screen.GotoXY(column, row - door.screen.WindowTop() + 1);
  Tell(door, prompt::kShellEnded);
  s.RemoteOutputSuspended = suspended;
}

}  // namespace yoxi
