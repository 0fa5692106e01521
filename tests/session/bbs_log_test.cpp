// Log lines in the BBS's log and this line's activity file.
#include "door/session/bbs_log.h"

#include <gtest/gtest.h>

#include "tests/session/door_fixture.h"

namespace yoxi {
namespace {

using testing::DoorFixture;

TEST(WriteLogLine, LongAndShortFormsWithTheLineInTheName) {
  struct Case {
    const char* what;
    bool short_form;
    uint8_t line;
    std::string log_name;  // as CONFIG.RA holds it, under the test directory
    std::string file;      // the file the line lands in
    std::string expected;
  } cases[] = {
      {"long form, line 2", false, 2, "line*n.log", "LINE2.LOG",
       "> 05-Mar 14:07:33 RA02 Carrier lost.\r\n"},
      {"short form", true, 2, "line*n.log", "LINE2.LOG", "> 14:07:33  Carrier lost.\r\n"},
      {"line 7", false, 7, "bbs.log", "BBS.LOG", "> 05-Mar 14:07:33 RA07 Carrier lost.\r\n"},
      {"line 123", false, 123, "L*N*N.LOG", "L123*N.LOG",
       "> 05-Mar 14:07:33 RA123 Carrier lost.\r\n"},
  };
  for (const Case& c : cases) {
    DoorFixture f;
    f.session().Config.Set(config::LogFileName, c.log_name);
    f.session().Config.Set(config::ShortLogLine, c.short_form);
    f.session().LineNumber = c.line;
    f->log.WriteLogLine("Carrier lost.");
    EXPECT_EQ(f.dir.Read(c.file), c.expected) << c.what;
    // Finding the first line followed directly by "> " proves that the second call neither
    // overwrote the file nor put anything between the two lines.
    f->log.WriteLogLine("Again.");  // appended
    EXPECT_NE(f.dir.Read(c.file).find(c.expected + "> "), std::string::npos) << c.what;
  }
}

// Logging must not stop the door: the test passes as long as neither the missing directories nor
// the empty name makes WriteLogLine throw.
TEST(WriteLogLine, AnUnwritableLogIsIgnored) {
  DoorFixture f;
  f.session().Config.Set(config::LogFileName, std::string_view("NO\\SUCH\\DIR\\X.LOG"));
  f->log.WriteLogLine("lost");
  f.session().Config.Set(config::LogFileName, std::string_view(""));
  f->log.WriteLogLine("lost");
  SUCCEED();
}

TEST(ActivityFiles, WrittenReadAndDeletedInTheNodeDirectory) {
  struct Case {
    const char* what;
    bool multi_line;
    std::string node_dir;  // under the test directory; empty = the system directory
    std::string file;
  } cases[] = {
      {"node-file directory", true, "nodes", "nodes/UserDoes.12"},
      {"system directory", true, "", "sys/UserDoes.12"},
  };
  for (const Case& c : cases) {
    DoorFixture f;
    f.dir.MakeDir("sys");
    f.dir.MakeDir("nodes");
    // SystemPath is kept with its closing backslash, because file names are put straight behind
    // it.
    f.session().SystemPath = f.dir.Path("sys") + "\\";
    if (!c.node_dir.empty())
      f.session().Config.Set(config::NodeFileDirectory, f.dir.Path(c.node_dir));
    f.session().Config.Set(config::MultiLine, c.multi_line);
    f.session().LineNumber = 12;
    f->log.WriteActivity(std::string(100, 'a'));
    EXPECT_EQ(f.dir.Read(c.file), std::string(70, 'a') + "\r\n") << c.what;
    EXPECT_EQ(f->log.ReadActivity(12), std::string(70, 'a')) << c.what;
    EXPECT_EQ(f->log.ReadActivity(3), "") << c.what;
    f->log.DeleteActivity();
    EXPECT_FALSE(f.dir.Exists(c.file)) << c.what;
  }
}

// Three blanks must count as no directory at all. The activity file and NodeFileName have to agree
// on this, or the two kinds of file would land in different places.
TEST(ActivityFiles, ABlankNodeDirectoryIsTheSystemDirectoryLikeForTheNodeFiles) {
  DoorFixture f;
  f.dir.MakeDir("sys");
  f.session().SystemPath = f.dir.Path("sys") + "\\";
  f.session().Config.Set(config::NodeFileDirectory, std::string_view("   "));
  f.session().Config.Set(config::MultiLine, true);
  f.session().LineNumber = 12;
  f->log.WriteActivity("Using a door");
  EXPECT_EQ(f.dir.Read("sys/UserDoes.12"), "Using a door\r\n");
  EXPECT_EQ(f->messages.NodeFileName(12), f.session().SystemPath + "NODE12.RA");
}

// MultiLine is left unset here. The left-over file has its name in upper case while the door
// writes UserDoes, so deleting must find it whatever the case.
TEST(ActivityFiles, ASingleLineSystemWritesAndReadsNoneButStillDeletes) {
  DoorFixture f;
  f.session().LineNumber = 1;
  f->log.WriteActivity("Using a door");
  EXPECT_FALSE(f.dir.Exists("UserDoes.1"));
  f.dir.Write("USERDOES.1", "left over\r\n");
  EXPECT_EQ(f->log.ReadActivity(1), "");
  f->log.DeleteActivity();
  EXPECT_FALSE(f.dir.Exists("USERDOES.1"));
}

// The leftmost character is bit 0, the reverse of how a binary number is written: 5 has bits 0 and
// 2 set and gives X-X-----, 128 has just bit 7 and gives -------X.
TEST(FlagText, OneCharacterPerBitFromBitZero) {
  struct {
    uint8_t flags;
    std::string expected;
  } cases[] = {
      {5, "X-X-----"}, {0, "--------"}, {255, "XXXXXXXX"}, {128, "-------X"}, {1, "X-------"}};
  // The cast makes a failure print the number; a uint8_t would be streamed as a character.
  for (const auto& c : cases) EXPECT_EQ(FlagText(c.flags), c.expected) << int(c.flags);
}

}  // namespace
}  // namespace yoxi
