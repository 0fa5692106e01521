// The Edit-user screen on a started door (a BBS in a temporary directory, the caller on
// a fake line), opened with the sysop's Alt-E and driven by his keys: what reaches the
// caller's record, what the question on leaving does, what the screen shows while the
// form waits, and the door as it was afterwards.
#include "door/editor/edit_user_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "door/door.h"
#include "door/editor/password_checksum.h"
#include "door/session/door_startup.h"
#include "door/session/time_watch.h"
#include "platform/failure.h"
#include "platform/pc_keys.h"
#include "tests/e2e/report_screen.h"
#include "tests/support/fake_door.h"
#include "tools/bbs_fixture.h"

namespace yoxi {
namespace {

// An extended key is two characters, a zero and then its scan code. The length is passed because a
// plain char pointer would end at the zero and give an empty string.
const std::string kUp("\0H", 2);
const std::string kShiftTab("\0\x0F", 2);
// Typed before a new value to empty the field first; without it the old text would still be there
// when the test types.
constexpr const char* kCtrlY = "\x19";
constexpr const char* kEsc = "\x1b";

std::string Tabs(int n) { return std::string(static_cast<size_t>(n), '\t'); }
// A Shift-Tab is two characters, so it can't be made with the repeating constructor that Tabs
// uses.
std::string ShiftTabs(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += kShiftTab;
  return keys;
}

// The door's waits for a key: at each the local screen is kept, and the sysop presses
// the next keys of the script (when there are any left), a tick into the wait, which
// his key ends as it would a poll.
class ScriptedWaits : public Waiter {
 public:
  // Keeps references to the clock and the console, so both must outlive this object.
  ScriptedWaits(FakeClock& clock, testing::MemoryConsole& console)
      : clock_(clock), console_(console) {}
  // Time here is the fake clock's. With no key to give, the whole wait passes at once, so timeouts
  // come without real delay; with one, at most a tick passes before it is pressed.
  void Wait(int max_milliseconds) override {
    // Before the first Start the screen is null: such a wait only moves the clock and uses up
    // nothing of the script.
    const bool key_comes = screen != nullptr && !script.empty();
    clock_.Advance(key_comes ? std::min(max_milliseconds, kTickMs) : max_milliseconds);
    if (!key_comes) return;
    std::string text;
    // Each row is 80 characters and a newline, so the tests find row r, column c (both from 0) at
    // r * 81 + c: the 24th row begins at 23 * 81 = 1863.
    for (int row = 1; row <= kScreenRows; ++row) text += testing::ScreenRow(*screen, row) + "\n";
    // Kept before the key is pressed, so screens[i] shows what stood there when piece i of the
    // script was given, not what that piece did.
    screens.push_back(text);
    videos.push_back(*screen);
    console_.Press(script.front());
    script.pop_front();
    // Runs with the piece already in the console, so an event made here (a lost carrier, a minute
    // gone) meets the form with that key still to be read.
    if (after_step) after_step();
  }
  const VideoMemory* screen = nullptr;
  std::deque<std::string> script;
  std::vector<std::string> screens;  // the screens at the waits, as text
  std::vector<VideoMemory> videos;   // and as cells
  // May be empty. It is called only at waits that took a piece of the script, so a test that needs
  // it to run without a key puts an empty string in the script.
  std::function<void()> after_step;

 private:
  FakeClock& clock_;
  testing::MemoryConsole& console_;
};

// A test changes the record first, then calls Start, which writes it to disk and starts a door on
// it, then EditUser, which opens the form and comes back when the form has closed. Tests with
// several cases shut the door down and drop it after each, so that each case starts again from the
// same record.
class EditUserScreenTest : public ::testing::Test {
 protected:
  // Only the configuration is written here. The caller's record stays in memory until Start, so
  // that a test can still give it values of its own.
  EditUserScreenTest() : waits(host.clock, host.console) {
    fixture::ConfigValues config;
    config.system_path = host.dir.path();
    config.log_name = host.dir.Path("RA.LOG");
    fixture::WriteConfig(host.dir.path(), config);
    fixture::WriteModem(host.dir.path(), fixture::ModemValues{});
    caller.status_page = 1;
    record = fixture::MakeExitInfo(caller);
    host.env.Set("RA", host.dir.path());
  }
  ~EditUserScreenTest() override { testing::ShutdownQuietly(door.get()); }

