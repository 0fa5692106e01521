// Node messages over real files in a temporary BBS: the block and its append to NODEn.RA
// (end marks, creating, adding), sending from a started door (the callers list, the
// line-number question, absent and do-not-disturb targets, the editor, what reaches the
// file) and showing this line's file at a screen clear (bad files, the Enter waits, a
// show cut short by the end of the door).
#include "door/chat/node_messages.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "tests/chat/chat_door.h"
#include "tests/support/failing_file_calls.h"

namespace yoxi {
namespace {

using chat_testing::ChatDoor;
using chat_testing::ChatDoorOptions;
using fixture::UserOnValues;

const std::string kBlock = std::string("\r\n\r\n") + "\x0b]497 John Caller \x0b]496 1:\r\n" +
                           "\"Hello\"\r\n" + "\r\n" + "\x0b]258\x01\r\n";

TEST(NodeMessageBlock, SixLinesWithTheBbsCodes) {
  EXPECT_EQ(NodeMessageBlock("John Caller", 1, "Hello"), kBlock);
  EXPECT_EQ(NodeMessageBlock("Ann", 12, "x"), fixture::NodeMessageBlock("Ann", 12, "x"));
  // Nothing in a name or a text can become a code on the receiver's screen.
  EXPECT_EQ(NodeMessageBlock("Bad\x0bXName`", 2,
                             "a`b\x01"
                             "c\x0c\xff"),
            std::string("\r\n\r\n") +
                "\x0b]497 Bad?XName? \x0b]496 2:\r\n\"a?b?c??\"\r\n\r\n\x0b]258\x01\r\n");
}

TEST(AppendNodeBlock, CreatesAddsAndReplacesTrailingEndMarks) {
  const std::string B = "<block>";
  constexpr const char* kMissing = "missing";
  struct {
    const char* what;
    std::string before;
    std::string after;
  } cases[] = {
      {"first message creates the file", kMissing, B},
      {"an empty file", "", B},
      {"a second message goes to the end", "<old>", "<old>" + B},
      {"an end mark that ends the file is replaced", "<old>\x1a", "<old>" + B},
      {"a run of end marks (DOS padding)", "<old>\x1a\x1a\x1a", "<old>" + B},
      {"only the last 128 bytes are looked at", std::string(200, '\x1a'),
       std::string(72, '\x1a') + B},
      {"an end mark followed by a message stays with it", "<old>\x1a<other>",
       "<old>\x1a<other>" + B},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    DosFileSystem files(dir.path());
    if (c.before != kMissing) dir.Write("NODE4.RA", c.before);
    AppendNodeBlock(files, "NODE4.RA", B);
    EXPECT_EQ(dir.Read("NODE4.RA"), c.after) << c.what;
  }
}

TEST(AppendNodeBlock, AFileThatCannotBeWrittenIsARunTimeFailure) {
  testing::TempDir dir;
  DosFileSystem files(dir.path());
  EXPECT_THROW(AppendNodeBlock(files, "no-such-dir/sub/NODE4.RA", "x"), RuntimeFailure);
}

// The block goes into the file in one write, so that other lines' blocks never come
// between its bytes: an interrupted write is made again, and a full disk or a write cut
// short is a run-time failure that says why, with nothing of the block left behind
// half-written by a second try.
TEST(AppendNodeBlock, InterruptedShortAndFullDiskWrites) {
  const std::string block = NodeMessageBlock("Door Dan", 2, "Hi John");
  struct {
    const char* what;
    int interrupts;
    size_t cut;
    bool full;
    const char* reason;  // "" when the block is written
  } cases[] = {
      {"interrupted", 2, 0, false, ""},
      {"cut short", 0, 10, false, "only 10 of"},
      {"disk full", 0, 0, true, "No space left on device"},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    testing::FailingFileCalls calls;
    DosFileSystem files(dir.path(), {}, &calls);
    calls.InterruptNext(c.interrupts);
    calls.CutTransfersTo(c.cut);
    if (c.full) calls.DiskFullAtWrite(1);
    if (std::string_view(c.reason).empty()) {
      AppendNodeBlock(files, "NODE4.RA", block);
      EXPECT_EQ(dir.Read("NODE4.RA"), block) << c.what;
      EXPECT_EQ(calls.interrupted(), c.interrupts) << c.what;
      continue;
    }
    try {
      AppendNodeBlock(files, "NODE4.RA", block);
      ADD_FAILURE() << c.what << " went unnoticed";
    } catch (const RuntimeFailure& failure) {
      const std::string message = failure.what();
      EXPECT_NE(message.find(dir.Path("NODE4.RA")), std::string::npos) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
  }
}

TEST(ClaimNodeFile, TakesTheFileAwayFromItsSharedName) {
  testing::TempDir dir;
  DosFileSystem files(dir.path());
  EXPECT_EQ(ClaimNodeFile(files, "NODE2.RA", "NODE2.RA.mine"), NodeClaim::kNothing);
  dir.Write("node2.ra", "abc");  // names match without regard to case
  EXPECT_EQ(ClaimNodeFile(files, "NODE2.RA", "NODE2.RA.mine"), NodeClaim::kClaimed);
  EXPECT_FALSE(dir.Exists("node2.ra"));
  EXPECT_EQ(dir.Read("NODE2.RA.mine"), "abc");
  // A file that cannot be renamed (a directory has its claimed name) stays where it is.
  dir.Write("NODE3.RA", "def");
  dir.MakeDir("NODE3.RA.mine");
  EXPECT_EQ(ClaimNodeFile(files, "NODE3.RA", "NODE3.RA.mine"), NodeClaim::kNotRenamed);
  EXPECT_EQ(dir.Read("NODE3.RA"), "def");
}

// ---------------------------------------------------------------- sending

// Who is on line: record 2 says line 3, record 3 is empty, line 4 does not wish to be
// disturbed, line 5's status has no text, line 6 put codes into the record.
const std::vector<UserOnValues> kOnLine = {
    {"Sam Sysop", 1, 0, "Here", 3, 0},
    {"Mary Jones", 3, 2400, "Oslo", 2, 0},
    {"", 0, 0, "", 0, 0},
    {"JOHN SMITH", 4, 9600, "Rome", 0, 8},
    {"Ann Able", 5, 14400, "A very long city name indeed", 9, 0},
    {"Eve\x0bX`a1:", 6, 2400, "\x0c\x01", 0, 0},
};

// The row of the caller's screen that holds text, or "" when none does.
std::string RowWith(const ChatDoor& r, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (r.screen.Row(row).find(text) != std::string::npos) return r.screen.Row(row);
  }
  return {};
}

// A list row: each piece at its 1-based column.
std::string ListRow(std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string row(80, ' ');
  for (const auto& [column, text] : pieces) row.replace(column - 1, text.size(), text);
  return row;
}

TEST(SendNodeMessage, TheListShowsWhoIsOnWhichLine) {
  for (const bool hide_sysop : {false, true}) {
    ChatDoorOptions options;
    options.hide_sysop = hide_sysop;
    ChatDoor r(options);
    fixture::WriteUserOn(r.dir.path(), kOnLine);
    r.Start();
    r.door->messages.SendNodeMessage(255);
    const std::string sent = r.Sent();
    const std::string title = "Callers On-Line to The Demo Board";
    const std::string title_row = RowWith(r, title);
    EXPECT_EQ(title_row.find(title), 40 - title.size() / 2 - 1);
    // The title's underline: as many 196 as the title has characters.
    const size_t rule = sent.find('\xc4');
    EXPECT_EQ(sent.find_first_not_of('\xc4', rule) - rule, title.size());
    EXPECT_EQ(
        RowWith(r, "Name  "),
        ListRow({{1, "Name"}, {30, "Line"}, {37, "BaudRate"}, {48, "Status"}, {59, "Location"}}));
    EXPECT_EQ(
        RowWith(r, "JOHN SMITH"),
        ListRow({{1, "JOHN SMITH"}, {30, " 4"}, {37, "9600"}, {48, "Browsing"}, {59, "Rome"}}));
    EXPECT_EQ(RowWith(r, "Ann Able"), ListRow({{1, "Ann Able"},
                                               {30, " 5"},
                                               {37, "14400"},
                                               {48, "Unknown"},
                                               {59, "A very long city name"}}));
    EXPECT_EQ(RowWith(r, "Mary"), "") << "a record whose line is not its place";
    EXPECT_EQ(RowWith(r, "Eve"),
              ListRow({{1, "Eve?X`a1:"}, {30, " 6"}, {37, "2400"}, {48, "Browsing"}, {59, "??"}}))
        << "codes in another caller's record are shown, not carried out";
    EXPECT_TRUE(r.link().Carrier());
    EXPECT_EQ(RowWith(r, "Sam Sysop").empty(), hide_sysop);
    if (!hide_sysop) {
      EXPECT_EQ(RowWith(r, "Sam Sysop"),
                ListRow({{1, "Sam Sysop"}, {30, " 1"}, {37, " 0"}, {48, "Door"}, {59, "Here"}}));
    }
  }
}

TEST(SendNodeMessage, ATitleOfEightyCharactersStartsInTheFirstColumn) {
  ChatDoor r;
  fixture::WriteRal(r.dir.path(), {{168, std::string(90, 'T')}});
  r.Start();
  r.door->messages.SendNodeMessage(255);
  r.Sent();
  EXPECT_EQ(RowWith(r, "TTT"), std::string(80, 'T'));
}

TEST(SendNodeMessage, TheTargetTheQuestionAndTheEditorDecideWhatIsWritten) {
  constexpr const char* kNone = nullptr;
  struct {
    const char* what;
    bool hide_sysop;
    uint8_t line;
    std::string keys;
    const char* file;         // NODEn.RA written, or kNone for no file at all
    std::string content;      // its text line (line 4 of the block)
    std::string screen_says;  // a phrase on the caller's screen
  } cases[] = {
      {"to a record whose line is not its place", false, 0, "3\rHello Mary\r", "NODE3.RA",
       "\"Hello Mary\"", "Message sent"},
      {"a leading 0 and a third digit are ignored", false, 0, "0123\r\r", kNone, "",
       "Choose a user (enter the line number): 12 "},
      {"backspace takes the last digit back", false, 0, "0123\b\rhi\r", "NODE1.RA", "\"hi\"",
       "Message to Sam Sysop"},
      {"an extended key at the question is no digit", false, 0,
       std::string("\0"
                   "25\rx\r",
                   6),
       "NODE5.RA", "\"x\"", "Message sent"},
      {"nobody on that line", false, 0, "9\r\r", kNone, "",
       "Sorry, there isn't anyone on that line"},
      {"the hidden sysop is nobody", true, 0, "1\r\r", kNone, "",
       "Sorry, there isn't anyone on that line"},
      {"do not disturb", false, 4, "\r", kNone, "", "JOHN doesn't wish to be disturbed."},
      {"escape aborts", false, 5, "Hello\x1b", kNone, "", "Aborted."},
      {"an empty message aborts", false, 5, "\r", kNone, "", "Aborted."},
      {"a line given skips the list and the question", false, 5, "Hi Ann\r", "NODE5.RA",
       "\"Hi Ann\"", "Processing...Message sent"},
      {"control bytes and back-ticks never reach the file", false, 5,
       "\x0b"
       "X`a14:\x0c"
       "\x06"
       "A" +
           std::string(100, 'z') + "\r",
       "NODE5.RA", "\"Xa14:A" + std::string(72, 'z') + "\"", "Message sent"},
  };
  for (const auto& c : cases) {
    ChatDoorOptions options;
    options.hide_sysop = c.hide_sysop;
    ChatDoor r(options);
    fixture::WriteUserOn(r.dir.path(), kOnLine);
    r.Start();
    r.link().Type(c.keys);
    r.door->messages.SendNodeMessage(c.line);
    r.Sent();
    EXPECT_NE(r.screen.Text().find(c.screen_says), std::string::npos) << c.what << "\n"
                                                                      << r.screen.Text();
    EXPECT_FALSE(r.door->keys.KeyWaiting()) << c.what << ": every key typed was read";
    for (const char* name : {"NODE1.RA", "NODE3.RA", "NODE4.RA", "NODE5.RA", "NODE12.RA"}) {
      if (c.file != kNone && std::string(name) == c.file) {
        EXPECT_EQ(r.dir.Read(name),
                  NodeMessageBlock("John Caller", 1, c.content.substr(1, c.content.size() - 2)))
            << c.what;
      } else {
        EXPECT_FALSE(r.dir.Exists(name)) << c.what << ": " << name;
      }
    }
  }
}

// Users who asked the BBS to hide them (attribute bit 0), and the BBS's own text for what a
// user does (status 255).
const std::vector<UserOnValues> kHiddenAndOwnTexts = {
    {"Hal Hidden", 1, 2400, "Hamar", 0, 1},
    {"Dina Hidden", 2, 2400, "Dover", 0, 1 | 8},  // hidden and not to be disturbed
    {"Vera Voter", 3, 2400, "Vaasa", 255, 64, "Voting now"},
    {"Una Unknown", 4, 2400, "Umea", 255, 0, ""},
    {"Tim Ticks", 5, 2400, "Turku", 255, 0, "`a12:Poll"},
    {"Olga Other", 6, 2400, "Oslo", 2, 0, "Not this"},  // the text counts with 255 only
};

TEST(SendNodeMessage, HiddenUsersAreNotListedAndStatus255ShowsTheBbssText) {
  ChatDoor r;
  fixture::WriteUserOn(r.dir.path(), kHiddenAndOwnTexts);
  r.Start();
  r.door->messages.SendNodeMessage(255);
  r.Sent();
  EXPECT_EQ(r.screen.Text().find("Hidden"), std::string::npos) << r.screen.Text();
  EXPECT_EQ(r.screen.Text().find("Hamar"), std::string::npos) << r.screen.Text();
  struct {
    const char* name;
    const char* line;
    const char* status;
    const char* city;
  } rows[] = {
      {"Vera Voter", " 3", "Voting now", "Vaasa"},
      {"Una Unknown", " 4", "Unknown", "Umea"},
      {"Tim Ticks", " 5", "`a12:Poll", "Turku"},  // shown, not carried out
      {"Olga Other", " 6", "Messages", "Oslo"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(
        RowWith(r, row.name),
        ListRow({{1, row.name}, {30, row.line}, {37, "2400"}, {48, row.status}, {59, row.city}}));
  }
}

TEST(SendNodeMessage, AHiddenTargetIsAnsweredAsAnEmptyLine) {
  struct {
    const char* what;
    uint8_t line;
    std::string keys;
    const char* file;  // NODEn.RA written, or nullptr
  } cases[] = {
      {"hidden", 1, "\rHello\r", nullptr},
      {"hidden and not to be disturbed", 2, "\rHello\r", nullptr},
      {"status 255 is written to", 3, "Hello\r", "NODE3.RA"},
  };
  // What the caller sees when he writes to line 9, where nobody is.
  ChatDoor empty;
  fixture::WriteUserOn(empty.dir.path(), kHiddenAndOwnTexts);
  empty.Start();
  empty.link().Type("\rHello\r");
  empty.door->messages.SendNodeMessage(9);
  const std::string nobody = empty.Sent();
  ASSERT_NE(nobody.find("Sorry, there isn't anyone on that line"), std::string::npos) << nobody;

  for (const auto& c : cases) {
    ChatDoor r;
    fixture::WriteUserOn(r.dir.path(), kHiddenAndOwnTexts);
    r.Start();
    r.link().Type(c.keys);
    r.door->messages.SendNodeMessage(c.line);
    const std::string sent = r.Sent();
    if (c.file == nullptr) {
      EXPECT_EQ(sent, nobody) << c.what;
      EXPECT_EQ(r.door->keys.ReadKey(), 'H') << c.what << ": no editor ran";
    } else {
      EXPECT_EQ(r.dir.Read(c.file), NodeMessageBlock("John Caller", 1, "Hello")) << c.what;
    }
    for (const char* name : {"NODE1.RA", "NODE2.RA"}) EXPECT_FALSE(r.dir.Exists(name)) << c.what;
  }
}

TEST(SendNodeMessage, EnterAloneAtTheQuestionEndsAtOnce) {
  ChatDoor r;
  fixture::WriteUserOn(r.dir.path(), kOnLine);
  r.Start();
  r.link().Type("\rleft over");
  r.door->messages.SendNodeMessage(0);
  EXPECT_EQ(r.door->keys.ReadKey(), 'l') << "no pause read the keys after Enter";
}

TEST(SendNodeMessage, WithoutUserOnTheListHasItsHeadingsAndASendSaysNothing) {
  ChatDoor r;
  r.Start();
  r.door->messages.SendNodeMessage(255);
  r.Sent();
  EXPECT_NE(RowWith(r, "Name  "), "");
  r.link().Type("hello\r");
  r.door->messages.SendNodeMessage(5);
  EXPECT_EQ(r.door->keys.ReadKey(), 'h') << "no editor ran";
  EXPECT_FALSE(r.dir.Exists("NODE5.RA"));
}

TEST(SendNodeMessage, TwoMessagesToTheNodeFileDirectory) {
  ChatDoorOptions options;
  options.node_dir = "nodes";
  ChatDoor r(options);
  fixture::WriteUserOn(r.dir.path(), kOnLine);
  r.Start();
  r.link().Type("one\r");
  r.door->messages.SendNodeMessage(5);
  r.link().Type("two\r");
  r.door->messages.SendNodeMessage(5);
  EXPECT_EQ(r.dir.Read("nodes/NODE5.RA"),
            NodeMessageBlock("John Caller", 1, "one") + NodeMessageBlock("John Caller", 1, "two"));
}

// ---------------------------------------------------------------- showing

TEST(ShowNodeMessages, ShowsEachMessageWaitsForEnterDeletesAndClears) {
  ChatDoor r;
  fixture::WriteUserOn(r.dir.path(), kOnLine);
  r.Start();
  // A message to one's own line is shown at the next clear.
  r.link().Type("to myself\r");
  r.door->messages.SendNodeMessage(1);
  AppendNodeBlock(r.door->files(), r.door->messages.NodeFileName(1),
                  NodeMessageBlock("Ann Able", 5, "second"));
  r.Sent();
  r.link().Type("\r\r");
  r.door->ClearScreen();
  const std::string sent = r.Sent();
  const size_t first = sent.find("\"to myself\"\r\n\r\nPress (Enter) to continue:");
  const size_t second = sent.find("\"second\"");
  const size_t clear = sent.rfind("\x1b[2J");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_LT(second, clear) << "the screen is cleared after the last message";
  EXPECT_FALSE(r.door->keys.KeyWaiting()) << "each message waited for its Enter";
  EXPECT_FALSE(r.dir.Exists("NODE1.RA"));
  EXPECT_FALSE(r.dir.Exists("NODE1.RA.YOXI"));
}

std::string Repeated(std::string_view text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

TEST(ShowNodeMessages, BadFilesShowDefinedText) {
  struct {
    const char* what;
    std::string file;
    std::vector<std::string> shown;      // pieces sent, in this order
    std::vector<std::string> not_shown;  // pieces never sent
  } cases[] = {
      {"a line over 255 characters is cut",
       std::string(300, 'x') + "\r\nnext\r\n",
       {std::string(255, 'x') + "\r\nnext\r\n"},
       {std::string(256, 'x')}},
      {"a missing final line end", "first\r\nlast", {"first\r\nlast\r\n"}, {}},
      {"an end mark in the middle hides nothing",
       "one\r\n\x1atwo\r\n",
       {"one\r\n", "two\r\n"},
       {"\x1a"}},
      {"bare line feeds and carriage returns end lines", "a\nb\rc\r\n", {"a\r\nb\r\nc\r\n"}, {}},
      {"a clear inside a message does not come back here",
       "a\x0c"
       "b\r\n",
       {"a", "b\r\n", "\x1b[2J"},
       {}},
      {"Enter waits show nothing", "x\x01y\r\n", {"xy\r\n"}, {"\x01"}},
      // A file longer than the door reads at once (4 KB): lines and line ends cut between
      // two reads.
      {"a CR LF cut between two reads is one line end",
       Repeated("abcdefgh\r\n", 409) + "xxxxx\r\nafter\r\n",
       {"xxxxx\r\nafter\r\n"},
       {"xxxxx\r\n\r\n"}},
      {"a line cut between two reads",
       Repeated("abcdefgh\r\n", 409) + "0123456789\r\n",
       {"0123456789\r\n"},
       {}},
      {"a line over 255 characters cut between two reads",
       Repeated("abcdefgh\r\n", 400) + std::string(300, 'z') + "\r\nend\r\n",
       {std::string(255, 'z') + "\r\nend\r\n"},
       {std::string(256, 'z')}},
  };
  for (const auto& c : cases) {
    ChatDoor r;
    r.Start();
    r.dir.Write("NODE1.RA", c.file);
    r.link().Type("\r\r\r");
    r.door->messages.ShowNodeMessages();
    const std::string sent = r.Sent();
    size_t at = 0;
    for (const auto& piece : c.shown) {
      at = sent.find(piece, at);
      EXPECT_NE(at, std::string::npos) << c.what << ": " << piece;
      if (at == std::string::npos) break;
      at += piece.size();
    }
    for (const auto& piece : c.not_shown) EXPECT_EQ(sent.find(piece), std::string::npos) << c.what;
    EXPECT_FALSE(r.dir.Exists("NODE1.RA")) << c.what;
  }
}

// A centring code in a message centres nothing, at the start of a line or a piece's
// worth of text into it: the text stands where the caller's cursor was.
TEST(ShowNodeMessages, ACentringCodeInAMessageCentresNothing) {
  ChatDoor r;
  r.Start();
  r.dir.Write("NODE1.RA", "`c:Title\r\n" + std::string(128, 'x') + "`c:Tail\r\n");
  r.door->messages.ShowNodeMessages();
  const std::string sent = r.Sent();
  chat_testing::CallerScreen caller;
  caller.Feed(sent.substr(0, sent.rfind("\x1b[2J")));
  EXPECT_EQ(caller.Row(1), "Title" + std::string(75, ' '));
  EXPECT_EQ(caller.Row(2), std::string(80, 'x'));
  EXPECT_EQ(caller.Row(3), std::string(48, 'x') + "Tail" + std::string(28, ' '));
}

TEST(ShowNodeMessages, NothingOnASingleLineSystemOrWithoutAFile) {
  ChatDoorOptions options;
  options.multi_line = false;
  ChatDoor r(options);
  r.Start();
  r.dir.Write("NODE1.RA", kBlock);
  r.door->messages.ShowNodeMessages();
  EXPECT_EQ(r.Sent(), "");
  EXPECT_EQ(r.dir.Read("NODE1.RA"), kBlock);

  ChatDoor multi;
  multi.Start();
  multi.door->messages.ShowNodeMessages();
  EXPECT_EQ(multi.Sent(), "");
}

TEST(ShowNodeMessages, AShowCutShortGivesTheMessagesBackAndALeftOverIsShownFirst) {
  {  // The caller hangs up while a message waits for Enter.
    ChatDoor r;
    r.Start();
    r.dir.Write("NODE1.RA", kBlock + kBlock);
    r.link().DropCarrier();
    EXPECT_THROW(r.door->messages.ShowNodeMessages(), DoorExit);
    EXPECT_EQ(r.dir.Read("NODE1.RA"), kBlock + kBlock);
    EXPECT_FALSE(r.dir.Exists("NODE1.RA.YOXI"));
  }
  {  // A show that could not give its messages back left them under the door's name.
    ChatDoor r;
    r.Start();
    r.dir.Write("NODE1.RA.YOXI", "older\r\n");
    r.dir.Write("NODE1.RA", "newer\r\n");
    r.door->messages.ShowNodeMessages();
    const std::string sent = r.Sent();
    EXPECT_LT(sent.find("older"), sent.find("newer"));
    EXPECT_FALSE(r.dir.Exists("NODE1.RA.YOXI"));
    EXPECT_FALSE(r.dir.Exists("NODE1.RA"));
  }
}

// Any bytes at all in a NODEn.RA: the show either ends and deletes the file, or the file
// hangs the caller up (Ctrl-K X is a display code) and every byte goes back to NODEn.RA.
TEST(ShowNodeMessages, AnyBytesGiveADefinedEnd) {
  std::mt19937 random(1995);
  constexpr char kBytes[] =
      "\x00\x01\x06\x07\x0a\x0b\x0c\x0d\x16\x17\x19\x1a\x1b[]`:,-+0123456789AaBbCcDdGgXxYyZz "
      "~\x7f\xb0\xc4\xff";
  const std::string alphabet(kBytes, sizeof kBytes - 1);
  for (int round = 0; round < 40; ++round) {
    std::string file(random() % 1200, '\0');
    for (char& c : file) c = alphabet[random() % alphabet.size()];
    ChatDoor r;
    r.Start();
    r.console.answer_enter = true;
    r.dir.Write("NODE1.RA", file);
    bool ended_door = false;
    try {
      r.door->messages.ShowNodeMessages();
    } catch (const DoorExit&) {
      ended_door = true;
    }
    EXPECT_FALSE(r.dir.Exists("NODE1.RA.YOXI")) << round;
    if (ended_door) {
      EXPECT_EQ(r.dir.Read("NODE1.RA"), file) << round;
    } else {
      EXPECT_FALSE(r.dir.Exists("NODE1.RA")) << round;
    }
  }
}

}  // namespace
}  // namespace yoxi
