// Display codes expanded on a started door: what each Ctrl-F and Ctrl-K letter gives for
// a caller's record, the colour and prompt accumulators, the files read per code and the
// single control bytes, judged by the per-character expander's text and by what the
// caller receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/chat/chat_door.h"

namespace yoxi {
namespace {

using chat_testing::ChatDoor;
using chat_testing::ChatDoorOptions;

// Feeds the text byte by byte to the expander and joins what each byte gives. A code gives its
// text at its last byte, so the expander's state has to live in door.output between calls. Write
// is not used, so this judges the expanded text alone; what the caller receives is judged through
// SentBy.
std::string Expand(Door& door, std::string_view text) {
  std::string out;
  for (const char c : text) out += door.output.ExpandChar(static_cast<uint8_t>(c));
  return out;
}

// One row per code letter. Some results need a word: 5 downloads against 4 uploads give 1, as the
// quotient is cut to a whole number, and a divisor of 0 or -1 leaves the 5 as it is. Flags 0x05
// have bits 0 and 2 set and show as X-X-----, so the lowest bit comes first. "ON " carries a blank
// to be as wide as "OFF".
TEST(DisplayCodes, EachLetterGivesTheCallersAndTheSystemsData) {
  using Setup = std::function<void(ExitInfoRecord&)>;
  const Setup none = [](ExitInfoRecord&) {};
  struct {
    const char* what;
    Setup setup;
    // The control byte and its letter are separate literals where the letter is also a hex digit:
    // "\x06A" would be read as the single byte 0x6A, not as Ctrl-F and A.
    const char* codes;
    const char* expected;
  } cases[] = {
      // clang-format off
      {"name", none, "\x06" "A", "John Caller"},
      {"lower-case letter", none, "\x06" "a", "John Caller"},
      {"first word of the name", none, "\x06" "W", "John"},
      {"first word of a name without blank", [](ExitInfoRecord& e) { e.User().Set(user::Name, std::string_view("Zed")); },
       "\x06" "W", "Zed"},
      {"ratio without uploads", [](ExitInfoRecord& e) { e.User().Set(user::Downloads, 5); e.User().Set(user::Uploads, 0); },
       "\x06" "?", "5"},
      {"ratio with uploads", [](ExitInfoRecord& e) { e.User().Set(user::Downloads, 5); e.User().Set(user::Uploads, 4); },
       "\x06" "?", "1"},
      {"ratio of a damaged record (uploads -1)",
       [](ExitInfoRecord& e) { e.User().Set(user::DownloadK, 5); e.User().Set(user::UploadK, -1); }, "\x06" "@", "5"},
      {"sex out of range", [](ExitInfoRecord& e) { e.User().Set(user::Sex, uint8_t{7}); }, "\x06" "'", ""},
      {"flag set A", [](ExitInfoRecord& e) { e.User().Set(user::FlagsA, uint8_t{0x05}); }, "\x06" "H", "X-X-----"},
      {"yes", [](ExitInfoRecord& e) { e.User().Set(user::Attribute, user::kAnsiGraphics); }, "\x06" "X", "ON "},
      {"no", [](ExitInfoRecord& e) { e.User().Set(user::Attribute, uint8_t{0}); }, "\x06" "X", "OFF"},
      {"negative minutes used", [](ExitInfoRecord& e) { e.User().Set(user::MinutesUsed, int16_t{-5}); }, "\x06" "U", "0"},
      {"forward-to empty", none, "\x06" ">", "Nobody"},
      {"letter not in the table", none, "\x06" "C", ""},
      {"total calls", none, "\x0b" "A", "1234"},
      {"last caller", none, "\x0b" "B", "Previous Caller"},
      {"line zero-filled", none, "\x0b" "W", "01"},
      {"constant", none, "\x0b" "N", "00"},
      {"day name", none, "\x0b" "G", "Thursday"},
      {"short day name", none, "\x0b" "s", "Thu"},
      {"time", none, "\x0b" "I", "14:30"},
      {"minutes left", none, "\x0b" "O", "60"},
      {"users without USERS.BBS", none, "\x0b" "H", "0"},
      {"prompt", none, "\x0b" "]258", "Press (Enter) to continue:"},
      {"prompt of no number", none, "\x0b" "]abc", ""},
      {"Ctrl-K letter not in the table", none, "\x0b" "Z", ""},
      {"a back-tick taken as the letter is no tick code", none, "\x06" "`a14:X", "a14:X"},
      {"end-of-file mark", none, "A\x1a" "B", "AB"},
      // clang-format on
      {"ordinary text", none, "Hello", "Hello"},
  };
  for (const auto& c : cases) {
    // A new door for each row, so that no changed record field and no half-read code passes from
    // one row to the next.
    ChatDoor r;
    // The record is changed before Start, so the door starts with the row's values already in it.
    c.setup(r.exit_info);
    r.Start();
    EXPECT_EQ(Expand(*r.door, c.codes), c.expected) << c.what;
  }
}

// The fourth value goes with the date's weekday, 0 for Sunday 17 March 1996 and 6 for Saturday the
// 16th: both ends of a week that is counted from Sunday.
TEST(DisplayCodes, DayNamesFollowTheClock) {
  struct {
    LocalTime now;
    const char* expected;
  } cases[] = {
      {{1996, 3, 17, 0, 12}, "Sunday"},
      {{1996, 3, 16, 6, 12}, "Saturday"},
  };
  for (const auto& c : cases) {
    ChatDoorOptions options;
    options.now = c.now;
    ChatDoor r(options);
    r.Start();
    // One literal is enough here, since G is no hex digit and ends the escape.
    EXPECT_EQ(Expand(*r.door, "\x0bG"), c.expected);
  }
}

// The six bytes of MSGINFO.BBS are three 16-bit numbers, low byte first: 0a 00, 14 00 and 1e 00
// are 10, 20 and 30, shown by D, E and C. With five bytes the record is incomplete and C gives 0.
// The user count is the size of USERS.BBS divided by 1016 without the rest, so 10160 and 10161
// bytes both give 10.
TEST(DisplayCodes, MessageBaseFilesAreReadForEveryCode) {
  constexpr const char* kMissing = "missing";
  struct {
    const char* what;
    // The contents hold zero bytes, so the rows give the length explicitly; a plain literal would
    // end at the first zero.
    std::string msginfo;  // kMissing: no file
    std::string users;
    const char* codes;
    const char* expected;
  } cases[] = {
      // clang-format off
      {"message numbers", std::string("\x0a\x00\x14\x00\x1e\x00", 6), kMissing, "\x0b" "D" "," "\x0b" "E" "," "\x0b" "C", "10,20,30"},
      {"MSGINFO.BBS shorter than its record", std::string("\x0a\x00\x14\x00\x1e", 5), kMissing, "\x0b" "C", "0"},
      {"no MSGINFO.BBS", kMissing, kMissing, "\x0b" "D", "0"},
      {"ten users", kMissing, std::string(10160, 'u'), "\x0b" "H", "10"},
      {"a USERS.BBS of odd size", kMissing, std::string(10161, 'u'), "\x0b" "H", "10"},
      {"an empty USERS.BBS", kMissing, "", "\x0b" "H", "0"},
      // clang-format on
  };
  for (const auto& c : cases) {
    ChatDoorOptions options;
    options.message_dir = "msgbase";
    ChatDoor r(options);
    // This compares the text, not the pointer, so a row can't use a file whose content is the word
    // "missing". An empty string still writes a file, which keeps "empty" and "absent" two
    // different cases.
    if (c.msginfo != kMissing) r.dir.Write("msgbase/MSGINFO.BBS", c.msginfo);
    if (c.users != kMissing) r.dir.Write("msgbase/USERS.BBS", c.users);
    r.Start();
    EXPECT_EQ(Expand(*r.door, c.codes), c.expected) << c.what;
  }
  // Nothing is cached: a file that changes shows its new size at the next code.
  ChatDoorOptions options;
  options.message_dir = "msgbase";
  ChatDoor r(options);
  r.dir.Write("msgbase/USERS.BBS", std::string(1016, 'u'));
  r.Start();
  EXPECT_EQ(Expand(*r.door, "\x0bH"), "1");
  // The file grows while the door is running, from one record to three.
  r.dir.Write("msgbase/USERS.BBS", std::string(3 * 1016, 'u'));
  EXPECT_EQ(Expand(*r.door, "\x0bH"), "3");
}

// After Ctrl-K and the bracket, two hex digits make the attribute, background first: 1E is yellow
// (14) on blue (1), which ANSI sends as 1;33;44 and AVATAR as the raw byte 0x1e. With "zz" both
// digits count as 0, and only the changed foreground goes out, as 30.
TEST(DisplayCodes, ColourAccumulatorSetsTheAttributeInEveryMode) {
  struct {
    const char* what;
    bool ansi, avatar;
    const char* codes;
    uint8_t attr;
    std::string sent;
  } cases[] = {
      {"ANSI", true, false, "\x0b[1E", 0x1e, "\x1b[1;33;44m"},
      {"lower-case hex digits", true, false, "\x0b[1e", 0x1e, "\x1b[1;33;44m"},
      {"AVATAR", false, true, "\x0b[1E", 0x1e, std::string("\x16\x01\x1e", 3)},
      {"plain: the attribute changes, nothing is sent", false, false, "\x0b[1E", 0x1e, ""},
      {"not hex digits count as nothing", true, false, "\x0b[zz", 0x00, "\x1b[30m"},
  };
  for (const auto& c : cases) {
    ChatDoorOptions options;
    options.ansi = c.ansi;
    options.avatar = c.avatar;
    ChatDoor r(options);
    r.Start();
    EXPECT_EQ(r.SentBy(c.codes), c.sent) << c.what;
    // Read after SentBy, since writing the code is what changes the attribute. In plain mode this
    // is the only trace the code leaves.
    EXPECT_EQ(r.door->control.CurrentAttr, c.attr) << c.what;
  }
}

// Text 300 holds a name code and the start of a tick code. Both must come out as stored: if the
// expander ran over its own result, the caller's name would stand in place of the Ctrl-F A.
TEST(DisplayCodes, PromptTextIsPassedOnUnexpanded) {
  ChatDoor r;
  // clang-format off
  fixture::WriteRal(r.dir.path(), {{300, "Hi \x06" "A `a14:"}, {651, "Male"}});
  // Sex 0 shows "Male", the text stored above under 651.
  r.exit_info.User().Set(user::Sex, uint8_t{0});
  r.Start();
  EXPECT_EQ(Expand(*r.door, "\x0b]300"), "Hi \x06" "A `a14:");
  // clang-format on
  EXPECT_EQ(Expand(*r.door, "\x06'"), "Male");
}

// The first write ends inside a code and must send nothing; the next one completes it. "]2"
// followed by "58" is prompt 258, and the "!" after the A shows that ordinary text goes on
// directly behind the code.
TEST(DisplayCodes, CodeSplitOverTwoWritesExpandsTogether) {
  ChatDoor r;
  r.Start();
  EXPECT_EQ(r.SentBy("\x06"), "");
  EXPECT_EQ(r.SentBy("A!"), "John Caller!");
  EXPECT_EQ(r.SentBy("\x0b]2"), "");
  EXPECT_EQ(r.SentBy("58"), "Press (Enter) to continue:");
}

TEST(DisplayCodes, SingleControlBytes) {
  {  // Ctrl-G rings the caller's bell only.
    ChatDoor r;
    r.Start();
    EXPECT_EQ(r.SentBy("a\x07"
                       "b"),
              "a\x07"
              "b");
    // The byte went out to the caller, yet the local screen has no bell to take.
    EXPECT_EQ(r.door->screen.TakeBells(), 0);
  }
  {  // Ctrl-A waits for Enter; the keys pressed meanwhile are lost.
    ChatDoor r;
    r.Start();
    // The keys are typed before the write, so the wait finds its Enter at once.
    r.link().Type("xy\r");
    EXPECT_EQ(r.SentBy("1\x01"
                       "2"),
              "12");
    // Nothing is left over: x and y were dropped and the Enter was used up by the wait.
    EXPECT_FALSE(r.door->keys.KeyWaiting());
  }
  {  // Ctrl-W pauses a second.
    ChatDoor r;
    r.Start();
    const uint32_t before = r.clock.Ticks();
    r.SentBy("\x17");
    // The PC timer runs at about 18.2 ticks a second, so one second is at least 18. The unsigned
    // difference stays right even if the counter wraps.
    EXPECT_GE(r.clock.Ticks() - before, 18u);
  }
  {  // Ctrl-K X hangs up; the same pair for centring has no effect.
    ChatDoor r;
    r.Start();
    // 11 is Ctrl-K and 6 is Ctrl-F. PairText only returns the text of a pair, so X gives nothing
    // here and the carrier must still be up before the same code goes through the expander, which
    // does hang up.
    EXPECT_EQ(r.door->display.PairText(11, 'X'), "");
    EXPECT_EQ(r.door->display.PairText(6, 'a'), "John Caller");
    EXPECT_TRUE(r.link().Carrier());
    EXPECT_EQ(Expand(*r.door, "\x0bX"), "");
    EXPECT_FALSE(r.link().Carrier());
  }
}

}  // namespace
}  // namespace yoxi
