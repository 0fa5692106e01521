#include "platform/signal_wake.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace yoxi {

namespace {

// Written by OpenSignalWake before any handler that reads them is installed.
volatile int wake_read = -1;
volatile int wake_write = -1;

// Descriptors 0-2 may be closed when the door starts: the pipe must never take them, or
// the caller's standard input would be the pipe.
int AboveStandardDescriptors(int fd) {
  if (fd > 2) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  ::close(fd);
  return moved;
}

}  // namespace

void OpenSignalWake() {
  if (wake_read >= 0) return;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  const int read_end = AboveStandardDescriptors(ends[0]);
  const int write_end = AboveStandardDescriptors(ends[1]);
  if (read_end < 0 || write_end < 0) {
    if (read_end >= 0) ::close(read_end);
    if (write_end >= 0) ::close(write_end);
    return;
  }
  wake_write = write_end;
  wake_read = read_end;
}

int SignalWakeDescriptor() { return wake_read; }

void TakeSignalWakes() {
  if (wake_read < 0) return;
  char bytes[64];
  while (::read(wake_read, bytes, sizeof bytes) > 0) {
  }
}

void WakeFromSignal() {
  if (wake_write < 0) return;
  const int saved = errno;
  const char byte = 1;
  // A full pipe already wakes the wait: the byte is not needed then.
  ssize_t ignored = ::write(wake_write, &byte, 1);
  (void)ignored;
  errno = saved;
}

}  // namespace yoxi
