// Fixed-size records read front to back from a real file, across the buffer's blocks and
// while the file grows behind the reader (the BBS appending a call).
#include "app/record_stream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace zeb
