#include "app/record_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace zeb {

RecordStream::RecordStream(std::unique_ptr<yoxi::File> file, size_t record_size,
                           size_t block_records)
    : file_(std::move(file)),
      record_size_(record_size),
      block_size_(record_size * (block_records == 0 ? 1 : block_records)) {}

RecordStream::~RecordStream() = default;

bool RecordStream::Next(yoxi::MutableBytes record) {
  if (end_ - begin_ < record_size_) {
    // Keep the partial record already read and fill the rest of the buffer behind it.
    const size_t kept = end_ - begin_;
    if (resume_) {
      file_->Seek(*resume_);
      resume_.reset();
    }
    if (buffer_.size() < block_size_) MakeRoom(kept);
    std::memmove(buffer_.data(), buffer_.data() + begin_, kept);
    begin_ = 0;
    end_ = kept;
    while (end_ < buffer_.size()) {
      const size_t got = file_->Read(buffer_.data() + end_, buffer_.size() - end_);
      if (got == 0) break;
      end_ += got;
    }
    filled_ = end_ == buffer_.size();
    if (end_ - begin_ < record_size_) return false;
  }
  std::memcpy(record.data(), buffer_.data() + begin_, record_size_);
  begin_ += record_size_;
  ++records_read_;
  return true;
}

void RecordStream::MakeRoom(size_t kept) {
  size_t room = block_size_;
  if (buffer_.empty()) {
    // A file shorter than a block is read into the room it needs and one record more, so
    // that a file that stays as it is never fills it; one that fills it is growing (the
    // BBS appending calls) and gets a whole block from the next read on.
    const uint64_t size = file_->Size();
    const uint64_t at = file_->Position();
    const uint64_t left = kept + (size > at ? size - at : 0);
    room = static_cast<size_t>(
        std::min<uint64_t>(block_size_, (left / record_size_ + 1) * record_size_));
  } else if (!filled_) {
    return;
  }
  buffer_.resize(room);
}

bool RecordStream::ReadAt(uint64_t index, yoxi::MutableBytes record) {
  // One read at the record's place (a walk back over a day's calls makes one call a
  // record); the stream goes back to where it was only when it reads on.
  if (!resume_) resume_ = file_->Position();
  if (file_->ReadAt(index * record_size_, record.data(), record_size_) < record_size_) return false;
  ++records_read_;
  return true;
}

void RecordStream::SeekRecord(uint64_t index) {
  file_->Seek(index * record_size_);
  resume_.reset();
  begin_ = end_ = 0;
}

uint64_t RecordStream::RecordCount() { return file_->Size() / record_size_; }

}  // namespace zeb
