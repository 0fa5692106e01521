/*
 * Holds at most one open capture file and appends chat text to it. Open settles which file that
 * is; until it succeeds, and again after Close, the write methods silently drop their text.
 * CaptureHeading only builds a string, which reaches the file when passed to WriteText.
 */
#include "door/chat/capture_file.h"

#include <cerrno>
#include <cstring>

#include "door/term/text.h"
#include "platform/files.h"

namespace yoxi {

namespace {

constexpr char kMark = '\xfe';  // ■
constexpr char kRule = '\xc4';  // ─
constexpr int kRuleLength = 79;

}  // namespace

// Defined here because the header only forward-declares File, and unique_ptr needs the complete
// type to delete it.
CaptureFile::CaptureFile() = default;
CaptureFile::~CaptureFile() = default;

CaptureFile::Opened CaptureFile::Open(FileSystem& files, std::string_view name) {
  Close();
  reason_.clear();
  // Other programs may read the file or append to it meanwhile: no lock is held.
  errno = 0;
  file_ = files.Open(name, OpenMode::kAppend, Share::kDenyNone);
  if (file_ != nullptr) return Opened::kAppending;
  file_ = files.Open(name, OpenMode::kCreate, Share::kDenyNone);
  if (file_ != nullptr) return Opened::kCreated;
  // Saved before Resolve can change errno; zero means neither open attempt set it.
  const int error = errno;
  const ResolvedName where = files.Resolve(name);
  reason_ = (where.host_path.empty() ? std::string(name) : where.host_path) + ": " +
            (error != 0 ? std::strerror(error) : "no such directory");
  return Opened::kFailed;
}

void CaptureFile::WriteLine(std::string_view line) {
  if (file_ == nullptr) return;
  std::string bytes(line);
  bytes += "\r\n";
  file_->Write(bytes);
}

void CaptureFile::WriteText(std::string_view text) {
  if (file_ != nullptr) file_->Write(text);
}

void CaptureFile::Close() { file_.reset(); }

std::string CaptureHeading(const LocalTime& now, std::string_view date, std::string_view caller) {
  std::string heading = "\r\n";
  // The one-character string makes + join text; a bare char plus a literal would be pointer
  // arithmetic.
  heading += std::string(1, kMark) + " Logfile opened at " + TimeText(now, true) + " on " +
             std::string(date) + "\r\n";
  heading += std::string(1, kMark) + " Chatting with user: " + std::string(caller) + "\r\n";
  heading += std::string(kRuleLength, kRule) + "\r\n";
  return heading;
}

}  // namespace yoxi
