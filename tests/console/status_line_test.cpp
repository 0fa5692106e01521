// The status line's pages as the sysop sees them on rows 24 and 25, the live refresh,
// the window of the door's own output, and the paging status.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "door/console/status_pages.h"
#include "tests/console/console_door.h"

namespace yoxi::testing {
namespace {

// An 80-column row with texts starting at the given 1-based columns.
struct Piece {
  int column;
  std::string text;
};
// Starts from 80 blanks and lays each text over them, so Row({}) is a wholly blank row. A text
// that ran past column 80 would lengthen the string, and the comparison with the screen's row
// would fail.
std::string Row(const std::vector<Piece>& pieces) {
  std::string row(80, ' ');
  for (const Piece& p : pieces)
    row.replace(static_cast<size_t>(p.column - 1), p.text.size(), p.text);
  return row;
}

// JOHN SMITH from LONDON at 2400 bit/s on line 3, paging on, status colour white on
// blue, wants-chat colour yellow on red.
void JohnSmith(ConsoleDoor& bbs) {
  // These values must be set before Start, which writes them into the BBS's files and starts the
  // door from those files. Setting them later would not change what the door has read.
  bbs.caller.name = "JOHN SMITH";
  bbs.caller.location = "LONDON";
  bbs.caller.speed = 2400;
  bbs.caller.security = 20;
  bbs.caller.minutes_left = 60;
  // Page 10 is the page without a status line, so each test begins with the door owning all 25
  // rows and draws its first page itself.
  bbs.caller.status_page = 10;
  bbs.config.status_foreground = 15;
  bbs.config.status_background = 1;
  bbs.config.chat_foreground = 14;
  bbs.config.chat_background = 4;
  fixture::WritePageStat(bbs.dir.path(), "3");
  Door& door = bbs.Start();
  // These three are fields of the running session, not of the values written to the files, so they
  // are set once Start has made the door.
  door.session.LineNumber = 3;
  door.session.RemoteAnsi = true;
  door.session.RemoteAvatar = false;
}

class StatusLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    JohnSmith(bbs);
    // The ConsoleDoor keeps ownership; this pointer is good for as long as bbs lives and is never
    // deleted here.
    door = bbs.door.get();
  }
  DoorSession& s() { return door->session; }

  ConsoleDoor bbs;
  Door* door = nullptr;
};