  // May be called again for the next case. It writes the record afresh, so nothing an earlier door
  // stored in the file reaches the new one.
  void Start() {
    fixture::WriteExitInfo(host.dir.path(), record);
    Platform platform = host.platform();
    platform.waiter = &waits;
    door = std::make_unique<Door>(platform);
    StartDoor(*door);
    // What startup sent is thrown away, so that Sent gives only what came later.
    host.links.last()->TakeSent();
    // Each door has a screen of its own, so the pointer is set again at each Start, and the
    // pictures kept so far are dropped.
    waits.screen = &door->screen.video;
    waits.screens.clear();
    waits.videos.clear();
  }
  // Alt-E and the keys, then keys pressed at the form's later waits, one piece each.
  void EditUser(const std::string& keys, std::initializer_list<std::string> later = {}) {
    // These keys are in the console before the form opens, so it reads them without waiting. The
    // script is touched only when they have run out, one piece a wait. The form runs inside
    // KeyWaiting, so the results can be checked as soon as this returns.
    host.console.PressExtended(scan::kAltE);
    host.console.Press(keys);
    waits.script.assign(later.begin(), later.end());
    door->keys.KeyWaiting();
  }
  RecordView User() { return door->session.User(); }
  // Whether the sysop's keys were all used (a key left over was never asked for).
  bool KeysLeft() { return host.console.KeyWaiting() || !door->keys.LocalKeys.empty(); }
  // Flushed first, since output still held in the port would be missed. Taking it also empties it,
  // so a second call gives only what is new.
  std::string Sent() {
    door->port.Flush();
    return host.links.last()->TakeSent();
  }

