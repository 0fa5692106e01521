/*
 * Paints the sysop's status page on the last two rows of the local screen, keeps its changing
 * parts current and decides whether the caller may page. Show does the main work: BuildStatusPage
 * makes the texts, Show draws them, fits the door's window above them, stores the page number and
 * hands the console a one-row version. The number lives in the EXITINFO record, so code that
 * reloads the record or repaints the screen must call ShowAgain. RefreshStatusLine compares record
 * and clock with what was last drawn and repaints just the parts that moved.
 */
#include "door/console/status_line.h"

#include <algorithm>
#include <string_view>

#include "door/console/status_pages.h"
#include "door/door.h"
#include "door/term/text.h"
#include "platform/failure.h"
#include "platform/ticks.h"

namespace yoxi {

namespace {

constexpr int kLine1Row = 23;  // 0-based screen rows of the status line
constexpr int kLine2Row = 24;
// Counted from 1, unlike the two rows above: window rows 1 to 23 are screen rows 0 to 22, ending
// just above kLine1Row.
constexpr int kDoorRowsWithStatus = 23;
constexpr uint8_t kPlainColour = 7;  // light grey on black: the line removed
constexpr uint8_t kBlink = 128;
// Must match CallSummary: "Security: " (10), the padded level (5) and " Time: " (7) put the
// minutes at column 22.
constexpr int kMinutesColumn = 22;       // 0-based: column 23
constexpr int kWantsChatColumn = 56;     // column 57
constexpr int kClockColumn = 67;         // column 68
constexpr size_t kPagingTimeWidth = 5;   // HH:MM
constexpr size_t kPagingTimeStride = 6;  // one length byte and five characters

constexpr const char* kPageStatFile = "PageStat.RA";
// A status row of blanks, the width of the screen.
constexpr std::string_view kBlankRow =
    "                                                                                ";
static_assert(kBlankRow.size() == static_cast<size_t>(kScreenColumns));

}  // namespace

uint8_t StatusLine::StatusColour() const {
  const ConfigImage& c = door_.session.Config;
  return static_cast<uint8_t>(c.Get(config::StatusBackground) * 16 +
                              c.Get(config::StatusForeground));
}

// Background times 16 plus foreground, then the top bit: 4 and 14 give 78, with kBlink 206. A sum
// instead of the OR would overflow the byte for a background of 8 or more.
uint8_t StatusLine::WantsChatColour() const {
  const ConfigImage& c = door_.session.Config;
  return static_cast<uint8_t>(
      (c.Get(config::WantsChatBackground) * 16 + c.Get(config::WantsChatForeground)) | kBlink);
}

// CurrentAttr is put back after the write, or later writes through the control would go on in the
// status colour.
void StatusLine::Draw(int column, int row, std::string_view text, uint8_t colour) {
  ScreenControl& control = door_.control;
  const uint8_t saved = control.CurrentAttr;
  control.CurrentAttr = colour;
  control.FastWrite(column, row, text);
  control.CurrentAttr = saved;
}

void StatusLine::Show(int p, Redraw redraw) {
  DoorSession& s = door_.session;
  const int old = s.ExitInfo.Get(exitinfo::StatusPage);
  if (p == old && redraw == Redraw::kIfChanged) return;
  if (p <= 0 || p > kNoStatusLine) return;
  // Another page starts folded on its first row; redrawing the same page keeps the row
  // FunctionKeyPage chose.
  if (p != old) folded_second_row_ = false;

  // Only page 1 shows the paging status; PAGESTAT.RA is read for nothing else.
  if (p == 1) paging_shown_ = PagingAllowed();
  if (p != kNoStatusLine) {
    const StatusPageText text = BuildStatusPage(door_, p, p == 1 && paging_shown_);
    const uint8_t colour = StatusColour();
    Draw(0, kLine1Row, text.line1.view(), colour);
    Draw(0, kLine2Row, text.line2.view(), colour);
  } else if (old != kNoStatusLine) {
    // The line taken away: its rows blanked in the plain colour (once; a line already
    // taken away is left as it is).
    Draw(0, kLine1Row, kBlankRow, kPlainColour);
    Draw(0, kLine2Row, kBlankRow, kPlainColour);
  }
  const bool wants_chat = s.ExitInfo.Get(exitinfo::WantsChat);
  if (p == 1) {
    if (wants_chat) Draw(kWantsChatColumn, kLine2Row, "[WANTS CHAT]", WantsChatColour());
    drawn_minutes_ = s.ExitInfo.Get(exitinfo::MinutesLeft);
    drawn_wants_chat_ = wants_chat ? 1 : 0;
  }
  if (p == 4) clock_tick_ = door_.clock().Ticks();

  LocalScreen& screen = door_.screen;
  if (p == kNoStatusLine) {
    const int column = screen.WhereX();
    const int row = screen.WhereY();
    screen.SetWindow(1, kScreenRows);
    screen.GotoXY(column, row);
  } else {
    // The door's window ends above the status line; a cursor below it moves up.
    const int column = screen.WhereX();
    const int row = std::min(screen.WhereY(), kDoorRowsWithStatus);
    screen.SetWindow(1, kDoorRowsWithStatus);
    screen.GotoXY(column, row);
  }
  s.ExitInfo.Set(exitinfo::StatusPage, static_cast<uint8_t>(p));
  FoldForConsole(p);
}

// Must run after the rows are drawn: pages 2 to 9 are copied out of the screen's video memory.
// Page 1 is composed anew from the record.
void StatusLine::FoldForConsole(int page) {
  Console* console = door_.platform.console;
  if (console == nullptr) return;
  if (page == kNoStatusLine) {
    console->SetStatusRow(nullptr);
    return;
  }
  CellRow row;
  const uint8_t colour = StatusColour();
  row.fill(Cell{' ', colour});
  if (page == 1) {
    const StatusText folded = FoldedCallSummary(door_, paging_shown_);
    const std::string_view text = folded.view();
    for (size_t i = 0; i < text.size() && i < row.size(); ++i) {
      row[i] = Cell{static_cast<uint8_t>(text[i]), colour};
    }
    if (door_.session.ExitInfo.Get(exitinfo::WantsChat)) {
      constexpr std::string_view mark = "[WANTS CHAT]";
      for (size_t i = 0; i < mark.size(); ++i) {
        // The mark's twelve characters cover "[PAGE ON]" or "[PAGE OFF]", which FoldedCallSummary
        // puts at this same column.
        row[kFoldedWantsChatColumn + i] = Cell{static_cast<uint8_t>(mark[i]), WantsChatColour()};
      }
    }
  } else {
    const int screen_row = folded_second_row_ ? kLine2Row : kLine1Row;
    std::copy_n(&door_.screen.video.at(0, screen_row), kScreenColumns, row.begin());
  }
  console->SetStatusRow(&row);
}

void StatusLine::FoldPromptRow() {
  Console* console = door_.platform.console;
  if (console == nullptr) return;
  CellRow row;
  std::copy_n(&door_.screen.video.at(0, kLine1Row), kScreenColumns, row.begin());
  console->SetStatusRow(&row);
}

// Choosing page 3 shows its first row, choosing it again its second. Page 1 has a folded form of
// its own and page 10 has none, so neither switches.
void StatusLine::FunctionKeyPage(int page) {
  if (page == door_.session.ExitInfo.Get(exitinfo::StatusPage) && page > 1 &&
      page < kNoStatusLine) {
    folded_second_row_ = !folded_second_row_;
  }
  Show(page, Redraw::kAlways);
}

// kAlways is essential: Show gets the number the record already holds, so kIfChanged would return
// at once. RunExternal relies on this after reading the record back, when the screen may show no
// line.
void StatusLine::ShowAgain() {
  const int page = door_.session.ExitInfo.Get(exitinfo::StatusPage);
  Show(page == 0 ? kNoStatusLine : page, Redraw::kAlways);
}

void StatusLine::RefreshStatusLine() {
  // Run at every idle step: mostly nothing has changed, and the texts drawn when
  // something has are made apart from this look.
  DoorSession& s = door_.session;
  const int page = s.ExitInfo.Get(exitinfo::StatusPage);
  if (page == 1) {
    const int minutes = s.ExitInfo.Get(exitinfo::MinutesLeft);
    const int wants_chat = s.ExitInfo.Get(exitinfo::WantsChat) ? 1 : 0;
    if (minutes != drawn_minutes_ || wants_chat != drawn_wants_chat_)
      RedrawMinutes(minutes, wants_chat);
  } else if (page == 4) {
    const uint32_t now = door_.clock().Ticks();
    // The second test catches a tick count that has gone back to a lower value; without it the
    // clock would stand still until the count caught up.
    if (now > clock_tick_ + kTicksPerMinute || now < clock_tick_) RedrawClock(now);
  }
}

void StatusLine::RedrawMinutes(int minutes, int wants_chat) {
  // Padding to ten characters wipes the tail of a longer old text: "100 mins " has nine, "99 mins
  // " eight.
  Draw(kMinutesColumn, kLine2Row, PadRight(std::to_string(minutes) + " mins ", 10), StatusColour());
  if (wants_chat) Draw(kWantsChatColumn, kLine2Row, "[WANTS CHAT]", WantsChatColour());
  drawn_minutes_ = minutes;
  drawn_wants_chat_ = wants_chat;
  FoldForConsole(1);
}

void StatusLine::RedrawClock(uint32_t now) {
  clock_tick_ = now;
  Draw(kClockColumn, kLine1Row, "[Time:" + TimeText(door_.clock().Now()) + "]", StatusColour());
  FoldForConsole(4);
}

// Must agree with RefreshStatusLine, which wants more than kTicksPerMinute to have passed, hence
// the + 1. Drawn at tick 1000 and asked at 1010, the answer is kTicksPerMinute - 9.
std::optional<uint32_t> StatusLine::TicksUntilChange(uint32_t now) const {
  if (door_.session.ExitInfo.Get(exitinfo::StatusPage) != 4) return std::nullopt;
  const uint32_t redraw = clock_tick_ + kTicksPerMinute + 1;
  if (now < clock_tick_ || now >= redraw) return 0;
  return redraw - now;
}

// Both ends are excluded: 08:00 to 22:00 refuses 08:00 itself. 22:00 to 06:00 takes the second
// return, which allows 23:30 and 05:00 but not 12:00. Hours need two digits, as "9:00" sorts after
// "10:00".
bool WithinPagingHours(const std::string& start, const std::string& end, const std::string& now) {
  if (start < end) return start < now && now < end;
  return now > start || now < end;
}

// Gives 1, which PagingAllowed treats as paging by the hours, when the file cannot be opened, has
// no line or holds anything but digits.
int StatusLine::ReadPagingMode() {
  auto file = door_.files().Open(door_.session.SystemPath + kPageStatFile, OpenMode::kRead,
                                 Share::kDenyNone);
  if (!file) return 1;
  const std::optional<std::string> line = file->ReadLine(255);
  if (!line) return 1;
  const std::string text = Trim(*line);
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 1;
  }
  return TextToInt(text);
}

