/*
 * Turns the counters gathered in ReportState into one framed screen of two columns, with counts,
 * percentages and an average. The upper left box is drawn first, then the cursor goes back up for
 * the upper right one; the summary and the mailer calls fill the lower half the same way. Rows
 * collect in a RowText and reach the door only when it sends, so code that reads the cursor must
 * send first. Label widths, column numbers and row numbers depend on each other and must change
 * together.
 */
#include "app/statistics.h"

#include <array>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "app/report_state.h"
#include "app/report_text.h"
#include "app/zeb_version.h"
#include "door/door.h"
#include "door/term/text.h"

namespace zeb {

namespace {

// Code page 437 line characters.
const std::string kBar = "\xB3";           // │
// Strings at this level are built from top to bottom, so these characters must stay above the
// labels that join them.
const std::string kTopLeft = "\xDA";       // ┌
const std::string kTopMiddle = "\xC2";     // ┬
const std::string kTopRight = "\xBF";      // ┐
const std::string kBottomLeft = "\xC0";    // └
const std::string kBottomMiddle = "\xC1";  // ┴
const std::string kBottomRight = "\xD9";   // ┘
std::string Rule(int count) { return yoxi::CharRun('\xC4', count); }
std::string Blanks(int count) { return std::string(static_cast<size_t>(count), ' '); }

// Index i here goes with SpeedCalls[i] in ReportState, so both arrays need the same order and
// length.
constexpr unsigned kSpeeds[] = {300, 1200, 2400, 9600, 12000, 14400, 16800};

std::string Number(int64_t value) { return std::to_string(value); }

// The screen's fixed texts, put together once.
const std::string kTopEdge = "`c:" + kTopLeft + Rule(37) + kTopMiddle + Rule(36) + kTopRight;
const std::string kLocalLabel = "  `a15:" + kBar + " `a10:Local Console Logins   `a6:=`a3:  ";
const std::array<std::string, std::size(kSpeeds)> kSpeedLabels = [] {
  std::array<std::string, std::size(kSpeeds)> labels;
  for (size_t i = 0; i < labels.size(); ++i) {
    // Padding to five places keeps the equals signs in line: 300 takes as much room as 14400.
    labels[i] = "  `a15:" + kBar + " `a10:Callers at " +
                yoxi::PadLeft(std::to_string(kSpeeds[i]), 5) + " baud  `a6:=`a3:  ";
  }
  return labels;
}();
const std::array<std::string, 8> kLineLabels = [] {
  std::array<std::string, 8> labels;
  for (size_t i = 0; i < labels.size(); ++i)
    labels[i] = "`a11:Calls to Line     " + Number(static_cast<int64_t>(i) + 1) + "    `a6:=`a3:  ";
  return labels;
}();
// Calls to and from front-ends 1 to 3.
const std::array<std::array<std::string, 2>, 3> kMailerLabels = [] {
  std::array<std::array<std::string, 2>, 3> labels;
  for (size_t i = 0; i < labels.size(); ++i) {
    const std::string digit = Number(static_cast<int64_t>(i) + 1);
    // Index 0 is shown with MailIn and index 1 with MailOut: an inbound call is a call to the
    // mailer.
    labels[i][0] = "`a15:" + kBar + " `a9:Calls to Mailer   " + digit + "    `a6:=  `a3:";
    labels[i][1] = "`a15:" + kBar + " `a9:Calls from Mailer " + digit + "    `a6:=  `a3:";
  }
  return labels;
}();
// The border stands in column 3, the 37 blanks fill 4 to 40 and the next border falls in 41. The
// right half's 36 cells then run from 42 to 77, with its border in 78.
const std::string kLeftBlank = "`a15:  " + kBar + Blanks(37) + kBar + " ";
const std::string kLeftRule = "`a15:  " + kBar + Rule(37) + kBar + " ";
const std::string kRightBlank = "`a15:" + Blanks(36) + kBar;
const std::string kRightRule = "`a15:" + Rule(36) + kBar;
const std::string kNowOnline = "  `a15:" + kBar + " `a12:Now Online             `a6:=  `a3:";
const std::string kSummaryRule = "`a15:  " + kBar + Rule(37);
const std::string kNewUsers = "`a15:  " + kBar + " `a14:New Users              `a6:=  `a3:";
const std::string kTotalCallers = "`a15:  " + kBar + " `a14:Total Callers          `a6:=  `a3:";
const std::string kAverage = "`a15:  " + kBar + " `a14:Average Min. per User  `a6:=  `a3:";
const std::string kDoorLine =
    "  `a15:" + kBar + " `a13:" + yoxi::kDoorTitle + " - " + yoxi::kDoorLongName;
const std::string kSummaryBottom = "  `a15:" + kBottomLeft + Rule(37);
const std::string kMailerBlank = "`a15:" + kBar + Blanks(36) + kBar;
const std::string kBottomEdge = "`a15:" + kBottomMiddle + Rule(36) + kBottomRight;
const std::string kBar15 = "`a15:" + kBar;

// The percentage and the bar that close a row of either column, and the row's end.
void PercentageAndBar(RowText& rows, int percent_column, int bar_column, std::string_view open,
                      int32_t percent) {
  // Moving to fixed columns keeps the brackets and the border in line however many digits the
  // count has. On the left, 100% puts its closing bracket in column 39, clear of the border in 41.
  rows.Column(percent_column);
  rows.Text(open);
  rows.Text(Number(percent));
  rows.Text("%`a4:)");
  rows.Column(bar_column);
  rows.Text(kBar15);
  rows.LineEnd();
}

void LeftRow(RowText& rows, std::string_view label, int32_t count, int32_t divisor) {
  rows.Column(1);
  rows.Text(label);
  rows.Text(Number(count));
  PercentageAndBar(rows, 33, 41, "`a4: (`a2:", Percentage(count, divisor));
}

// Line rows start in column 43, inside the border; mailer rows start in 41 because their labels
// bring the border along.
void RightRow(RowText& rows, int column, std::string_view label, int32_t count, int32_t divisor) {
  rows.Column(column);
  rows.Text(label);
  rows.Text(Number(count));
  PercentageAndBar(rows, 72, 78, "`a4:(`a2:", Percentage(count, divisor));
}

// Rows of marked-up text from column on down to the row before last_row (the rows are
// written first: where the cursor is tells whether one more is needed).
void FillRows(yoxi::Door& door, RowText& rows, int column, std::string_view text, int last_row) {
  rows.Send();
  // Each row is sent before the next test; while it is only held, WhereY stays put and the loop
  // would write too many rows. Nothing is written when the cursor is already at last_row.
  while (door.control.WhereY() < last_row) {
    rows.Column(column);
    rows.Text(text);
    rows.LineEnd();
    rows.Send();
  }
}

// A row of the summary: its label, the figure and the row's end.
void SummaryRow(RowText& rows, std::string_view label, std::string_view figure) {
  rows.Text(label);
  rows.Text(figure);
  rows.LineEnd();
}

// Lines 1 up to the highest line that had a call.
int HighestLineShown(const ReportState& state) {
  int highest = 1;
  for (int line = 1; line <= 8; ++line) {
    if (state.LineCalls[line - 1] > 0) highest = line;
  }
  return highest;
}

}  // namespace

// The quotient is cut, not rounded: 2 of 3 gives 66. The product is taken in 64 bits so that a
// large count cannot overflow.
int32_t Percentage(int32_t count, int32_t divisor) {
  if (divisor == 0) return 0;
  return static_cast<int32_t>(static_cast<int64_t>(count) * 100 / divisor);
}

// Takes mailer and local calls off the rows: 12 rows with 3 mailer and 2 local calls leave 7. A
// result of 0 becomes 1 so that it can serve as a divisor.
int32_t RemoteCalls(const ReportState& state) {
  int32_t remote = state.RowCount;
  for (int i = 0; i < 3; ++i) remote -= state.MailIn[i] + state.MailOut[i];
  remote -= state.LocalCalls;
  return remote == 0 ? 1 : remote;
}

void ShowStatistics(yoxi::Door& door, ReportState& state) {
  const int32_t remote = RemoteCalls(state);
  door.control.HighIntensity();
  // An empty report counts as one row from here on, in the shared state too; NoRows lets the total
  // still print 0.
  if (state.RowCount == 0) {
    state.NoRows = true;
    state.RowCount = 1;
  }
  const int32_t rows_listed = state.RowCount;

  door.ClearScreen();
  door.control.SetBackground(9);
  door.control.SetForeground(14);
  door.output.WriteLine(state.InboundHistory && state.OutboundHistory
                            ? "`c: Today Activities Statistics "
                            : "`c: Today's Callers Statistics ");
  door.control.SetBackground(0);
  door.control.SetForeground(15);
  door.output.WriteLine(kTopEdge);

  // Left column: connect speeds.
  RowText rows(door);
  if (state.LocalCalls > 0) LeftRow(rows, kLocalLabel, state.LocalCalls, remote);
  for (size_t i = 0; i < std::size(kSpeeds); ++i)
    LeftRow(rows, kSpeedLabels[i], state.SpeedCalls[i], remote);
  // Seven speeds fill rows 3 to 9 and need one blank row; with the local row added they reach row
  // 10 and need none.
  FillRows(door, rows, 1, kLeftBlank, 11);
  rows.MoveTo(1, 11);
  rows.Text(kLeftRule);

  // Right column: calls per line.
  rows.MoveTo(43, 3);
  const int highest = HighestLineShown(state);
  for (int line = 1; line <= highest; ++line)
    RightRow(rows, 43, kLineLabels[line - 1], state.LineCalls[line - 1], rows_listed);
  FillRows(door, rows, 42, kRightBlank, 11);
  rows.MoveTo(42, 11);
  rows.Text(kRightRule);
  rows.LineEnd();

  // Left column: the summary.
  SummaryRow(rows, kNowOnline, Number(state.OnlineCount));
  rows.Text(kSummaryRule);
  rows.LineEnd();
  rows.MoveTo(1, 14);
  SummaryRow(rows, kNewUsers, Number(state.NewUsers));
  SummaryRow(rows, kTotalCallers, state.NoRows ? std::string("0") : Number(state.RowCount));
  // Users still on line are taken off because MinutesOnline sums only the callers listed: 60
  // minutes, 7 remote and 2 on line give 12.00. A divisor of 0 leaves the text "0".
  const int32_t divisor = remote - state.OnlineCount;
  char average[64] = "0";
  if (divisor != 0) std::snprintf(average, sizeof average, "%3.2f", state.MinutesOnline / divisor);
  SummaryRow(rows, kAverage, average);
  rows.Text(kDoorLine);
  rows.LineEnd();
  rows.Text(kSummaryBottom);
  rows.LineEnd();

  // Right column: the mail front-end's calls.
  rows.MoveTo(42, 12);
  // Mailers without calls get no row; six rows at most fill 12 to 17, just above the bottom edge
  // in 18.
  for (size_t mailer = 0; mailer < 3; ++mailer) {
    if (state.MailIn[mailer] > 0)
      RightRow(rows, 41, kMailerLabels[mailer][0], state.MailIn[mailer], rows_listed);
    if (state.MailOut[mailer] > 0)
      RightRow(rows, 41, kMailerLabels[mailer][1], state.MailOut[mailer], rows_listed);
  }
  FillRows(door, rows, 41, kMailerBlank, 18);
  rows.MoveTo(41, 18);
  rows.Text(kBottomEdge);
  rows.LineEnd();
  // Without this last send, the text still held would never be shown.
  rows.Send();
}

}  // namespace zeb