// Each case gets a BBS and door of its own, so nothing a setup changes reaches the next case.
// Whole rows are compared, blanks included, so a letter left over from an earlier page fails the
// test too.
TEST(StatusPages, PagesShowTheirTextsAtTheirColumns) {
  using Setup = std::function<void(DoorSession&, RecordView)>;
  struct {
    const char* what;
    int page;
    // The RecordView is passed by value but is a view: what a setup sets through it lands in the
    // session's own user record, from which the page is then drawn.
    Setup setup;
    std::string line1;
    std::string line2;
  } cases[] = {
      {"call summary", 1, [](DoorSession&, RecordView) {},
       Row({{1, "JOHN SMITH from LONDON at 2400 bps"}, {59, "[PAGE ON]"}, {70, "[Line: 3]"}}),
       Row({{1, "Security: 20    Time: 60 mins"}, {44, "[ANSI]"}, {70, "[F9]=Help"}})},
      {"long name over IEMSI with an error-free modem", 1,
       [](DoorSession& s, RecordView u) {
         // The 35 letters of the name, the six of " from " and nine of the location fill columns 1
         // to 50. The other 16 letters of the location and the whole speed text are dropped, which
         // leaves column 51 blank before [EMSI] at 52.
         u.Set(user::Name, std::string(35, 'N'));
         u.Set(user::Location, std::string(25, 'L'));
         s.ExitInfo.Set(exitinfo::IemsiSession, true);
         s.ExitInfo.Set(exitinfo::ErrorFreeConnect, true);
         s.ExitInfo.Set(exitinfo::SysopNext, true);
         s.RemoteAvatar = true;
         // The line number takes two places: 12 gives [Line:12], while 3 gives [Line: 3] with a
         // blank, so the bracket closes in the same column.
         s.LineNumber = 12;
       },
       Row({{1, std::string(35, 'N') + " from " + std::string(9, 'L')},
            {52, "[EMSI]"},
            {59, "[PAGE ON]"},
            {70, "[Line:12]"}}),
       Row({{1, "Security: 20    Time: 60 mins"},
            {39, "[SN]"},
            {44, "[ANSI]"},
            {51, "[AVT]"},
            {70, "[F9]=Help"}})},
      {"error-free modem", 1,
       [](DoorSession& s, RecordView) { s.ExitInfo.Set(exitinfo::ErrorFreeConnect, true); },
       Row({{1, "JOHN SMITH from LONDON at 2400/V42BIS bps"},
            {59, "[PAGE ON]"},
            {70, "[Line: 3]"}}),
       Row({{1, "Security: 20    Time: 60 mins"}, {44, "[ANSI]"}, {70, "[F9]=Help"}})},
      {"phones and dates", 2,
       [](DoorSession&, RecordView u) {
         u.Set(user::VoicePhone, "01-555-1234");
         u.Set(user::DataPhone, "01-555-9876");
         // Dates are held month first and shown day first with the month's name: 01-02-90 becomes
         // 02-Jan-90.
         u.Set(user::FirstDate, "01-02-90");
         // The age counts whole years on the door's clock, 14 March 1996. 1996 less 1960 is 36,
         // but the birthday in July is still to come, so the page shows 35.
         u.Set(user::BirthDate, "07-04-60");
       },
       Row({{1, "Voice#: 01-555-1234"},
            {23, "Last Call    : 20:15 on 25-Dec-94  First Call : 02-Jan-90"}}),
       Row({{1, "Data #: 01-555-9876"},
            {23, "Times Called : 12"},
            {48, "Age : 35"},
            {59, "Birthdate : 04-Jul-60"}})},
      {"born this year", 2,
       [](DoorSession&, RecordView u) {
         u.Set(user::FirstDate, "01-02-90");
         // Born on 1 January of the clock's own year: the birthday has passed and the years are
         // equal, so the age is 0.
         u.Set(user::BirthDate, "01-01-96");
       },
       Row({{1, "Voice#:"}, {23, "Last Call    : 20:15 on 25-Dec-94  First Call : 02-Jan-90"}}),
       Row({{1, "Data #:"},
            {23, "Times Called : 12"},
            {48, "Age : 0"},
            {59, "Birthdate : 01-Jan-96"}})},
      {"transfers and flags", 3,
       [](DoorSession&, RecordView u) {
         u.Set(user::UploadK, int32_t{120});
         u.Set(user::Uploads, int32_t{3});
         u.Set(user::DownloadK, int32_t{4500});
         u.Set(user::Downloads, int32_t{17});
         u.Set(user::FlagsA, uint8_t{0x81});
         u.Set(user::FlagsB, uint8_t{0});
         u.Set(user::FlagsC, uint8_t{0});
         // The lowest bit is drawn first: 0x02 marks the second place, and 0x81, bits 0 and 7,
         // marks the first and the last.
         u.Set(user::FlagsD, uint8_t{0x02});
       },
       Row({{1, "UpLoads: 120k, 3 files"}, {33, "Downloads: 4500k, 17 files"}}),
       Row({{1, "Flags: (A):X------X  (B):--------  (C):--------  (D):-X------"},
            {65, "Charset: CP437"}})},
      {"system, event and comment", 4,
       [](DoorSession& s, RecordView u) {
         s.ExitInfo.Set(exitinfo::EventStatus, uint8_t{1});
         s.ExitInfo.Set(exitinfo::EventStartTime, "03:30");
         s.ExitInfo.Set(exitinfo::EventErrorLevel, uint8_t{99});
         // The blanks around the comment are there to be trimmed: the row shows "Com: pays by
         // cheque" with a single blank after the colon.
         u.Set(user::Comment, "  pays by cheque  ");
       },
       Row({{1, "Last Caller: Previous Caller    Total System Calls : 1234"},
            {68, "[Time:12:00]"}}),
       Row({{1, "Next Event: 03:30, errlvl: 99, Com: pays by cheque"}})},
      {"no event", 4,
       [](DoorSession& s, RecordView) { s.ExitInfo.Set(exitinfo::EventStatus, uint8_t{0}); },
       Row({{1, "Last Caller: Previous Caller    Total System Calls : 1234"},
            {68, "[Time:12:00]"}}),
       Row({{1, "Next Event: none, errlvl: 0"}})},
      {"messages and language", 5,
       [](DoorSession& s, RecordView u) {
         u.Set(user::MsgsPosted, uint16_t{42});
         u.Set(user::HighMsgRead, int32_t{1001});
         u.Set(user::Group, uint16_t{7});
         u.Set(user::Credit, int32_t{250});
         u.Set(user::Handle, "Jack");
         s.Language.Set(language::Name, "English");
       },
       Row({{1, "Msgs posted    : 42"},
            {30, "Highread : 1001"},
            {59, "English"},
            {68, "Group : 7"}}),
       Row({{1, "Netmail credit : 250"}, {30, "Handle   : Jack"}})},
      {"who made the door", 6,
       [](DoorSession& s, RecordView) {
         s.DoorName = "Hello 1.0";
         // The text is centred: name, colon, blank and description make 21 characters, and 41 less
         // half of that, rounded down to 10, is column 31. The second row's expected column is
         // worked out the same way from its own length.
         s.DoorAbout = "says hello";
       },
       Row({{31, "Hello 1.0: says hello"}}),
       Row({{41 - static_cast<int>(StatusAboutLine2().size() / 2), StatusAboutLine2()}})},
      {"no IEMSI", 7,
       [](DoorSession& s, RecordView) { s.ExitInfo.Set(exitinfo::IemsiSession, false); },
       Row({{1, "No IEMSI session established."}}), Row({})},
      {"IEMSI terminal of three words", 7,
       [](DoorSession& s, RecordView) {
         s.ExitInfo.Set(exitinfo::IemsiSession, true);
         // The last of the three words is shown as the serial number and the words before it as
         // the program's name.
         s.ExitInfo.Set(exitinfo::IemsiSoftware, "Terminate 5.00 TR12345");
         s.ExitInfo.Set(exitinfo::IemsiRequests, "CHAT,NEWS");
       },
       Row({{1, "Remote is using Terminate 5.00"}}),
       Row({{1, "Serial number TR12345"}, {71, "CHAT,NEWS"}})},
      {"IEMSI terminal of one word", 7,
       [](DoorSession& s, RecordView) {
         s.ExitInfo.Set(exitinfo::IemsiSession, true);
         // A single word is all name, so the serial number stays blank instead of repeating it.
         s.ExitInfo.Set(exitinfo::IemsiSoftware, "Telix");
         s.ExitInfo.Set(exitinfo::IemsiRequests, "");
       },
       Row({{1, "Remote is using Telix"}}), Row({{1, "Serial number"}})},
      {"empty", 8, [](DoorSession&, RecordView) {}, Row({}), Row({})},
      {"help", 9, [](DoorSession&, RecordView) {},
       Row({{1, "ALT: [C]hat [E]dit [J]Dos shell [H]angup [L]ockOut [N]extOn [Q]uit to BBS"}}),
       Row({{6,
             "[S]ecurity [O]verride Paging  \x18-Inc Time \x19-Dec Time  [F1]-[F7]=Extra Stats"}})},
      {"off", 10, [](DoorSession&, RecordView) {}, Row({}), Row({})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleDoor bbs;
    JohnSmith(bbs);
    Door& door = *bbs.door;
    // Page 1 goes up first with the values as they were before the setup, so every case has to
    // replace text that is already on the two rows.
    door.status.Show(1, StatusLine::Redraw::kIfChanged);
    c.setup(door.session, door.session.User());
    // kAlways matters for the cases that show page 1 again: the page number has not changed, only
    // the values behind it.
    door.status.Show(c.page, StatusLine::Redraw::kAlways);
    EXPECT_EQ(bbs.Row(24), c.line1);
    EXPECT_EQ(bbs.Row(25), c.line2);
    // Background 1 and foreground 15 make 1 * 16 + 15 = 0x1F. Page 10 has no bar, so its rows go
    // back to plain attribute 7.
    const uint8_t colour = c.page == 10 ? 7 : 0x1F;
    // The first cell of the upper row and the last cell of the lower one are checked, since the
    // colour has to cover blanks as well as text.
    EXPECT_EQ(bbs.Attr(24, 1), colour);
    EXPECT_EQ(bbs.Attr(25, 80), colour);
    EXPECT_EQ(door.session.ExitInfo.Get(exitinfo::StatusPage), c.page);
  }
}

TEST_F(StatusLineTest, NothingReachesTheCaller) {
  door->status.Show(1, StatusLine::Redraw::kIfChanged);
  door->status.Show(9, StatusLine::Redraw::kAlways);
  door->status.RefreshStatusLine();
  // Start has already taken away what the link was sent during startup, so anything found here
  // would come from the three calls above.
  EXPECT_EQ(bbs.link()->sent(), "");
}

TEST_F(StatusLineTest, FunctionKeysSwitchPagesAndF1RedrawsPageOne) {
  bbs.console.PressExtended(59);  // F1
  door->keys.KeyWaiting();
  EXPECT_EQ(s().ExitInfo.Get(exitinfo::StatusPage), 1);
  // FastWrite counts from 0, so row 23 is the sysop's row 24. Page 1 is already showing, and only
  // a real redraw on the second F1 can remove the scribble.
  door->control.FastWrite(0, 23, "scribble");
  bbs.console.PressExtended(59);
  door->keys.KeyWaiting();
  EXPECT_EQ(bbs.Row(24).substr(0, 10), "JOHN SMITH");
  struct {
    uint8_t scan;
    int page;
  } keys[] = {{60, 2}, {65, 7}, {66, 8}, {67, 9}, {68, 10}, {61, 3}};
  // The page is the scan code less 58: 60 gives page 2 and 68 gives page 10. Page 3 comes last, so
  // a status line is also brought back after page 10 took it off.
  for (const auto& k : keys) {
    bbs.console.PressExtended(k.scan);
    door->keys.KeyWaiting();
    EXPECT_EQ(s().ExitInfo.Get(exitinfo::StatusPage), k.page);
  }
  EXPECT_TRUE(door->keys.LocalKeys.empty());  // none of them reaches the door
}

TEST_F(StatusLineTest, WindowIsTwentyThreeRowsWithAPageAndTwentyFiveWithout) {
  EXPECT_EQ(door->screen.WindowBottom(), 25);
  // The cursor is put on a row that the status line is about to take. It must move up to row 23,
  // the new last row, and keep its column.
  door->screen.GotoXY(17, 25);
  door->status.Show(1, StatusLine::Redraw::kIfChanged);
  EXPECT_EQ(door->screen.WindowBottom(), 23);
  EXPECT_EQ(door->screen.WhereY(), 23);
  EXPECT_EQ(door->screen.WhereX(), 17);
  // Row 12 lies in both windows, so the cursor must not move when the window grows back to 25
  // rows.
  door->screen.GotoXY(5, 12);
  door->status.Show(10, StatusLine::Redraw::kIfChanged);
  EXPECT_EQ(door->screen.WindowBottom(), 25);
  EXPECT_EQ(door->screen.WhereY(), 12);
  EXPECT_EQ(door->screen.WhereX(), 5);
}

TEST_F(StatusLineTest, RefreshDrawsTheMinutesAndTheWantsChatMarker) {
  door->status.Show(1, StatusLine::Redraw::kIfChanged);
  // The refresh draws in the status colours between two pieces of the door's own output, so it has
  // to put the current colour back; otherwise the caller's text would go on in the wrong one.
  const uint8_t text_colour = door->control.CurrentAttr;
  s().ExitInfo.Set(exitinfo::MinutesLeft, uint16_t{7});
  s().ExitInfo.Set(exitinfo::WantsChat, true);
  door->status.RefreshStatusLine();
  // Columns 23 to 32 held "60 mins". The shorter "7 mins" needs the blanks after it, or the old
  // last letter would stay on the screen.
  EXPECT_EQ(bbs.Row(25).substr(22, 10), "7 mins    ");
  EXPECT_EQ(bbs.Row(25).substr(56, 12), "[WANTS CHAT]");
  // Background 4 and foreground 14 make 0x4E, and the blink bit raises it to 0xCE.
  EXPECT_EQ(bbs.Attr(25, 57), 0x4E | 0x80);  // the wants-chat colour, blinking
  EXPECT_EQ(bbs.Attr(25, 23), 0x1F);
  EXPECT_EQ(door->control.CurrentAttr, text_colour);
  // The marker stays until the page is drawn again without the wish.
  s().ExitInfo.Set(exitinfo::WantsChat, false);
  door->status.RefreshStatusLine();
  EXPECT_EQ(bbs.Row(25).substr(56, 12), "[WANTS CHAT]");
  door->status.Show(1, StatusLine::Redraw::kAlways);
  EXPECT_EQ(bbs.Row(25).substr(56, 12), std::string(12, ' '));
}

TEST_F(StatusLineTest, PageFourClockFollowsTheMinutes) {
  door->status.Show(4, StatusLine::Redraw::kIfChanged);
  EXPECT_EQ(bbs.Row(24).substr(67, 12), "[Time:12:00]");
  // The clock moves in milliseconds: after 30 seconds it is still 12:00, and the 31 seconds added
  // below make 61, which is 12:01.
  bbs.clock.Advance(30000);
  door->status.RefreshStatusLine();
  EXPECT_EQ(bbs.Row(24).substr(67, 12), "[Time:12:00]");
  bbs.clock.Advance(31000);
  door->status.RefreshStatusLine();
  EXPECT_EQ(bbs.Row(24).substr(67, 12), "[Time:12:01]");
}

TEST(PagingHours, TimesAreComparedStrictly) {
  // A start later than the end means a span over midnight: 22:00 to 06:00 takes in 23:15 and 05:00
  // but not 12:00. Both limits lie outside the span, so 09:00 and 17:00 are refused. Equal times
  // allow the whole day except that one minute.
  struct {
    const char* start;
    const char* end;
    const char* now;
    bool allowed;
  } cases[] = {
      {"22:00", "06:00", "23:15", true},  {"22:00", "06:00", "05:00", true},
      {"22:00", "06:00", "12:00", false}, {"09:00", "17:00", "12:00", true},
      {"09:00", "17:00", "09:00", false}, {"09:00", "17:00", "17:00", false},
      {"10:00", "10:00", "10:00", false}, {"10:00", "10:00", "11:00", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithinPagingHours(c.start, c.end, c.now), c.allowed)
        << c.start << "-" << c.end << " " << c.now;
  }
}

TEST(PagingAllowed, PageStatOverridesTheHours) {
  // "2" refuses and "3" allows, whatever the hours say. "1", no file at all, or a text that is
  // none of these leaves it to the hours, tried at noon.
  struct {
    const char* pagestat;  // nullptr: no PAGESTAT.RA
    const char* start;
    const char* end;
    bool allowed;
  } cases[] = {
      {"2", "08:00", "22:00", false},    {"3", "22:00", "06:00", true},
      {"1", "08:00", "22:00", true},     {"1", "22:00", "06:00", false},
      {nullptr, "08:00", "22:00", true}, {"paging", "22:00", "06:00", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pagestat ? c.pagestat : "none");
    ConsoleDoor bbs;  // Thursday noon
    // Index 4 is Thursday, the weekday that Noon gives the clock, so these are the hours that
    // apply to the test.
    bbs.config.paging_start[4] = c.start;
    bbs.config.paging_end[4] = c.end;
    if (c.pagestat) fixture::WritePageStat(bbs.dir.path(), c.pagestat);
    Door& door = bbs.Start();
    EXPECT_EQ(door.status.PagingAllowed(), c.allowed);
    door.status.Show(1, StatusLine::Redraw::kAlways);
    // [PAGE ON] is one character shorter than [PAGE OFF], so ten columns are compared with a blank
    // at its end.
    EXPECT_EQ(bbs.Row(24).substr(58, 10), c.allowed ? "[PAGE ON] " : "[PAGE OFF]");
    // Only the difference is checked, so bells rung before this point do not count.
    const int bells = bbs.console.bells();
    door.status.PageSound(440);
    EXPECT_EQ(bbs.console.bells() - bells, c.allowed ? 1 : 0);
  }
}

TEST(PagingAllowed, SetPagingModeWritesPageStat) {
  ConsoleDoor bbs;
  Door& door = bbs.Start();
  door.status.SetPagingMode(2);
  EXPECT_EQ(bbs.dir.Read("PageStat.RA"), "2\r\n");
  // The mode holds at once in the running door, without a new start.
  EXPECT_FALSE(door.status.PagingAllowed());
}

}  // namespace
}  // namespace yoxi::testing
