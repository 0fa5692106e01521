// Fixed-size records read front to back from a real file, across the buffer's blocks and
// while the file grows behind the reader (the BBS appending a call).
#include "app/record_stream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "fuzz/memory_files.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

constexpr size_t kSize = 5;

// Record n: its number in five digits.
std::string Records(int from, int to) {
  std::string bytes;
  for (int n = from; n < to; ++n) {
    const std::string digits = std::to_string(n);
    bytes += std::string(kSize - digits.size(), '0') + digits;
  }
  return bytes;
}

TEST(RecordStream, WholeRecordsInOrderAcrossBlocksAndAsTheFileGrows) {
  struct {
    const char* what;
    int at_open;        // whole records in the file when it is opened
    std::string extra;  // bytes of a record being written at that moment
    int grown_to;       // whole records once the writer has gone on
  } cases[] = {
      {"more records than a block", 150, "", 150},
      {"a small file that grows", 2, "000", 70},
      {"an empty file that grows", 0, "", 3},
      {"a part record at the end is never handed out", 3, "00", 3},
  };
  for (const auto& c : cases) {
    yoxi::testing::TempDir dir;
    yoxi::DosFileSystem files(dir.path());
    dir.Write("CALLS.BBS", Records(0, c.at_open) + c.extra);
    RecordStream stream(files.Open("CALLS.BBS", yoxi::OpenMode::kRead, yoxi::Share::kDenyNone),
                        kSize);
    std::vector<uint8_t> record(kSize);
    std::string read;
    const int before_growth = c.at_open / 2;
    for (int n = 0; n < before_growth && stream.Next(record); ++n)
      read.append(record.begin(), record.end());
    if (c.grown_to > c.at_open) {
      std::ofstream(dir.Path("CALLS.BBS"), std::ios::binary | std::ios::trunc)
          << Records(0, c.grown_to);
    }
    while (stream.Next(record)) read.append(record.begin(), record.end());
    EXPECT_EQ(read, Records(0, c.grown_to)) << c.what;
    EXPECT_EQ(stream.records_read(), static_cast<uint64_t>(c.grown_to)) << c.what;
  }
}

// On the host a record is read by its place without moving the file's position; in the
// fuzzers' files in memory the read moves it. The stream goes on where it was on both.
TEST(RecordStream, ARecordReadByItsPlaceLeavesTheStreamWhereItWas) {
  yoxi::testing::TempDir dir;
  dir.Write("CALLS.BBS", Records(0, 150));
  yoxi::DosFileSystem host_files(dir.path());
  yoxi::fuzzing::MemoryFiles memory_files;
  memory_files.Put("CALLS.BBS", Records(0, 150));
  for (yoxi::FileSystem* files : {static_cast<yoxi::FileSystem*>(&host_files),
                                  static_cast<yoxi::FileSystem*>(&memory_files)}) {
    RecordStream stream(files->Open("CALLS.BBS", yoxi::OpenMode::kRead, yoxi::Share::kDenyNone),
                        kSize);
    std::vector<uint8_t> record(kSize);
    std::string read;
    // Within the first block, then on past it, with reads by place between.
    for (const size_t at : {3, 100}) {
      while (read.size() < at * kSize && stream.Next(record))
        read.append(record.begin(), record.end());
      ASSERT_TRUE(stream.ReadAt(120, record));
      EXPECT_EQ(std::string(record.begin(), record.end()), Records(120, 121));
      EXPECT_FALSE(stream.ReadAt(150, record)) << "past the end";
    }
    while (stream.Next(record)) read.append(record.begin(), record.end());
    EXPECT_EQ(read, Records(0, 150)) << (files == &host_files ? "host" : "memory");
  }
}

}  // namespace
}  // namespace zeb
