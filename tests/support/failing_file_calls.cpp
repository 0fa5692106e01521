/*
 * Each override can fail a call before the real file is touched, and otherwise passes it on to
 * FileCalls with the size cut.
 */
#include "tests/support/failing_file_calls.h"

#include <cerrno>

namespace yoxi::testing {

bool FailingFileCalls::Interrupt() {
  if (interrupts_ == 0) return false;
  --interrupts_;
  ++interrupted_;
  errno = EINTR;
  return true;
}

long FailingFileCalls::Read(int fd, void* buffer, size_t size) {
  if (Interrupt()) return -1;
  return FileCalls::Read(fd, buffer, Cut(size));
}

long FailingFileCalls::ReadAt(int fd, void* buffer, size_t size, uint64_t position) {
  if (Interrupt()) return -1;
  return FileCalls::ReadAt(fd, buffer, Cut(size), position);
}

long FailingFileCalls::Write(int fd, const void* bytes, size_t size) {
  if (Interrupt()) return -1;
  // With 2 set, the first write goes through and the second fails; an interrupted write has
  // already returned and uses up no count.
  if (writes_until_full_ > 0 && --writes_until_full_ == 0) {
    writes_until_full_ = 1;  // and full it stays
    errno = ENOSPC;
    return -1;
  }
  return FileCalls::Write(fd, bytes, Cut(size));
}

}  // namespace yoxi::testing
