// The statistics screen drawn from counters set by hand, judged on the sysop's screen
// (which mirrors the caller's): the box's edges, the rows shown, the percentages.
#include "app/statistics.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/app/report_door.h"

namespace zeb {
namespace {

using testing::ReportDoor;

// The box's vertical line in code page 437. It is a single byte, so a row's text holds it at one
// index and it can be compared with one char.
constexpr char kBar = '\xB3';

// The number shown in a row's percentage: the digits before "%" from column from.
std::string PercentAt(const ReportDoor& r, int row, int from) {
  // Ten columns are enough for one percentage: from 33 they end at 42, just before the right
  // half's labels at 43, so the neighbour's "%" is not picked up.
  const std::string text = r.Row(row).substr(from - 1, 10);
  const size_t open = text.find('(');
  const size_t close = text.find('%');
  // No expected value is "?", so a row without a percentage fails as a plain mismatch instead of
  // cutting text at npos.
  if (open == std::string::npos || close == std::string::npos) return "?";
  return text.substr(open + 1, close - open - 1);
}

TEST(Statistics, BoxEdgesAtColumns3And41And78) {
  ReportDoor r;
  r.Start();
  r.state.RowCount = 3;
  r.state.SpeedCalls[2] = 3;
  r.state.LineCalls[0] = 1;
  r.state.LineCalls[2] = 2;
  r.state.MailIn[0] = 1;
  ShowStatistics(*r.door, r.state);

  EXPECT_EQ(r.Cells(2, 3, 3), "\xDA");
  EXPECT_EQ(r.Cells(2, 41, 41), "\xC2");
  EXPECT_EQ(r.Cells(2, 78, 78), "\xBF");
  for (int row = 3; row <= 17; ++row) {
    SCOPED_TRACE(row);
    // Row's text is indexed from 0, so 2, 40 and 77 are columns 3, 41 and 78, under the corners
    // and the tee checked above.
    EXPECT_EQ(r.Row(row)[2], kBar);
    EXPECT_EQ(r.Row(row)[40], kBar);
    EXPECT_EQ(r.Row(row)[77], kBar);
  }
  EXPECT_EQ(r.Cells(18, 3, 3), "\xC0");
  EXPECT_EQ(r.Cells(18, 41, 41), "\xC1");
  EXPECT_EQ(r.Cells(18, 78, 78), "\xD9");
  EXPECT_EQ(r.Attr(2, 3), 15);
  // The high four bits of an attribute are the background; comparing them whole also demands that
  // the blink bit is off.
  EXPECT_EQ(r.Attr(1, 40) >> 4, 1) << "the title on blue";
}

TEST(Statistics, RowsAndPercentages) {
  struct {
    const char* what;
    uint16_t rows, local, at2400, line1, line3, mail_in1, mail_out2, online, new_users;
    double minutes;
    int first_speed_row;    // the row of "Callers at   300"
    const char* pct_2400;   // left column
    const char* pct_line1;  // right column, row 3
    int highest_line;       // lines shown in the right column
    const char* total;      // Total Callers
    const char* average;    // Average Min. per User
  } cases[] = {
      // clang-format off
      {"nothing listed", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, "0", "0", 1, "0", "0.00"},
      {"2 of 3 show 66", 3, 0, 2, 3, 0, 0, 0, 0, 1, 30, 3, "66", "100", 1, "3", "10.00"},
      {"every caller local", 2, 2, 0, 2, 0, 0, 0, 0, 0, 20, 4, "0", "100", 1, "2", "20.00"},
      {"lines 1 and 3: line 2 shown with 0", 4, 0, 4, 2, 2, 0, 0, 0, 0, 40, 3, "100", "50", 3, "4", "10.00"},
      {"400 calls of one kind in 32 bits", 400, 0, 400, 400, 0, 0, 0, 0, 0, 400, 3, "100", "100", 1, "400", "1.00"},
      {"mailer calls are not remote calls", 4, 0, 2, 2, 0, 1, 1, 0, 0, 10, 3, "100", "50", 1, "4", "5.00"},
      {"only the caller on line", 1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 3, "100", "100", 1, "1", "0"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReportDoor r;
    r.Start();
    r.state.RowCount = c.rows;
    r.state.LocalCalls = c.local;
    r.state.SpeedCalls[2] = c.at2400;
    r.state.LineCalls[0] = c.line1;
    r.state.LineCalls[2] = c.line3;
    r.state.MailIn[0] = c.mail_in1;
    r.state.MailOut[1] = c.mail_out2;
    r.state.OnlineCount = c.online;
    r.state.NewUsers = c.new_users;
    r.state.MinutesOnline = c.minutes;
    ShowStatistics(*r.door, r.state);

    EXPECT_EQ(r.Cells(c.first_speed_row, 5, 22), "Callers at   300 b");
    if (c.local > 0) {
      EXPECT_EQ(r.Cells(3, 5, 24), "Local Console Logins");
      // This expects a division by 1, so 2 local callers give 200. A new case whose divisor
      // differs needs an expected value of its own.
      EXPECT_EQ(PercentAt(r, 3, 33), std::to_string(c.local * 100));
    }
    EXPECT_EQ(r.Cells(c.first_speed_row + 2, 5, 22), "Callers at  2400 b");
    EXPECT_EQ(PercentAt(r, c.first_speed_row + 2, 33), c.pct_2400);
    EXPECT_EQ(r.Cells(c.first_speed_row + 6, 5, 22), "Callers at 16800 b");
    EXPECT_EQ(PercentAt(r, 3, 72), c.pct_line1);
    for (int line = 1; line <= 8; ++line) {
      const std::string label = "Calls to Line     " + std::to_string(line);
      // Comparing two truth values checks both directions: lines up to the highest must be there,
      // and later ones must be absent.
      EXPECT_EQ(r.Cells(2 + line, 43, 42 + label.size()) == label, line <= c.highest_line) << line;
    }
    const std::string total = r.Row(15);
    EXPECT_EQ(total.substr(4, 13), "Total Callers");
    // The space after the number is part of the check, so that "3" does not pass for "30"; in the
    // next check it tells "0" from "0.00".
    EXPECT_EQ(total.substr(30, std::string(c.total).size() + 1), std::string(c.total) + " ");
    EXPECT_EQ(r.Row(16).substr(30, std::string(c.average).size() + 1),
              std::string(c.average) + " ");
    const bool mail = c.mail_in1 + c.mail_out2 > 0;
    EXPECT_EQ(r.Cells(12, 43, 61) == "Calls to Mailer   1", c.mail_in1 > 0);
    // The outgoing mailer row follows the incoming one on row 13, or moves up to row 12 when there
    // is none.
    EXPECT_EQ(r.Cells(mail && c.mail_in1 ? 13 : 12, 43, 61) == "Calls from Mailer 2",
              c.mail_out2 > 0);
    EXPECT_EQ(r.state.NoRows, c.rows == 0);
  }
}

// The product comes before the division and the rest is dropped: 2 * 100 / 3 is 66, not 67. 65535
// * 100 would not fit in 16 bits.
TEST(Statistics, PercentagesAreFormedIn32Bits) {
  struct {
    int32_t count, divisor, expected;
  } cases[] = {{2, 3, 66}, {400, 400, 100}, {65535, 1, 6553500}, {1, 3, 33}, {0, 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(Percentage(c.count, c.divisor), c.expected);
}

}  // namespace
}  // namespace zeb
