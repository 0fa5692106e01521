#include "app/statistics.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "app/report_state.h"
#include "app/zeb_version.h"
#include "door/door.h"
#include "door/term/text.h"

namespace zeb {

namespace {

// Code page 437 line characters.
const std::string kBar = "\xB3";           // │
const std::string kTopLeft = "\xDA";       // ┌
const std::string kTopMiddle = "\xC2";     // ┬
const std::string kTopRight = "\xBF";      // ┐
const std::string kBottomLeft = "\xC0";    // └
const std::string kBottomMiddle = "\xC1";  // ┴
const std::string kBottomRight = "\xD9";   // ┘
std::string Rule(int count) { return yoxi::CharRun('\xC4', count); }
std::string Blanks(int count) { return std::string(static_cast<size_t>(count), ' '); }

constexpr unsigned kSpeeds[] = {300, 1200, 2400, 9600, 12000, 14400, 16800};

std::string Number(int64_t value) { return std::to_string(value); }

void GoColumn(yoxi::Door& door, int column) {
  door.control.MoveCursor(column, door.control.WhereY());
}

// The percentage and the bar that close a row of either column.
void PercentageAndBar(yoxi::Door& door, int percent_column, int bar_column, const std::string& open,
                      int32_t percent) {
  GoColumn(door, percent_column);
  door.output.Write(open + Number(percent) + "%`a4:)");
  GoColumn(door, bar_column);
  door.output.Write("`a15:" + kBar);
  door.output.WriteLine();
}

void LeftRow(yoxi::Door& door, const std::string& label, int32_t count, int32_t divisor) {
  GoColumn(door, 1);
  door.output.Write(label + Number(count));
  PercentageAndBar(door, 33, 41, "`a4: (`a2:", Percentage(count, divisor));
}

void RightRow(yoxi::Door& door, int column, const std::string& label, int32_t count,
              int32_t divisor) {
  GoColumn(door, column);
  door.output.Write(label + Number(count));
  PercentageAndBar(door, 72, 78, "`a4:(`a2:", Percentage(count, divisor));
}

std::string SpeedLabel(unsigned speed) {
  return "  `a15:" + kBar + " `a10:Callers at " + yoxi::PadLeft(std::to_string(speed), 5) +
         " baud  `a6:=`a3:  ";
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

int32_t Percentage(int32_t count, int32_t divisor) {
  if (divisor == 0) return 0;
  return static_cast<int32_t>(static_cast<int64_t>(count) * 100 / divisor);
}

int32_t RemoteCalls(const ReportState& state) {
  int32_t remote = state.RowCount;
  for (int i = 0; i < 3; ++i) remote -= state.MailIn[i] + state.MailOut[i];
  remote -= state.LocalCalls;
  return remote == 0 ? 1 : remote;
}

void ShowStatistics(yoxi::Door& door, ReportState& state) {
  const int32_t remote = RemoteCalls(state);
  door.control.HighIntensity();
  if (state.RowCount == 0) {
    state.NoRows = true;
    state.RowCount = 1;
  }
  const int32_t rows = state.RowCount;

  door.ClearScreen();
  door.control.SetBackground(9);
  door.control.SetForeground(14);
  door.output.WriteLine(state.InboundHistory && state.OutboundHistory
                            ? "`c: Today Activities Statistics "
                            : "`c: Today's Callers Statistics ");
  door.control.SetBackground(0);
  door.control.SetForeground(15);
  door.output.WriteLine("`c:" + kTopLeft + Rule(37) + kTopMiddle + Rule(36) + kTopRight);

  // Left column: connect speeds.
  if (state.LocalCalls > 0) {
    LeftRow(door, "  `a15:" + kBar + " `a10:Local Console Logins   `a6:=`a3:  ", state.LocalCalls,
            remote);
  }
  for (size_t i = 0; i < std::size(kSpeeds); ++i) {
    LeftRow(door, SpeedLabel(kSpeeds[i]), state.SpeedCalls[i], remote);
  }
  while (door.control.WhereY() < 11) {
    GoColumn(door, 1);
    door.output.Write("`a15:  " + kBar + Blanks(37) + kBar + " ");
    door.output.WriteLine();
  }
  door.control.MoveCursor(1, 11);
  door.output.Write("`a15:  " + kBar + Rule(37) + kBar + " ");

  // Right column: calls per line.
  door.control.MoveCursor(43, 3);
  const int highest = HighestLineShown(state);
  for (int line = 1; line <= highest; ++line) {
    RightRow(door, 43, "`a11:Calls to Line     " + Number(line) + "    `a6:=`a3:  ",
             state.LineCalls[line - 1], rows);
  }
  while (door.control.WhereY() < 11) {
    GoColumn(door, 42);
    door.output.Write("`a15:" + Blanks(36) + kBar);
    door.output.WriteLine();
  }
  door.control.MoveCursor(42, 11);
  door.output.WriteLine("`a15:" + Rule(36) + kBar);

  // Left column: the summary.
  door.output.WriteLine("  `a15:" + kBar +
                        " `a12:Now Online             `a6:=  `a3:" + Number(state.OnlineCount));
  door.output.WriteLine("`a15:  " + kBar + Rule(37));
  door.control.MoveCursor(1, 14);
  door.output.WriteLine("`a15:  " + kBar +
                        " `a14:New Users              `a6:=  `a3:" + Number(state.NewUsers));
  door.output.WriteLine("`a15:  " + kBar + " `a14:Total Callers          `a6:=  `a3:" +
                        (state.NoRows ? std::string("0") : Number(state.RowCount)));
  const int32_t divisor = remote - state.OnlineCount;
  std::string average = "0";
  if (divisor != 0) {
    char text[64];
    std::snprintf(text, sizeof text, "%3.2f", state.MinutesOnline / divisor);
    average = text;
  }
  door.output.WriteLine("`a15:  " + kBar + " `a14:Average Min. per User  `a6:=  `a3:" + average);
  door.output.WriteLine("  `a15:" + kBar + " `a13:" + yoxi::kDoorTitle + " - " +
                        yoxi::kDoorLongName);
  door.output.WriteLine("  `a15:" + kBottomLeft + Rule(37));

  // Right column: the mail front-end's calls.
  door.control.MoveCursor(42, 12);
  for (int mailer = 0; mailer < 3; ++mailer) {
    const std::string digit = Number(mailer + 1);
    if (state.MailIn[mailer] > 0) {
      RightRow(door, 41, "`a15:" + kBar + " `a9:Calls to Mailer   " + digit + "    `a6:=  `a3:",
               state.MailIn[mailer], rows);
    }
    if (state.MailOut[mailer] > 0) {
      RightRow(door, 41, "`a15:" + kBar + " `a9:Calls from Mailer " + digit + "    `a6:=  `a3:",
               state.MailOut[mailer], rows);
    }
  }
  while (door.control.WhereY() < 18) {
    GoColumn(door, 41);
    door.output.Write("`a15:" + kBar + Blanks(36) + kBar);
    door.output.WriteLine();
  }
  door.control.MoveCursor(41, 18);
  door.output.WriteLine("`a15:" + kBottomMiddle + Rule(36) + kBottomRight);
}

}  // namespace zeb
