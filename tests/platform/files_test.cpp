// DOS names on the host: resolution on a listing, then real files in a temporary
// directory (case, creation, sharing locks against another process, whole appends).
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <set>

#include "platform/failure.h"
#include "tests/support/failing_file_calls.h"
#include "tests/support/temp_dir.h"

namespace yoxi {
namespace {

using testing::TempDir;

// A host tree given as the set of its paths; directories are the paths that are
// prefixes of others.
struct Tree {
  std::set<std::string> paths;
  bool Exists(const std::string& p) const {
    if (p == "/") return true;
    for (const auto& q : paths) {
      if (q == p || q.rfind(p + "/", 0) == 0) return true;
    }
    return false;
  }
  // The name in dir that is name but for case: of several, the first in byte order.
  std::optional<std::string> Find(const std::string& dir, std::string_view name) const {
    if (!Exists(dir)) return std::nullopt;
    const std::string prefix = dir == "/" ? "/" : dir + "/";
    std::set<std::string> names;
    for (const auto& q : paths) {
      if (q.rfind(prefix, 0) != 0) continue;
      const std::string rest = q.substr(prefix.size());
      names.insert(rest.substr(0, rest.find('/')));
    }
    for (const std::string& n : names) {
      if (SameButForCase(n, name)) return n;
    }
    return std::nullopt;
  }
};

TEST(ResolveDosName, FollowsDrivesCaseAndCurrentDirectory) {
  const Tree tree{{"/srv/bbs/config.ra", "/srv/bbs/Node3.RA", "/srv/bbs/msgbase/inb1.his",
                   "/srv/bbs/work/lastcall.bbs", "/other/File.TXT", "/top.txt", "/srv/bbs/twin.TXT",
                   "/srv/bbs/Twin.txt", "/srv/bbs/TWIN.txt"}};
  const std::map<char, std::string> drives = {{'C', "/srv/bbs"}, {'D', "/other/"}, {'M', "/gone"}};
  struct {
    const char* name;
    const char* current;
    const char* path;
    bool found;
  } cases[] = {
      {"C:\\CONFIG.RA", "/srv/bbs/work", "/srv/bbs/config.ra", true},
      {"c:\\msgbase\\INB1.HIS", "/", "/srv/bbs/msgbase/inb1.his", true},
      {"C:CONFIG.RA", "/", "/srv/bbs/config.ra", true},
      {"NODE3.RA", "/srv/bbs", "/srv/bbs/Node3.RA", true},
      {"node3.ra", "/srv/bbs", "/srv/bbs/Node3.RA", true},
      // Names that differ only in case: the one the search of the directory gives.
      {"twin.txt", "/srv/bbs", "/srv/bbs/TWIN.txt", true},
      {"WORK\\LASTCALL.BBS", "/srv/bbs", "/srv/bbs/work/lastcall.bbs", true},
      {"..\\CONFIG.RA", "/srv/bbs/work", "/srv/bbs/config.ra", true},
      // A leading backslash is the root of the drive the current directory is on.
      {"\\MSGBASE\\INB1.HIS", "/srv/bbs/work", "/srv/bbs/msgbase/inb1.his", true},
      {"\\TOP.TXT", "/elsewhere", "/top.txt", true},
      {"D:\\FILE.TXT", "/", "/other/File.TXT", true},
      // Linux paths, matched without regard to case as well.
      {"/srv/bbs/CONFIG.RA", "/", "/srv/bbs/config.ra", true},
      {"/SRV/BBS/config.ra", "/", "/srv/bbs/config.ra", true},
      {"/srv/bbs/msgbase/inb1.his", "/", "/srv/bbs/msgbase/inb1.his", true},
      {"C:\\MSGBASE/inb1.his", "/", "/srv/bbs/msgbase/inb1.his", true},
      {"/srv//bbs/./Node3.ra", "/", "/srv/bbs/Node3.RA", true},
      // Not found: where it would be created, spelt as given.
      {"C:\\EXITINFO.BBS", "/", "/srv/bbs/EXITINFO.BBS", false},
      {"C:\\MsgBase\\NEW.TXT", "/", "/srv/bbs/msgbase/NEW.TXT", false},
      {"C:\\NODIR\\X.TXT", "/", "/srv/bbs/NODIR/X.TXT", false},
      // Names of "." and "..": the directory reached, when it is there.
      {"C:.", "/", "/srv/bbs", true},
      {"C:\\WORK\\..", "/", "/srv/bbs", true},
      {"M:.", "/", "/gone", false},
      {"M:\\", "/", "/gone", false},
      {"..", "/gone/sub", "/gone", false},
      // An unmapped drive names no file.
      {"E:\\CONFIG.RA", "/srv/bbs", "", false},
      {"", "/srv/bbs", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ResolvedName r = ResolveDosName(
        c.name, c.current, drives, [&](const std::string& p) { return tree.Exists(p); },
        [&](const std::string& d, std::string_view n) { return tree.Find(d, n); });
    EXPECT_EQ(r.host_path, c.path);
    EXPECT_EQ(r.found, c.found);
  }
}

class DosFiles : public ::testing::Test {
 protected:
  TempDir dir;
  DosFileSystem files{dir.path(), {{'C', dir.path()}}};
};

TEST_F(DosFiles, FindsAnyCaseAndCreatesAsSpelt) {
  dir.Write("Config.Ra", "abc");
  auto f = files.Open("C:\\CONFIG.RA", OpenMode::kRead, Share::kDenyNone);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->HostPath(), dir.Path("Config.Ra"));
  EXPECT_EQ(f->ReadAll(), "abc");

  EXPECT_EQ(files.Open("MISSING.BBS", OpenMode::kRead, Share::kDenyNone), nullptr);
  auto created = files.Open("EXITINFO.BBS", OpenMode::kCreate, Share::kDenyAll);
  ASSERT_NE(created, nullptr);
  created->Write("xyz");
  created.reset();
  EXPECT_EQ(dir.Read("EXITINFO.BBS"), "xyz");

  // Creating over an existing file of another spelling cuts that file, not a twin.
  auto again = files.Open("config.ra", OpenMode::kCreate, Share::kDenyNone);
  ASSERT_NE(again, nullptr);
  again.reset();
  EXPECT_EQ(dir.Read("Config.Ra"), "");
  EXPECT_FALSE(dir.Exists("config.ra"));
}

// Of names that differ only in case the first in byte order is taken, whichever the
// directory lists first; the exact spelling, when it is there, before all of them.
TEST(DosFileNames, TakeTheFirstInByteOrderOfNamesThatDifferOnlyInCase) {
  const std::vector<std::string> twins = {"twin.TXT", "Twin.txt", "TWIN.txt", "tWin.txt"};
  for (size_t first = 0; first < twins.size(); ++first) {
    TempDir dir;
    for (size_t i = 0; i < twins.size(); ++i) dir.Write(twins[(first + i) % twins.size()], "x");
    DosFileSystem files(dir.path());
    SCOPED_TRACE(twins[first]);
    EXPECT_EQ(files.Resolve("TWIN.TXT").host_path, dir.Path("TWIN.txt"));
    EXPECT_EQ(files.Resolve("tWin.txt").host_path, dir.Path("tWin.txt"));
    EXPECT_FALSE(files.Resolve("TWINS.TXT").found);
  }
}

TEST_F(DosFiles, DirectoryIsNotAFile) {
  dir.MakeDir("msgbase");
  EXPECT_EQ(files.Open("MSGBASE", OpenMode::kRead, Share::kDenyNone), nullptr);
  EXPECT_EQ(files.Open("MSGBASE", OpenMode::kCreate, Share::kDenyNone), nullptr);
}

TEST_F(DosFiles, ReadWriteSeekTruncate) {
  dir.Write("USERS.BBS", "0123456789");
  auto f = files.Open("users.bbs", OpenMode::kReadWrite, Share::kDenyWrite);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Size(), 10u);
  f->Seek(4);
  char b[3];
  ASSERT_EQ(f->Read(b, 3), 3u);
  EXPECT_EQ(std::string(b, 3), "456");
  f->Write("AB");
  EXPECT_EQ(f->Position(), 9u);
  f->Seek(8);
  EXPECT_EQ(f->Read(b, 3), 2u);  // reading past the end is not an error
  f->Truncate(5);
  f.reset();
  EXPECT_EQ(dir.Read("USERS.BBS"), "01234");
}

// Reading at a place (the prompt file's way) gives the bytes there, fewer at the end,
// however the system hands them over.
TEST(DosFileReadAt, GivesTheBytesAtThePlaceThroughShortAndInterruptedReads) {
  struct {
    uint64_t position;
    size_t size;
    size_t cut;
    int interrupts;
    std::string expected;
  } cases[] = {
      {4, 3, 0, 0, "456"}, {0, 10, 3, 0, "0123456789"}, {7, 5, 2, 2, "789"},
      {9, 4, 1, 3, "9"},   {10, 2, 0, 0, ""},           {64, 2, 0, 1, ""},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("LANG.RAL", "0123456789");
    testing::FailingFileCalls calls;
    DosFileSystem files(dir.path(), {}, &calls);
    auto f = files.Open("lang.ral", OpenMode::kRead, Share::kDenyWrite);
    ASSERT_NE(f, nullptr);
    calls.CutTransfersTo(c.cut);
    calls.InterruptNext(c.interrupts);
    std::string got(c.size, '?');
    got.resize(f->ReadAt(c.position, got.data(), got.size()));
    EXPECT_EQ(got, c.expected) << c.position << " " << c.size;
    EXPECT_EQ(calls.interrupted(), c.interrupts) << c.position << " " << c.size;
  }
}

TEST_F(DosFiles, WriteFailureNamesTheFile) {
  dir.Write("READ.ONL", "x");
  auto f = files.Open("READ.ONL", OpenMode::kRead, Share::kDenyNone);
  ASSERT_NE(f, nullptr);
  try {
    f->Write("y");
    FAIL() << "a write to a file opened for reading succeeded";
  } catch (const RuntimeFailure& e) {
    EXPECT_EQ(e.code(), RuntimeFailure::kDiskWrite);
    EXPECT_NE(std::string(e.what()).find(dir.Path("READ.ONL")), std::string::npos);
  }
}

TEST_F(DosFiles, ReadLineEndsAndLimits) {
  struct {
    std::string content;
    size_t max;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\r\ntwo\r\n", 255, {"one", "two"}},
      {"one\ntwo", 255, {"one", "two"}},
      {"a\rb\r\n\r\nc", 255, {"a", "b", "", "c"}},
      {"abcdef\r\nxy\r\n", 3, {"abc", "xy"}},
      {"last\r\n\x1a"
       "garbage",
       255,
       {"last"}},
      {"", 255, {}},
      {std::string(600, 'q') + "\r\nz", 1000, {std::string(600, 'q'), "z"}},
      {std::string(600, 'q') + "\r\nz", 100, {std::string(100, 'q'), "z"}},
      {"ab\x1a"
       "cd",
       255,
       {"ab"}},
      // The LF of a CR LF cut at the read-ahead's edge.
      {std::string(511, 'w') + "\r\nn", 1000, {std::string(511, 'w'), "n"}},
  };
  for (const auto& c : cases) {
    dir.Write("TEXT.TXT", c.content);
    auto f = files.Open("TEXT.TXT", OpenMode::kRead, Share::kDenyNone);
    ASSERT_NE(f, nullptr);
    std::vector<std::string> got;
    while (auto line = f->ReadLine(c.max)) got.push_back(*line);
    EXPECT_EQ(got, c.lines) << c.content.substr(0, 20);
  }
}

// A child process holds a lock on the file until told to stop.
class LockHolder {
 public:
  LockHolder(const std::string& path, int operation) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(stop_), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(stop_[1]);
      const int fd = ::open(path.c_str(), O_RDONLY);
      const bool locked = fd >= 0 && ::flock(fd, operation) == 0;
      char c = locked ? '1' : '0';
      (void)!::write(ready[1], &c, 1);
      (void)!::read(stop_[0], &c, 1);
      ::_exit(0);
    }
    char c = 0;
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, '1');
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~LockHolder() {
    ::close(stop_[1]);
    ::close(stop_[0]);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }

 private:
  pid_t pid_ = -1;
  int stop_[2] = {-1, -1};
};

