// The mailer's history streams on real history files in a temporary directory, with the
// date given by a fake clock.
#include "app/history_streams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"
#include "tools/bbs_fixture.h"

namespace zeb {
namespace {

using yoxi::fixture::HistoryValues;

// The date the fake clock shows, and so "today" in these tests. The day has to stay above 1,
// because Yesterday takes one off it and keeps the month.
constexpr uint16_t kMonth = 3;
constexpr uint16_t kDay = 14;

// A call of today unless a month and day are given. No year is among the values, so a record made
// here cannot tell this date from the same date in another year.
HistoryValues Call(const std::string& name, uint16_t hour, uint16_t minute, uint16_t month = kMonth,
                   uint16_t day = kDay) {
  return HistoryValues{month, day, hour, minute, name, "Somewhere", 60};
}
HistoryValues Yesterday(const std::string& name) { return Call(name, 23, 0, kMonth, kDay - 1); }

class HistoryStreamsTest : public ::testing::Test {
 protected:
  // host_ holds pointers to the fixture's own members, so a variable that a test sets in env_
  // later is seen by the streams it opens after that.
  HistoryStreamsTest() : files_(dir_.path()), clock_(yoxi::LocalTime{1996, kMonth, kDay, 4, 12}) {
    host_.files = &files_;
    host_.env = &env_;
    host_.clock = &clock_;
  }

  // The names a stream gives, from FindTodaysFirst to its end.
  static std::vector<std::string> Drain(HistoryStream& stream) {
    std::vector<std::string> names;
    // The limit of 100 names ends the loop should a stream never run dry: the test then fails on a
    // wrong list instead of hanging.
    while (stream.Pending && names.size() < 100) {
      names.push_back(stream.current.Get(yoxi::history::Name));
      AdvanceStream(stream);
    }
    return names;
  }

