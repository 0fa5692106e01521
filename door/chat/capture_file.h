// The chat capture file: what the sysop and the caller type in the line chat, kept as a
// code page 437 text file (CR LF line ends) like the BBS's other text files. It is opened
// for appending (created when it does not exist), shared with any other program that
// reads or appends to it, and every line goes out in one write as soon as it is ended,
// so a door that dies in mid-chat loses no captured line.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace yoxi {

class File;
class FileSystem;

class CaptureFile {
 public:
  enum class Opened { kAppending, kCreated, kFailed };

  CaptureFile();
  ~CaptureFile();
  CaptureFile(const CaptureFile&) = delete;
  CaptureFile& operator=(const CaptureFile&) = delete;

  // Opens the named file (a DOS name or a host path; relative names are relative to the
  // door's current directory) to append to it, or creates it. On kFailed, Reason() says
  // which file and why.
  Opened Open(FileSystem& files, std::string_view name);
  bool IsOpen() const { return file_ != nullptr; }
  // One line and its CR LF, in one write. A write error is a run-time failure.
  void WriteLine(std::string_view line);
  // Lines already ended (the heading), in one write.
  void WriteText(std::string_view text);
  void Close();
  const std::string& Reason() const { return reason_; }

 private:
  std::unique_ptr<File> file_;
  std::string reason_;
};

// The lines written when capture starts: an empty line, the time and the date
// (DD-Mmm-YY, already formatted), the caller's name and a rule of 79 "─".
std::string CaptureHeading(const LocalTime& now, std::string_view date, std::string_view caller);

}  // namespace yoxi