TEST_F(DosFiles, SharingModesAgainstAnotherProgram) {
  const std::string path = dir.Write("USERON.BBS", "data");
  struct {
    int held;
    Share share;
    bool opens;
  } cases[] = {
      {LOCK_SH, Share::kDenyWrite, true},
      {LOCK_SH, Share::kDenyAll, false},
      {LOCK_EX, Share::kDenyWrite, false},
      {LOCK_EX, Share::kDenyNone, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "held " << c.held << " share " << int(c.share));
    LockHolder holder(path, c.held);
    const auto start = std::chrono::steady_clock::now();
    auto f = files.Open("USERON.BBS", OpenMode::kRead, c.share);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(f != nullptr, c.opens);
    // A refused open has retried for about a second before giving up, and says so.
    if (!c.opens) {
      EXPECT_GE(waited, std::chrono::milliseconds(900));
      EXPECT_EQ(files.OpenFailure(), path + ": another program holds it locked (waited a second)");
    }
  }
}

// An open that fails keeps the system's reason for the messages that name the file.
TEST_F(DosFiles, AFailedOpenKeepsItsReason) {
  dir.MakeDir("NODE2.RA");
  const std::string unreadable = dir.Write("USERS.BBS", "x");
  ::chmod(unreadable.c_str(), 0);
  struct {
    const char* name;
    std::string reason;
  } cases[] = {
      {"LASTCALL.BBS", dir.Path("LASTCALL.BBS") + ": No such file or directory"},
      {"NODE2.RA", dir.Path("NODE2.RA") + ": Is a directory"},
      {"Q:\\RA\\CONFIG.RA", "its drive or directory does not exist"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(files.Open(c.name, OpenMode::kRead, Share::kDenyNone), nullptr) << c.name;
    EXPECT_EQ(files.OpenFailure(), c.reason) << c.name;
  }
  // (As root every file can be read: the permission case only says something otherwise.)
  if (::geteuid() != 0) {
    EXPECT_EQ(files.Open("USERS.BBS", OpenMode::kRead, Share::kDenyNone), nullptr);
    EXPECT_EQ(files.OpenFailure(), unreadable + ": Permission denied");
  }
}

TEST_F(DosFiles, RefusedCreateLeavesTheOtherProgramsFileWhole) {
  const std::string path = dir.Write("EXITINFO.BBS", "the caller's record");
  {
    LockHolder holder(path, LOCK_SH);
    EXPECT_EQ(files.Open("EXITINFO.BBS", OpenMode::kCreate, Share::kDenyAll), nullptr);
  }
  EXPECT_EQ(dir.Read("EXITINFO.BBS"), "the caller's record");
}

TEST_F(DosFiles, LockIsTakenWhenTheOtherProgramLetsGo) {
  const std::string path = dir.Write("NODE1.RA", "");
  pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    ::flock(fd, LOCK_EX);
    ::usleep(300 * 1000);
    ::_exit(0);
  }
  ::usleep(100 * 1000);
  auto f = files.Open("NODE1.RA", OpenMode::kReadWrite, Share::kDenyAll);
  EXPECT_NE(f, nullptr);
  int status = 0;
  ::waitpid(child, &status, 0);
}

