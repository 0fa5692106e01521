// The file seam: DOS names on a Linux host.
//
// The BBS's files name their files the DOS way (C:\RA\CONFIG.RA, \INB1.HIS, NODE3.RA)
// or as Linux paths. A DosFileSystem turns such a name into a host path (backslashes
// become slashes, drive letters go through the drive map, each component is matched
// without regard to case) and opens it with the DOS sharing mode turned into an
// advisory whole-file lock. Deciding the host path (ResolveDosName) is kept apart from
// asking the operating system, so it can be tested on a listing it is given.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yoxi {

// Whether a file operation was done, and why not: the system's reason (errno's text)
// or the door's own. True when it was done.
class FileResult {
 public:
  FileResult() = default;
  static FileResult Failed(std::string reason) {
    FileResult r;
    r.reason_ = reason.empty() ? "failed" : std::move(reason);
    return r;
  }
  explicit operator bool() const { return reason_.empty(); }
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

// The system calls a DosFileSystem moves bytes with, so that a test can make them fail on
// purpose (a full disk, a short transfer, an interrupted call). They answer as read(2),
// pread(2) and write(2) do, with errno set on -1.
class FileCalls {
 public:
  virtual ~FileCalls() = default;
  virtual long Read(int fd, void* buffer, size_t size);
  virtual long ReadAt(int fd, void* buffer, size_t size, uint64_t position);
  virtual long Write(int fd, const void* bytes, size_t size);
};

// DOS sharing modes as advisory locks that cooperating programs honour.
enum class Share {
  kDenyNone,   // no lock
  kDenyWrite,  // a shared lock while open
  kDenyAll,    // an exclusive lock while open
};

enum class OpenMode {
  kRead,       // existing file, read only
  kReadWrite,  // existing file, read and write, position 0
  kCreate,     // create or truncate, write (and read)
  kAppend,     // existing file, every write goes to its end
};

// An open file. Reading past the end is not an error (fewer bytes come back); an I/O
// error is a RuntimeFailure naming the file.
class File {
 public:
  virtual ~File() = default;
  // Reads up to size bytes at the current position; gives the count read.
  virtual size_t Read(void* buffer, size_t size) = 0;
  // Reads up to size bytes at position, as Seek and Read do, for a reader that picks
  // places in a file (the prompt file); where the current position is afterwards is not
  // said (a host file reads in one call and leaves it as it was).
  virtual size_t ReadAt(uint64_t position, void* buffer, size_t size) {
    Seek(position);
    return Read(buffer, size);
  }
  // Writes all bytes, going on after a short write; a failure is a RuntimeFailure.
  // (Appends that must interleave whole with other programs' go through
  // FileSystem::AppendBytes, which uses one write call.)
  virtual void Write(std::string_view bytes) = 0;
  virtual void Seek(uint64_t position) = 0;
  virtual uint64_t Position() = 0;
  virtual uint64_t Size() = 0;
  // Cuts the file at size bytes.
  virtual void Truncate(uint64_t size) = 0;
  // The host path that was opened (for messages and --check).
  virtual const std::string& HostPath() const = 0;

  // Reads one text line (without its CR LF or LF), at most max_length characters; the
  // rest of a longer line is skipped. nullopt at the end of the file.
  std::optional<std::string> ReadLine(size_t max_length = 255);
  // The whole remaining content.
  std::string ReadAll();
};

// Where a DOS name leads. When found is false, host_path is where the door would create
// it (the name as spelt, in the resolved directory), or empty when even the directory
// cannot be found (an unmapped drive).
struct ResolvedName {
  std::string host_path;
  bool found = false;
};

// Finds the name in a host directory that is name but for case: of several, the one first
// in byte order, the same on every run however the directory lists them; nullopt when
// there is none or the directory cannot be read. It is asked only for a name whose exact
// spelling is not there. Nothing is collected: a BBS directory may hold thousands of files,
// and only the one name that matches is kept.
using NameFinder =
    std::function<std::optional<std::string>(const std::string& host_dir, std::string_view name)>;

// Whether two names are the same but for the case of their letters.
bool SameButForCase(std::string_view a, std::string_view b);

// The pure part of name resolution.
//   name          a DOS name or a Linux path as stored in a BBS file or the environment
//   current_dir   the host directory that stands for the DOS current directory
//   drives        drive letter (upper case) -> host directory
//   exists        whether a host path exists (exact spelling)
//   find          the name in a host directory that is a component but for case
// Each component is tried with its exact spelling first, then by a case-insensitive
// search of its directory.
ResolvedName ResolveDosName(std::string_view name, const std::string& current_dir,
                            const std::map<char, std::string>& drives,
                            const std::function<bool(const std::string&)>& exists,
                            const NameFinder& find);

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens a file; nullptr when it cannot be found or opened (missing, a directory, no
  // permission, or a lock held by another program for more than a second).
  virtual std::unique_ptr<File> Open(std::string_view dos_name, OpenMode mode, Share share) = 0;
  // Why the last Open gave nullptr (errno's text, or the door's own words), after the
  // host path it concerned when there was one.
  virtual std::string OpenFailure() const { return "cannot be opened"; }
  // The same without the host path, for messages that name the file themselves.
  std::string OpenFailureReason() const {
    const std::string failure = OpenFailure();
    const size_t colon = failure.rfind(": ");
    return colon == std::string::npos ? failure : failure.substr(colon + 2);
  }
  virtual bool Exists(std::string_view dos_name) = 0;
  // Deletes a file; false when it could not be deleted.
  virtual bool Remove(std::string_view dos_name) = 0;
  // Renames a file; false when it could not be renamed (the target is replaced).
  virtual bool Rename(std::string_view from, std::string_view to) = 0;
  // Appends bytes with one write call in append mode, creating the file when needed
  // (a short write is a failure: the bytes must interleave whole with other programs').
  virtual FileResult AppendBytes(std::string_view dos_name, std::string_view bytes) = 0;
  // Where a name leads, without opening it (for --check).
  virtual ResolvedName Resolve(std::string_view dos_name) = 0;
};

// The real file system, with a current directory of its own (the process's by default),
// so tests can point a door at a temporary directory.
class DosFileSystem : public FileSystem {
 public:
  // calls: the system calls that move the bytes (null: the real ones).
  explicit DosFileSystem(std::string current_dir = "", std::map<char, std::string> drives = {},
                         FileCalls* calls = nullptr);

  std::unique_ptr<File> Open(std::string_view dos_name, OpenMode mode, Share share) override;
  std::string OpenFailure() const override { return open_failure_; }
  bool Exists(std::string_view dos_name) override;
  bool Remove(std::string_view dos_name) override;
  bool Rename(std::string_view from, std::string_view to) override;
  FileResult AppendBytes(std::string_view dos_name, std::string_view bytes) override;
  ResolvedName Resolve(std::string_view dos_name) override;

  const std::string& current_dir() const { return current_dir_; }
  void MapDrive(char letter, std::string host_dir);

 private:
  std::unique_ptr<File> Failed(std::string reason);

  std::string current_dir_;
  std::map<char, std::string> drives_;
  FileCalls* calls_;
  std::string open_failure_;
};

}  // namespace yoxi