bool StatusLine::PagingAllowed() {
  const int mode = ReadPagingMode();
  if (mode == 2) return false;
  if (mode == 3) return true;
  // Paging by the hours of CONFIG.RA (also for a mode the BBS does not know).
  const LocalTime now = door_.clock().Now();
  const ConfigImage& c = door_.session.Config;
  const size_t day = static_cast<size_t>(now.day_of_week);
  const std::string start =
      c.Get(TextField{config::kPagingStart + kPagingTimeStride * day, kPagingTimeWidth});
  const std::string end =
      c.Get(TextField{config::kPagingEnd + kPagingTimeStride * day, kPagingTimeWidth});
  return WithinPagingHours(start, end, TimeText(now));
}

// Leaves paging_shown_ alone: page 1 shows the new state once Show draws it again.
void StatusLine::SetPagingMode(int mode) {
  const std::string name = door_.session.SystemPath + kPageStatFile;
  auto file = door_.files().Open(name, OpenMode::kCreate, Share::kDenyWrite);
  if (!file) throw RuntimeFailure(RuntimeFailure::kDiskWrite, "cannot create " + name);
  file->Write(std::to_string(mode) + "\r\n");
}

void StatusLine::PageSound(int /*frequency*/) {
  // Until LibraryStarted is set the bell rings without the paging mode or hours being asked.
  if (!door_.session.LibraryStarted || PagingAllowed()) {
    if (door_.platform.console != nullptr) door_.console().Bell();
  }
}

void StatusLine::PageSoundOff() {
  // The bell rings once and stops by itself: nothing is left sounding.
}

}  // namespace yoxi