TEST_F(DosFiles, AppendsOfSeveralProgramsInterleaveWhole) {
  constexpr int kWriters = 4;
  constexpr int kLines = 200;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      DosFileSystem mine(dir.path());
      const std::string line = std::string(100, static_cast<char>('a' + w)) + "\r\n";
      for (int i = 0; i < kLines; ++i) {
        if (!mine.AppendBytes("RA.LOG", line)) ::_exit(1);
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto f = files.Open("ra.log", OpenMode::kRead, Share::kDenyNone);
  ASSERT_NE(f, nullptr);
  int count = 0;
  while (auto line = f->ReadLine(1000)) {
    ++count;
    ASSERT_EQ(line->size(), 100u);
    EXPECT_EQ(line->find_first_not_of((*line)[0]), std::string::npos) << *line;
  }
  EXPECT_EQ(count, kWriters * kLines);
}

TEST_F(DosFiles, RemoveRenameAndUnmappedDrive) {
  dir.Write("Old.Txt", "1");
  EXPECT_TRUE(files.Rename("OLD.TXT", "NEW.TXT"));
  EXPECT_EQ(dir.Read("NEW.TXT"), "1");
  EXPECT_TRUE(files.Remove("new.txt"));
  EXPECT_FALSE(files.Exists("NEW.TXT"));
  EXPECT_FALSE(files.Remove("NEW.TXT"));
  EXPECT_FALSE(files.AppendBytes("Q:\\LOG.TXT", "x"));
  EXPECT_EQ(files.Open("Q:\\LOG.TXT", OpenMode::kCreate, Share::kDenyNone), nullptr);
}

}  // namespace
}  // namespace yoxi