  // The order matters: waits is built from the host's clock and console, and the door uses both.
  // Members are destroyed from the last to the first, so the door goes before what it runs on.
  testing::FakeHost host;
  ScriptedWaits waits;
  fixture::ExitInfoValues caller;
  ExitInfoRecord record;
  std::unique_ptr<Door> door;
};

TEST_F(EditUserScreenTest, EscAtOnceAsksNothingAndGivesTheScreenBack) {
  Start();
  door->output.Write("Hello caller");
  const VideoMemory before = door->screen.video;
  const int column = door->screen.WhereX();
  const int row = door->screen.WhereY();
  const ExitInfoRecord exit_info = door->session.ExitInfo;
  // Takes away the greeting, so that the check at the end sees only what the form itself would
  // send.
  Sent();

  // The N is a probe: a question would take it from the script, so finding it still there proves
  // that none was asked. Other tests below leave an answer over for the same reason.
  EditUser(kEsc, {"N"});
  EXPECT_TRUE(door->screen.video == before);
  EXPECT_EQ(door->screen.WhereX(), column);
  EXPECT_EQ(door->screen.WhereY(), row);
  EXPECT_EQ(door->screen.WindowBottom(), 23) << "the status line is back";
  EXPECT_TRUE(door->session.ExitInfo.bytes == exit_info.bytes);
  EXPECT_TRUE(waits.script.size() == 1) << "no question was asked";
  EXPECT_FALSE(door->session.RemoteOutputSuspended);
  EXPECT_FALSE(door->session.HotkeysSuspended);
  EXPECT_TRUE(door->session.TickCodesEnabled);
  // The form uses Up and Down to move between fields, so the door's own actions for these two keys
  // must be in place again afterwards.
  EXPECT_TRUE(door->hotkeys.Actions[scan::kUp] && door->hotkeys.Actions[scan::kDown]);
  EXPECT_EQ(Sent(), "");
}

TEST_F(EditUserScreenTest, TheAnswerDecidesWhatStays) {
  // In the last case x, q and Esc must each be passed over, and only the N that follows settles
  // the question.
  const struct {
    const char* what;
    std::string keys;
    std::string answer;
    std::string name;
  } cases[] = {
      {"N puts the old name back", std::string(kCtrlY) + "Jane Doe\r" + kEsc, "N", "John Caller"},
      {"Y keeps the new name", std::string(kCtrlY) + "Jane Doe\r" + kEsc, "y", "Jane Doe"},
      {"Enter keeps it too", std::string(kCtrlY) + "Jane Doe\t" + kEsc, "\r", "Jane Doe"},
      {"other keys are no answer", std::string(kCtrlY) + "Jane Doe\t" + kEsc, "xq\x1bN",
       "John Caller"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    // The keys up to Esc are there from the start, so the first wait is the question's, and the
    // answer is the only piece of the script.
    EditUser(c.keys, {c.answer});
    EXPECT_EQ(User().Get(user::Name), c.name);
    ASSERT_FALSE(waits.screens.empty());
    // The question waits on the status line's first row, in its colours.
    EXPECT_EQ(waits.screens.back().substr(23 * 81, 80),
              std::string(31, ' ') + "Save changes (Y/n)" + std::string(31, ' '));
    // Cells are counted from 0: row 23 is the 24th line, and column 40 falls inside the 18
    // characters of the question, which begin at column 31.
    EXPECT_EQ(door->screen.video.at(40, 23).attr, door->status.StatusColour());
    EXPECT_FALSE(KeysLeft());
    testing::ShutdownQuietly(door.get());
    door.reset();
  }
}

TEST_F(EditUserScreenTest, AnAnswerTypedRightAfterEscIsTheAnswer) {
  // The sysop types Esc and his answer at once: both come in before the question is up.
  // (Should the question miss it, the other answer follows at its wait.)
  const struct {
    const char* answer;
    const char* otherwise;
    const char* name;
  } cases[] = {{"y", "N", "Jane Doe"}, {"n", "Y", "John Caller"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Start();
    EditUser(std::string(kCtrlY) + "Jane Doe\r" + kEsc + c.answer, {c.otherwise});
    EXPECT_EQ(User().Get(user::Name), c.name);
    // The opposite answer must be left over. Had it been used, the name would be the wrong one
    // too: with "y" missed, the N would bring back John Caller.
    EXPECT_EQ(waits.script.size(), 1u) << "the typed answer was not taken";
    EXPECT_TRUE(door->keys.LocalKeys.empty());
    testing::ShutdownQuietly(door.get());
    door.reset();
  }
}

TEST_F(EditUserScreenTest, TimeRemainingCountsAtOnceAndAsksNothing) {
  Start();
  // The form starts on field 1, so 34 tabs reach field 35, the time remaining. Its new value stays
  // in the record although no answer was given.
  EditUser(Tabs(34) + kCtrlY + "90\r" + kEsc, {"N"});
  EXPECT_EQ(door->session.ExitInfo.Get(exitinfo::MinutesLeft), 90);
  EXPECT_EQ(waits.script.size(), 1u) << "no question was asked";
}

// More time than the door counts (it would read as gone below 0 and end the call at the
// next minute) is not taken: the field waits for a time it can count.
TEST_F(EditUserScreenTest, TimeRemainingTakesNoMoreThanTheDoorCounts) {
  Start();
  // The first Enter must leave the cursor in the field, where Ctrl-Y clears 65535 and 60000 is
  // typed instead. Had 65535 been taken, Enter would have moved on and 60000 would have gone to
  // the screen length.
  EditUser(Tabs(34) + kCtrlY + "65535\r" + kCtrlY + "60000\r" + kEsc, {"N"});
  EXPECT_EQ(door->session.ExitInfo.Get(exitinfo::MinutesLeft), 60000);
  // One less is what the next minute leaves: 59999 must still count as time left.
  EXPECT_FALSE(TimeWatch::TimeUp(door->session.ExitInfo.Get(exitinfo::MinutesLeft) - 1));
}

TEST_F(EditUserScreenTest, FieldsAreReachedInTheirOrder) {
  // N tabs lead to field N + 1, and the 54 fields form a ring in both directions. Flags go bit by
  // bit from the lowest: X on the first two of flags B gives 1 + 2 = 3. On the flags page, reached
  // by Enter on field 40, n, n and y leave the lowest three bits at binary 100, so each answer
  // must also have moved on by one flag.
  const struct {
    const char* what;
    std::string keys;
    std::function<bool(RecordView)> changed;
  } cases[] = {
      {"Shift-Tab on field 1 goes to field 54", kShiftTab + kCtrlY + "7" + kEsc,
       [](RecordView u) { return u.Get(user::LanguageNumber) == 7; }},
      {"Tab on field 54 goes to field 1", kShiftTab + "\t" + kCtrlY + "Bob\r" + kEsc,
       [](RecordView u) { return u.Get(user::Name) == "Bob"; }},
      {"Up goes back, Down on", Tabs(2) + kUp + std::string("\0P", 2) + kCtrlY + "Home\r" + kEsc,
       [](RecordView u) { return u.Get(user::Location) == "Home"; }},
      {"the security field", Tabs(4) + kCtrlY + "100\r" + kEsc,
       [](RecordView u) { return u.Get(user::Security) == 100; }},
      {"a flag set", Tabs(8) + kCtrlY + "XX\r" + kEsc,
       [](RecordView u) { return u.Get(user::FlagsB) == 3; }},
      {"the comment", Tabs(19) + kCtrlY + "Nice`guy\r" + kEsc,
       [](RecordView u) { return u.Get(user::Comment) == "Nice`guy"; }},
      {"the year of the last date", Tabs(24) + kCtrlY + "96" + kEsc,
       [](RecordView u) { return u.Get(user::LastDate) == "12-25-96"; }},
      {"the minutes of the last time", Tabs(21) + kCtrlY + "5\r" + kEsc,
       [](RecordView u) { return u.Get(user::LastTime) == "20:05"; }},
      {"sex stepped twice from 0", Tabs(14) + "  \t" + kEsc,
       [](RecordView u) { return u.Get(user::Sex) == 2; }},
      {"the protocol", Tabs(52) + kCtrlY + "Z" + kEsc,
       [](RecordView u) { return u.Get(user::Protocol) == 'Z'; }},
      {"Enter on Flags, then Esc: field 41 is current",
       Tabs(39) + "\r" + kEsc + kCtrlY + "5\r" + kEsc,
       [](RecordView u) { return u.Get(user::Uploads) == 5; }},
      {"Up on flag 101 goes to flag 116", Tabs(39) + "\r" + kUp + "y" + kEsc + kEsc,
       [](RecordView u) { return (u.Get(user::Attribute2) & user::kPostBill) != 0; }},
      {"Y on a flag moves to the next", Tabs(39) + "\rnn" + "y" + kEsc + kEsc,
       [](RecordView u) { return (u.Get(user::Attribute) & 0x07) == 0x04; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    // Answered with Y so that the change stays in the record, where the case's function looks for
    // it.
    EditUser(c.keys, {"Y"});
    EXPECT_TRUE(c.changed(User()));
    EXPECT_FALSE(KeysLeft());
    testing::ShutdownQuietly(door.get());
    door.reset();
  }
}

TEST_F(EditUserScreenTest, DateFormatStepsWithSpace) {
  // Space goes up by one and from 4 back to 1. A stored 0 also goes to 1, so stepping from 4 does
  // not pass through 0.
  const struct {
    uint8_t stored;
    uint8_t after_space;
    std::string shown;
  } cases[] = {
      {4, 1, "DD-MM-YY "},
      {0, 1, "DD-MM-YY "},
      {3, 4, "DD-Mmm-YY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Set before Start, which writes the record the door reads.
    record.User().Set(user::DateFormat, c.stored);
    Start();
    EditUser(Tabs(38) + " ", {"\t" + std::string(kEsc), "Y"});
    ASSERT_FALSE(waits.screens.empty());
    // The space was read before the first wait, so the first picture already shows the new format.
    // The shorter one is padded to the field's nine characters.
    EXPECT_EQ(waits.screens.front().substr(14 * 81 + 43, 9), c.shown);
    EXPECT_EQ(User().Get(user::DateFormat), c.after_space);
    testing::ShutdownQuietly(door.get());
    door.reset();
  }
}

TEST_F(EditUserScreenTest, ScreenLengthOutOfRangeIsRefusedUntilEsc) {
  Start();
  // Tab and Enter are both refused with 5 in the field, so the form waits again each time. The one
  // Esc then gives back 24 and closes the form, and N stays unused.
  EditUser(Tabs(35) + kCtrlY + "5\t", {std::string(kCtrlY) + "5\r", kEsc, "N"});
  EXPECT_EQ(User().Get(user::ScreenLength), 24);
  EXPECT_EQ(waits.script.size(), 1u) << "Esc brought the old value back: nothing changed";
}

TEST_F(EditUserScreenTest, TabRoundTheFormLeavesAStrangeRecordAsItWas) {
  // Values the form could not take or show in full. Passing through a field must not store its
  // shortened or replaced text.
  RecordView u = record.User();
  u.Set(user::Sex, 7);
  u.Set(user::DateFormat, 9);
  u.Set(user::ScreenLength, 5);
  u.Set(user::Security, 65000);
  u.Set(user::Credit, -5);
  u.Set(user::LastMsgArea, 1000);
  u.Set(user::Comment, std::string(80, 'c'));
  u.Set(user::Name, "Odd\x0C Name");
  u.Set(user::LastDate, "1-2");
  Start();
  // Copied after Start, so that anything startup changes in the record is not put down to the
  // form.
  const ExitInfoRecord before = door->session.ExitInfo;
  // 54 tabs come back to field 1. The next piece opens the flags page and goes round its 16 flags.
  // One Esc closes that page, the other the form, which makes three waits and leaves the N.
  EditUser(Tabs(54), {Tabs(39) + "\r" + Tabs(16), kEsc, kEsc, "N"});
  EXPECT_TRUE(door->session.ExitInfo.bytes == before.bytes);
  EXPECT_EQ(waits.script.size(), 1u) << "no question was asked";
  ASSERT_EQ(waits.screens.size(), 3u);
  const std::string& form = waits.screens.front();
  // The form feed is shown as a question mark, while the record keeps the character itself.
  EXPECT_EQ(form.substr(1 * 81 + 12, 12), "Odd? Name\xB0\xB0\xB0");
  EXPECT_EQ(form.substr(15 * 81 + 12, 7), "Unknown");
  EXPECT_EQ(form.substr(21 * 81 + 10, 67), std::string(66, 'c') + " ");
  EXPECT_EQ(form.substr(12 * 81 + 12, 8), "-5\xB0\xB0\xB0\xB0\xB0 ");
  // The field has room for three digits, so 1000 is shown as 100; the comparison of bytes above
  // shows that the record still holds 1000.
  EXPECT_EQ(form.substr(10 * 81 + 71, 4), "100 ");
}

TEST_F(EditUserScreenTest, PasswordIsTypedMaskedAndStoredAsItsChecksum) {
  const uint32_t old_crc = 0x12345678;
  record.User().Set(user::PasswordCrc, old_crc);
  // The entry is stored in one form whatever its case, so "secret" and "SECRET" must give the same
  // checksum. An empty entry ended with Enter is a change too and stores the checksum of the empty
  // string, while Esc leaves the old value and no question follows.
  const struct {
    const char* what;
    std::vector<std::string> keys;  // Enter on the password field first
    uint32_t crc;
  } cases[] = {
      {"a new password in lower case",
       {"y", "secret", "\r" + std::string(kEsc), "Y"},
       PasswordChecksum("SECRET")},
      {"the same in upper case",
       {"Y", "SECRET", "\r" + std::string(kEsc), "Y"},
       PasswordChecksum("SECRET")},
      {"an empty entry ended with Enter",
       {"y", "\r" + std::string(kEsc), "Y"},
       PasswordChecksum("")},
      {"Esc at the entry leaves it", {"y", "secret" + std::string(kEsc) + kEsc}, old_crc},
      {"N in the box leaves it", {"n" + std::string(kEsc)}, old_crc},
      {"N at the question puts it back", {"y", "secret\r" + std::string(kEsc), "N"}, old_crc},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    // The first piece goes in with the Enter that opens the box. The others are cut out at run
    // time, which EditUser's initializer list can't take, so its steps are written out here.
    std::vector<std::string> later(c.keys.begin() + 1, c.keys.end());
    host.console.PressExtended(scan::kAltE);
    host.console.Press(Tabs(3) + "\r" + c.keys.front());
    waits.script.assign(later.begin(), later.end());
    door->keys.KeyWaiting();
    EXPECT_EQ(User().Get(user::PasswordCrc), c.crc);
    for (const std::string& screen : waits.screens) {
      // Looked for in both cases, since the entry might show the letters as typed or as they are
      // stored.
      EXPECT_EQ(screen.find("secret"), std::string::npos) << screen;
      EXPECT_EQ(screen.find("SECRET"), std::string::npos) << screen;
    }
    EXPECT_FALSE(KeysLeft());
    // The mask belongs to the door's shared line editor, so one left on would hide what is typed
    // into later fields.
    EXPECT_EQ(door->editor.EditMaskChar, 0);
    testing::ShutdownQuietly(door.get());
    door.reset();
  }
}

TEST_F(EditUserScreenTest, TheBoxAsksAndTheEntryIsMasked) {
  Start();
  EditUser(Tabs(3) + "\r", {"y", "abc", "\r" + std::string(kEsc), "N"});
  ASSERT_GE(waits.screens.size(), 3u);
  EXPECT_EQ(waits.screens[0].substr(4 * 81 + 10, 33), "\xB3 Enter new password? (y,N) \xB0   \xB3");
  // The third picture is the one taken after "abc" was read: three stars, then the empty part of
  // the field.
  EXPECT_EQ(waits.screens[2].substr(4 * 81 + 12, 29),
            "New password : ***" + std::string(11, '\xB0'));
}

TEST_F(EditUserScreenTest, TheDoorEndingWhileTheFormIsUpPutsTheRecordBack) {
  // The name is changed but not yet confirmed when the call ends, so it must go back, while the
  // time, which counts at once, stays. In the second case one minute is typed and 61 seconds pass,
  // which leaves 0.
  const struct {
    const char* what;
    uint16_t minutes;  // typed into the time remaining
    std::function<void(testing::FakeHost&)> end;
    uint16_t minutes_left;
    const char* log;
  } cases[] = {
      {"the carrier is lost", 77, [](testing::FakeHost& h) { h.links.last()->DropCarrier(); }, 77,
       "Carrier lost."},
      {"the time runs out", 1, [](testing::FakeHost& h) { h.clock.Advance(61 * 1000); }, 0,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    waits.after_step = [&] { c.end(host); };
    // Enter on the time moves to field 36, so 35 steps back reach the name. The x is there only to
    // make the wait at which the event happens; the exception must then come out through the form.
    EXPECT_THROW(EditUser(Tabs(34) + kCtrlY + std::to_string(c.minutes) + "\r" + ShiftTabs(35) +
                              kCtrlY + "Jane Doe\r",
                          {"x"}),
                 DoorExit);
    EXPECT_EQ(User().Get(user::Name), "John Caller");
    EXPECT_EQ(door->session.ExitInfo.Get(exitinfo::MinutesLeft), c.minutes_left)
        << "the time stays as typed";
    EXPECT_EQ(door->session.ExitInfo.Get(exitinfo::StatusPage), 1);
    EXPECT_FALSE(door->session.RemoteOutputSuspended);
    EXPECT_FALSE(door->session.HotkeysSuspended);
    if (c.log != nullptr) {
      EXPECT_NE(host.dir.Read("RA.LOG").find(c.log), std::string::npos);
    }
    // The function refers to this case, so it is dropped before the shutdown and the next door.
    waits.after_step = nullptr;
    testing::ShutdownQuietly(door.get());
    door.reset();
  }
}

// The screen compared with a golden picture in tests/golden (ZEB_UPDATE_GOLDEN=1 writes it
// afresh; read the diff before committing it).
void ExpectGolden(const VideoMemory& video, const std::string& name) {
  const std::string picture = zeb::testing::GoldenText(video);
  EXPECT_EQ(picture, zeb::testing::StoredGolden(name, picture)) << "golden file " << name;
}

TEST_F(EditUserScreenTest, EveryValueStandsInItsField) {
  // A value of its own in every field, each as wide as its field allows.
  RecordView u = record.User();
  u.Set(user::Name, "Nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn");
  u.Set(user::Handle, "Hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh");
  u.Set(user::Location, "Lllllllllllllllllllllllll");
  u.Set(user::Security, 64000);
  u.Set(user::VoicePhone, "+1-555-0100-101");
  u.Set(user::DataPhone, "+1-555-0100-102");
  // Each group of flags has a pattern of its own, so that a swapped group or a reversed bit order
  // shows in the picture.
  u.Set(user::FlagsA, 0x01);
  u.Set(user::FlagsB, 0x82);
  u.Set(user::FlagsC, 0xF0);
  u.Set(user::FlagsD, 0xFF);
  u.Set(user::Credit, 1234567);
  u.Set(user::Pending, 7654321);
  u.Set(user::Group, 65535);
  u.Set(user::Sex, 2);
  u.Set(user::ForwardTo, "Fffffffffffffffffffffffffffffffffff");
  u.Set(user::Address1, "A1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
  u.Set(user::Address2, "A2aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
  u.Set(user::Address3, "A3aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
  u.Set(user::Comment, std::string(66, 'C') + "cut off here");
  u.Set(user::LastTime, "23:59");
  u.Set(user::LastDate, "12-31-95");
  u.Set(user::FirstDate, "01-02-90");
  u.Set(user::SubDate, "06-30-96");
  u.Set(user::BirthDate, "07-04-70");
  record.Set(exitinfo::MinutesLeft, 65535);
  u.Set(user::ScreenLength, 66);
  u.Set(user::LastPwdChange, 255);
  u.Set(user::LastDobCheck, 254);
  u.Set(user::DateFormat, 4);
  u.Set(user::Uploads, 9999999);
  // Small numbers, each different from its neighbours, so that two counters drawn in each other's
  // place would be noticed.
  u.Set(user::Downloads, 2);
  u.Set(user::UploadK, 3);
  u.Set(user::DownloadK, 4);
  u.Set(user::TodayK, 5);
  u.Set(user::MsgsPosted, 6);
  u.Set(user::HighMsgRead, 7);
  u.Set(user::NumberOfCalls, 8);
  u.Set(user::LastMsgArea, 200);
  u.Set(user::LastFileArea, 10);
  u.Set(user::LastFileGroup, 11);
  u.Set(user::LastMsgGroup, 12);
  u.Set(user::Protocol, 'Z');
  u.Set(user::LanguageNumber, 3);
  // The two patterns are each other's complement, so a flag read from the wrong byte shows the
  // opposite answer.
  u.Set(user::Attribute, 0b10100101);
  u.Set(user::Attribute2, 0b01011010);
  Start();
  // The form waits on the name, then on the first flag of the flags page.
  EditUser("", {Tabs(39) + "\r", std::string(kEsc) + kEsc, "N"});
  // The first picture is the form on the name, the second the flags page opened from field 40.
  ASSERT_GE(waits.videos.size(), 2u);
  ExpectGolden(waits.videos[0], "edit_user_form.txt");
  ExpectGolden(waits.videos[1], "edit_user_flags_page.txt");
}

TEST_F(EditUserScreenTest, OtherHotkeysDoNothingWhileTheFormIsUp) {
  Start();
  std::string keys;
  for (const uint8_t key : {scan::kAltQ, scan::kAltH, scan::kAltJ, scan::kAltL, scan::kAltC,
                            scan::kAltE, scan::kAltS, scan::kAltO, scan::kF1, scan::kF9}) {
    // The zero is added as a counted character, since a literal holding only a zero would add
    // nothing.
    keys += std::string(1, '\0') + static_cast<char>(key);
  }
  // In a text field and on a field that only waits for a key (the password's).
  EditUser(keys + Tabs(3) + keys, {kEsc, "N"});
  // The keys are sent twice, and an N left over means that neither field took one of them as a
  // change.
  EXPECT_EQ(waits.script.size(), 1u) << "nothing changed, no question";
  EXPECT_EQ(door->session.User().Get(user::Security), caller.security);
  EXPECT_EQ(door->session.ExitInfo.Get(exitinfo::StatusPage), 1);
  EXPECT_EQ(Sent(), "");
  ASSERT_FALSE(waits.videos.empty());
  EXPECT_EQ(waits.screens.front().substr(0, 3), "\xD5\xCD\xCD") << "the form is still up";
}

TEST_F(EditUserScreenTest, TheCallerHeldByTheFormIsNotIdle) {
  Start();
  // The sysop looks at the form for five minutes without a key.
  waits.after_step = [this] { host.clock.Advance(60 * 1000); };
  // Six pieces make six waits, and the clock moves a minute after each. An empty piece presses
  // nothing, so only the last one brings a key.
  EXPECT_NO_THROW(EditUser("", {"", "", "", "", "", kEsc}));
  EXPECT_EQ(host.dir.Read("RA.LOG").find("inactivity"), std::string::npos);
  EXPECT_EQ(door->session.ExitInfo.Get(exitinfo::MinutesLeft), 54) << "his time still ran";
  ASSERT_GE(waits.screens.size(), 6u);
  // The last picture was taken before the sixth step, with five minutes already gone.
  EXPECT_EQ(waits.screens.back().find("disconnected"), std::string::npos) << "no warning";
  // The minutes counted meanwhile leave the form whole (the status line stays away).
  EXPECT_EQ(waits.screens.back().substr(23 * 81 + 8, 16), "(TAB) Next field");
  EXPECT_EQ(waits.screens.back().substr(24 * 81, 2), "\xD4\xCD");
}

TEST_F(EditUserScreenTest, AltEDoesNothingWhileHotkeysAreSuspended) {
  Start();
  // Set by hand with no form open, so this tests the flag alone. The earlier tests check that it
  // is off again once the form has gone.
  door->session.HotkeysSuspended = true;
  const VideoMemory before = door->screen.video;
  host.console.PressExtended(scan::kAltE);
  door->keys.KeyWaiting();
  EXPECT_TRUE(door->screen.video == before);
  EXPECT_TRUE(waits.screens.empty());
}

}  // namespace
}  // namespace yoxi
