#include "app/page_prompt.h"

#include "app/callers_list.h"
#include "app/report_state.h"
#include "door/door.h"
#include "door/term/text.h"
#include "platform/failure.h"

namespace zeb {

namespace {

constexpr int kHeaderLines = 6;  // title, three empty rows, the headings, the ruler

// Blanks the question's row and puts the cursor at the start of the row above, so the
// next list row (which begins by moving one row down) lands where the question stood.
void EraseQuestion(yoxi::Door& door) {
  door.control.MoveCursor(1, door.control.WhereY());
  door.control.ClearToEol();
  door.control.MoveCursor(1, door.control.WhereY() - 1);
}

}  // namespace

bool PageCheck(yoxi::Door& door, ReportState& state, int limit) {
  if (state.ListLines > limit || (!state.PagedOnce && door.control.WhereY() > 22)) {
    PagePrompt(door, state);
    return true;
  }
  return false;
}

void PagePrompt(yoxi::Door& door, ReportState& state) {
  for (;;) {
    if (state.NonStop) return;
    if (door.control.WhereX() > 1) door.output.WriteLine();
    door.output.Write("`a13:Continue [Y]es [N]o [R]efresh [=] Non-Stop? ");
    const uint8_t key = yoxi::UpCaseChar(door.keys.WaitForKeyIn("yYnNrR=\r"));
    switch (key) {
      case 'Y':
      case '\r':
        EraseQuestion(door);
        state.ListLines = kHeaderLines;
        state.PagedOnce = true;
        DrawListHeader(door, state);
        return;
      case '=':
        state.NonStop = true;
        EraseQuestion(door);
        state.ListLines = kHeaderLines;
        state.PagedOnce = true;
        return;
      case 'N':
        door.control.MoveCursor(1, 25);
        door.control.ClearToEol();
        throw yoxi::DoorExit{0};
      default:  // R: the caller's screen is drawn again and the same question asked
        door.output.RepaintRemote();
        door.control.MoveCursor(1, door.control.WhereY());
        break;
    }
  }
}

}  // namespace zeb
