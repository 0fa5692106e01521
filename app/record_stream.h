// A file of fixed-size records (LASTCALL.BBS, USERON.BBS, a mailer history file) read
// front to back through a small buffer of whole blocks, so that a file of any size is
// read with the same little memory (a file shorter than a block with less). A record
// that is only partly written (the BBS or the mail front-end is appending while we read)
// is not handed out until it is whole; at the end of the file it is not handed out at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "door/session/record_view.h"

namespace yoxi {
class File;
}

namespace zeb {

class RecordStream {
 public:
  RecordStream(std::unique_ptr<yoxi::File> file, size_t record_size, size_t block_records = 64);
  ~RecordStream();
  RecordStream(const RecordStream&) = delete;
  RecordStream& operator=(const RecordStream&) = delete;

  // Copies the next whole record into record (record_size bytes); false at the end of the
  // file. Read errors are run-time failures of the file layer.
  bool Next(yoxi::MutableBytes record);
  // Reads record index (counting from 0) on its own, without disturbing the buffer's
  // contents; false when the file holds no whole record there.
  bool ReadAt(uint64_t index, yoxi::MutableBytes record);
  // Makes record index the next one Next() gives.
  void SeekRecord(uint64_t index);
  // Whole records in the file now.
  uint64_t RecordCount();
  // Records taken from the file so far (by Next and ReadAt).
  uint64_t records_read() const { return records_read_; }
  size_t record_size() const { return record_size_; }

 private:
  // Gives the buffer the room the next read fills (kept bytes of a part record stay).
  void MakeRoom(size_t kept);

  std::unique_ptr<yoxi::File> file_;
  size_t record_size_;
  size_t block_size_;            // the most room the buffer takes
  std::vector<uint8_t> buffer_;  // no room until the first read
  bool filled_ = false;          // the last read filled the whole buffer
  // Where the file was before ReadAt read elsewhere, until the stream reads on.
  std::optional<uint64_t> resume_;
  size_t begin_ = 0;  // first unread byte in buffer_
  size_t end_ = 0;    // one past the last valid byte in buffer_
  uint64_t records_read_ = 0;
};

}  // namespace zeb