  // Stays ahead of files_: members are built in the order they are declared, and files_ is given
  // this directory's path. The directory is also destroyed after it.
  yoxi::testing::TempDir dir_;
  yoxi::DosFileSystem files_;
  yoxi::MapEnvironment env_;
  yoxi::FakeClock clock_;
  yoxi::Platform host_;
};

// Only the unbroken run of today's calls that reaches the last record counts: A of today followed
// by Y of yesterday gives an empty list. An unnamed call inside the run is treated by stream. From
// A, unnamed, B, C the first inbound stream gives all four and the second only B and C, while the
// second outbound stream keeps the unnamed one.
TEST_F(HistoryStreamsTest, StartsAtTheRunOfTodaysCallsAtTheEnd) {
  struct {
    const char* what;
    // Index into both the streams and kFiles, which must keep the same order: 0 to 2 inbound, 3 to
    // 5 outbound.
    size_t stream;
    std::vector<HistoryValues> records;  // after the header, dated as the first call
    std::vector<std::string> listed;
  } cases[] = {
      // clang-format off
      {"every call of today", 0, {Call("A", 1, 0), Call("B", 2, 0)}, {"A", "B"}},
      {"every call of today, outbound", 3, {Call("A", 1, 0), Call("B", 2, 0)}, {"A", "B"}},
      {"yesterday's calls before today's", 0,
       {Yesterday("Y1"), Yesterday("Y2"), Call("A", 1, 0), Call("B", 2, 0)}, {"A", "B"}},
      {"the last record from yesterday", 0, {Call("A", 1, 0), Yesterday("Y")}, {}},
      {"a year ago today counts as today", 3, {Yesterday("Y"), Call("A", 1, 0)}, {"A"}},
      {"no call after the header", 0, {}, {}},
      {"inbound 1 lists an unnamed call", 0,
       {Yesterday("Y"), Call("A", 1, 0), Call("", 2, 0), Call("B", 3, 0), Call("C", 4, 0)},
       {"A", "", "B", "C"}},
      {"inbound 2 stops at an unnamed call", 1,
       {Yesterday("Y"), Call("A", 1, 0), Call("", 2, 0), Call("B", 3, 0), Call("C", 4, 0)},
       {"B", "C"}},
      {"outbound 2 does not look at names", 4,
       {Call("A", 1, 0), Call("", 2, 0), Call("B", 3, 0)}, {"A", "", "B"}},
  };
  // clang-format on
  static const char* kFiles[] = {"INB1.HIS",  "INB2.HIS",  "INB3.HIS",
                                 "OUTB1.HIS", "OUTB2.HIS", "OUTB3.HIS"};
  // The numbered names are looked for under FD, so this one variable serves each of the cases.
  env_.Set("FD", dir_.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    yoxi::fixture::WriteHistory(dir_.path(), kFiles[c.stream], c.records);
    HistoryStreams streams = MakeHistoryStreams();
    OpenHistoryFiles(host_, streams);
    // An ASSERT leaves the whole test, not just this case: the search below needs an open file.
    ASSERT_TRUE(streams[c.stream].is_open());
    // OpenHistoryFiles has already put an inbound stream on today's first call, but not an
    // outbound one. Searching again must give the inbound stream the same list, so both kinds can
    // share this loop.
    FindTodaysFirst(host_, streams[c.stream]);
    EXPECT_EQ(Drain(streams[c.stream]), c.listed);
    // The cases share one directory, so each takes its file away and the next finds only its own.
    dir_.Remove(kFiles[c.stream]);
  }
}

// The first record of a history file is the file's header (when the front-end made or
// packed it): never a call, whatever its date.
TEST_F(HistoryStreamsTest, TheHeaderRecordIsNeverACall) {
  // A header dated today is the hard case, since by its date alone it would pass for the first
  // call of the run and show up as one entry too many.
  const HistoryValues made_today{kMonth, kDay, 0, 1};
  const HistoryValues made_yesterday{kMonth, kDay - 1, 3, 0};
  struct {
    const char* what;
    size_t stream;
    HistoryValues header;
    std::vector<HistoryValues> calls;
    std::vector<std::string> listed;
  } cases[] = {
      // clang-format off
      {"made today, no call since", 0, made_today, {}, {}},
      {"made today, no call since, outbound", 3, made_today, {}, {}},
      {"made today, calls of today", 0, made_today, {Call("A", 1, 0), Call("B", 2, 0)}, {"A", "B"}},
      {"made today, calls of today, outbound", 4, made_today, {Call("A", 1, 0)}, {"A"}},
      {"made today, inbound 2", 1, made_today, {Call("A", 1, 0)}, {"A"}},
      {"made yesterday, calls of today", 0, made_yesterday, {Call("A", 1, 0)}, {"A"}},
      {"made yesterday, no call since", 3, made_yesterday, {}, {}},
      {"made today, the last call yesterday", 0, made_today, {Yesterday("Y")}, {}},
  };
  // clang-format on
  static const char* kFiles[] = {"INB1.HIS",  "INB2.HIS",  "INB3.HIS",
                                 "OUTB1.HIS", "OUTB2.HIS", "OUTB3.HIS"};
  env_.Set("FD", dir_.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    yoxi::fixture::WriteHistory(dir_.path(), kFiles[c.stream], c.calls, c.header);
    HistoryStreams streams = MakeHistoryStreams();
    OpenHistoryFiles(host_, streams);
    FindTodaysFirst(host_, streams[c.stream]);
    EXPECT_EQ(Drain(streams[c.stream]), c.listed);
    dir_.Remove(kFiles[c.stream]);
  }
  // The loop removed INB1.HIS, so the first stream falls back to this name. With no record at all
  // the file still opens, but nothing is pending.
  dir_.Write("INBOUND.HIS", "");  // a file the front-end has not even given its header
  HistoryStreams streams = MakeHistoryStreams();
  OpenHistoryFiles(host_, streams);
  ASSERT_TRUE(streams[0].is_open());
  EXPECT_FALSE(streams[0].Pending);
}

TEST_F(HistoryStreamsTest, ReadsOnlyTodaysRecordsAndTheOneBefore) {
  // The old records make a search from the front stand out: it would read more than 5000 records,
  // where the limit below is 22.
  std::vector<HistoryValues> records(5000, Yesterday("old"));
  for (int i = 0; i < 20; ++i) records.push_back(Call("new", 10, static_cast<uint16_t>(i)));
  yoxi::fixture::WriteHistory(dir_.path(), "INBOUND.HIS", records);
  env_.Set("FD", dir_.path());
  HistoryStreams streams = MakeHistoryStreams();
  OpenHistoryFiles(host_, streams);
  ASSERT_TRUE(streams[0].Pending);
  // 20 of today, the one before them, and the first of today read again.
  EXPECT_LE(streams[0].file->records_read(), 22u);
  // Drained only after the count is checked, because walking the list reads records too and would
  // spoil the figure for the search alone.
  EXPECT_EQ(Drain(streams[0]).size(), 20u);
}

// The search has to count in whole records from the start of the file. Stepping back from the last
// byte would land 50 bytes off each record's beginning.
TEST_F(HistoryStreamsTest, PartialRecordAtTheEndIsNotListed) {
  yoxi::fixture::WriteHistory(dir_.path(), "INBOUND.HIS", {Call("A", 1, 0), Call("B", 2, 0)});
  std::string bytes = dir_.Read("INBOUND.HIS");
  const std::string partial = bytes.substr(0, 50);
  dir_.Write("INBOUND.HIS", bytes + partial);
  env_.Set("FD", dir_.path());
  HistoryStreams streams = MakeHistoryStreams();
  OpenHistoryFiles(host_, streams);
  EXPECT_EQ(Drain(streams[0]), (std::vector<std::string>{"A", "B"}));
}

// A history file the front-end cut back right after the door asked for its size: it
// says it holds two records more than it does.
class FileThatShrank : public yoxi::File {
 public:
  explicit FileThatShrank(std::unique_ptr<yoxi::File> real) : real_(std::move(real)) {}
  size_t Read(void* buffer, size_t size) override { return real_->Read(buffer, size); }
  void Write(std::string_view bytes) override { real_->Write(bytes); }
  void Seek(uint64_t position) override { real_->Seek(position); }
  uint64_t Position() override { return real_->Position(); }
  // Only the size is false. Seeks and reads go to the real file, so a read in the two records that
  // are not there finds no data.
  uint64_t Size() override { return real_->Size() + 2 * yoxi::kHistoryRecordSize; }
  void Truncate(uint64_t size) override { real_->Truncate(size); }
  const std::string& HostPath() const override { return real_->HostPath(); }

