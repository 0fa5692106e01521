// The system calls of the file seam failing on purpose, as disks and kernels do: a full
// disk from the n-th write on, transfers cut short, calls interrupted by a signal. Until
// told otherwise every call goes to the real file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/files.h"

namespace yoxi::testing {

class FailingFileCalls : public FileCalls {
 public:
  // The nth write from now (1 = the next) and every one after it find the disk full.
  void DiskFullAtWrite(int nth) { writes_until_full_ = nth; }
  // Every read and write moves at most bytes bytes (0: as many as asked).
  void CutTransfersTo(size_t bytes) { cut_ = bytes; }
  // The next count calls, reads and writes alike, are interrupted before they move a byte.
  void InterruptNext(int count) { interrupts_ = count; }
  // The calls interrupted so far.
  int interrupted() const { return interrupted_; }

  long Read(int fd, void* buffer, size_t size) override;
  long ReadAt(int fd, void* buffer, size_t size, uint64_t position) override;
  long Write(int fd, const void* bytes, size_t size) override;

 private:
  bool Interrupt();
  size_t Cut(size_t size) const { return cut_ != 0 && size > cut_ ? cut_ : size; }

  int writes_until_full_ = 0;  // 0: never full
  size_t cut_ = 0;
  int interrupts_ = 0;
  int interrupted_ = 0;
};

}  // namespace yoxi::testing