 private:
  std::unique_ptr<yoxi::File> real_;
};

// The file holds the header, A, Y and B, four records, but reports six. The search must get past
// the two it cannot read, take B as today's run and stop at Y, which keeps A out as well.
TEST_F(HistoryStreamsTest, AFileThatShrankIsWalkedFromTheRecordsItStillHas) {
  yoxi::fixture::WriteHistory(dir_.path(), "INBOUND.HIS",
                              {Call("A", 1, 0), Yesterday("Y"), Call("B", 2, 0)});
  HistoryStream stream = std::move(MakeHistoryStreams()[0]);
  // The file is put in by hand, since OpenHistoryFiles would open the real one without the false
  // size. files_ looks for the bare name in the test's directory, so FD is not needed.
  stream.file = std::make_unique<RecordStream>(
      std::make_unique<FileThatShrank>(
          files_.Open("INBOUND.HIS", yoxi::OpenMode::kRead, yoxi::Share::kDenyNone)),
      yoxi::kHistoryRecordSize);
  FindTodaysFirst(host_, stream);
  EXPECT_EQ(Drain(stream), std::vector<std::string>{"B"}) << "yesterday's call is not listed";
}

// The stream already stands on A when B is appended. Its end must therefore be found by reading
// on, not from a record count taken when the file was opened.
TEST_F(HistoryStreamsTest, CallsAppendedWhileListingAreListedToo) {
  yoxi::fixture::WriteHistory(dir_.path(), "INBOUND.HIS", {Call("A", 1, 0)});
  env_.Set("FD", dir_.path());
  HistoryStreams streams = MakeHistoryStreams();
  OpenHistoryFiles(host_, streams);
  ASSERT_TRUE(streams[0].Pending);
  files_.AppendBytes("INBOUND.HIS",
                     yoxi::fixture::ImageBytes(yoxi::fixture::MakeHistory(Call("B", 2, 0))));
  EXPECT_EQ(Drain(streams[0]), (std::vector<std::string>{"A", "B"}));
}

// A stream tries its numbered name under FD first, then the plain name under its own variable. The
// second inbound stream thus takes INB2.HIS from fd although fd2 has an INBOUND.HIS, and the
// third, with no INB3.HIS in fd, goes to fd3.
TEST_F(HistoryStreamsTest, FirstAndSecondNamesUnderFdFd2Fd3) {
  const std::string fd = dir_.MakeDir("fd");
  const std::string fd2 = dir_.MakeDir("fd2");
  const std::string fd3 = dir_.MakeDir("fd3");
  yoxi::fixture::WriteHistory(fd, "INBOUND.HIS", {Call("fd inbound", 1, 0)});
  yoxi::fixture::WriteHistory(fd, "INB2.HIS", {Call("fd inb2", 1, 0)});
  yoxi::fixture::WriteHistory(fd2, "INBOUND.HIS", {Call("fd2 inbound", 1, 0)});
  // Written in lower case: the name must be found whatever its case.
  yoxi::fixture::WriteHistory(fd3, "inbound.his", {Call("fd3 inbound", 1, 0)});
  yoxi::fixture::WriteHistory(fd, "OUTBOUND.HIS", {Call("fd outbound", 1, 0)});
  yoxi::fixture::WriteHistory(fd3, "OUTBOUND.HIS", {Call("fd3 outbound", 1, 0)});
  env_.Set("FD", fd);
  env_.Set("FD2", fd2);
  env_.Set("FD3", fd3);

  HistoryStreams streams = MakeHistoryStreams();
  OpenHistoryFiles(host_, streams);
  // Opening leaves the outbound streams without a current record, so they are searched here; the
  // inbound ones are ready. The closed fifth stream has to be skipped.
  for (size_t i = kFirstOutbound; i < streams.size(); ++i) {
    if (streams[i].is_open()) FindTodaysFirst(host_, streams[i]);
  }
  const char* expected[] = {"fd inbound",  "fd inb2", "fd3 inbound",
                            "fd outbound", nullptr,   "fd3 outbound"};
  for (size_t i = 0; i < streams.size(); ++i) {
    SCOPED_TRACE(i);
    if (expected[i] == nullptr) {
      EXPECT_FALSE(streams[i].is_open());
      EXPECT_FALSE(streams[i].Pending);
    } else {
      ASSERT_TRUE(streams[i].Pending);
      EXPECT_EQ(streams[i].current.Get(yoxi::history::Name), expected[i]);
    }
  }
}

// An unset FD2 or FD3 names no front-end: its INBOUND.HIS is not looked for in the root of
// the drive (where the bare "\INBOUND.HIS" would point), even when a file lies there.
TEST_F(HistoryStreamsTest, AnUnsetVariableNamesNoDirectory) {
  const std::string node = dir_.MakeDir("node");
  const std::string fd = dir_.MakeDir("fd");
  // Drive C is the test's directory, so C:\fd is the fd directory made above and the stray file
  // lies in the root. The current directory is node, which stays empty.
  yoxi::DosFileSystem drive_c(node, {{'C', dir_.path()}});
  host_.files = &drive_c;
  yoxi::fixture::WriteHistory(dir_.path(), "INBOUND.HIS", {Call("stray in the root", 1, 0)});
  yoxi::fixture::WriteHistory(fd, "INBOUND.HIS", {Call("fd inbound", 1, 0)});
  // Without this the test could pass for the wrong reason: the stray file must be within reach of
  // the bare path for its absence from the streams to mean anything.
  ASSERT_TRUE(drive_c.Resolve("\\INBOUND.HIS").found) << "the root of drive C holds one";
  env_.Set("FD", "C:\\fd");
  HistoryStreams streams = MakeHistoryStreams();
  OpenHistoryFiles(host_, streams);
  EXPECT_TRUE(streams[0].is_open());
  // The second and third streams would open the stray file if an unset variable were joined to the
  // name as an empty directory. The outbound ones have no file in fd.
  for (size_t i = 1; i < streams.size(); ++i) EXPECT_FALSE(streams[i].is_open()) << i;
  EXPECT_EQ(HistoryFileNames(env_, 1)[1], "") << "FD2 is not set";
}

// INBOUND.HIS is there to be found, so a closed first stream shows that the outbound opening
// leaves the inbound streams alone.
TEST_F(HistoryStreamsTest, OutboundFilesOpenOnTheirOwn) {
  yoxi::fixture::WriteHistory(dir_.path(), "INBOUND.HIS", {Call("in", 1, 0)});
  yoxi::fixture::WriteHistory(dir_.path(), "OUTBOUND.HIS", {Call("out", 1, 0)});
  env_.Set("FD", dir_.path());
  HistoryStreams streams = MakeHistoryStreams();
  OpenOutboundFiles(host_, streams);
  EXPECT_FALSE(streams[0].is_open());
  ASSERT_TRUE(streams[3].is_open());
  EXPECT_FALSE(streams[3].Pending);  // opened, not yet put on today's first call
  FindTodaysFirst(host_, streams[3]);
  EXPECT_EQ(Drain(streams[3]), std::vector<std::string>{"out"});
}

}  // namespace
}  // namespace zeb
