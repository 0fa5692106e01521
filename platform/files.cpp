// DOS names on the host's file system, DOS sharing modes as advisory locks.
//
// ResolveDosName decides; DosFileSystem asks the operating system (stat, readdir, open,
// flock) and hands the answers to it.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/failure.h"

namespace yoxi {

// ---------------------------------------------------------------- text reading

namespace {

// The characters that end a run of a text line: its line ends and DOS's end-of-file mark.
constexpr std::array<bool, 256> kLineStop = [] {
  std::array<bool, 256> stop{};
  stop['\n'] = stop['\r'] = stop[0x1a] = true;
  return stop;
}();

}  // namespace

std::optional<std::string> File::ReadLine(size_t max_length) {
  // Reads ahead in chunks and puts the position back after the line end, so a text file
  // of many lines is not read one byte per call.
  constexpr size_t kChunk = 512;
  const uint64_t start = Position();
  std::string line;
  uint64_t consumed = 0;
  bool any = false;
  char buffer[kChunk];
  for (;;) {
    const size_t got = Read(buffer, kChunk);
    if (got == 0) break;  // end of file: the last line has no line end
    any = true;
    // The run of plain characters up to the next line end or end-of-file mark goes into
    // the line at once; without one in this chunk, the line goes on in the next.
    size_t i = 0;
    while (i < got && !kLineStop[static_cast<unsigned char>(buffer[i])]) ++i;
    if (line.size() < max_length) line.append(buffer, std::min(i, max_length - line.size()));
    consumed += i;
    if (i == got) continue;
    if (buffer[i] == '\x1a') {
      // End of a DOS text file: nothing after it is read.
      Seek(Size());
      if (consumed == 0 && line.empty()) return std::nullopt;
      return line;
    }
    uint64_t after = start + consumed + 1;
    if (buffer[i] == '\r') {
      // CR LF is one line end; the LF may be in the next chunk.
      char next = 0;
      if (i + 1 < got) {
        next = buffer[i + 1];
      } else {
        Seek(after);
        if (Read(&next, 1) != 1) next = 0;
      }
      if (next == '\n') ++after;
    }
    Seek(after);
    return line;
  }
  if (!any) return std::nullopt;
  return line;
}

std::string File::ReadAll() {
  std::string all;
  char buffer[8192];
  for (;;) {
    const size_t got = Read(buffer, sizeof buffer);
    if (got == 0) break;
    all.append(buffer, got);
  }
  return all;
}

// ---------------------------------------------------------------- name resolution

bool SameButForCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

namespace {

// dir, then name in it.
void Append(std::string& dir, std::string_view name) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  dir += name;
}

// A directory without the slashes at its end (the root keeps its one).
std::string_view WithoutTrailingSlashes(std::string_view dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.remove_suffix(1);
  return dir;
}

// Whether path lies in dir (or is dir), comparing whole components.
bool IsWithin(std::string_view path, std::string_view dir) {
  if (dir == "/") return !path.empty() && path[0] == '/';
  if (!path.starts_with(dir)) return false;
  return path.size() == dir.size() || path[dir.size()] == '/';
}

// The root directory the current directory is mapped from: the deepest drive directory
// that holds it, or "/" when it is on no drive (where it stands in the drive map).
std::string_view RootOfCurrentDrive(std::string_view current_dir,
                                    const std::map<char, std::string>& drives) {
  std::string_view best = "/";
  size_t best_length = 0;
  for (const auto& [letter, dir] : drives) {
    const std::string_view root = WithoutTrailingSlashes(dir);
    if (root.empty() || !IsWithin(current_dir, root)) continue;
    if (root.size() > best_length) {
      best = root;
      best_length = root.size();
    }
  }
  return best;
}

// The length of the directory that holds path: what is left of it after "..".
size_t ParentLength(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return path.size();
  return slash == 0 ? 1 : slash;
}

// Takes the component of a name at i (up to the next separator) into part and moves i
// past it; false once the name is used up.
bool NextComponent(std::string_view rest, char separator, size_t& i, std::string_view& part) {
  if (i >= rest.size()) return false;
  const size_t end = std::min(rest.find(separator, i), rest.size());
  part = rest.substr(i, end - i);
  i = end + 1;
  return true;
}

}  // namespace

ResolvedName ResolveDosName(std::string_view name, const std::string& current_dir,
                            const std::map<char, std::string>& drives,
                            const std::function<bool(const std::string&)>& exists,
                            const NameFinder& find) {
  if (name.empty()) return {};
  std::string_view start;  // the host directory the name starts in, taken as it is
  std::string_view rest;   // the components still to match, between '\' or '/'
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    auto drive = drives.find(letter);
    if (drive == drives.end() || drive->second.empty()) return {};  // names no file
    start = WithoutTrailingSlashes(drive->second);
    rest = name.substr(2);
  } else if (name[0] == '\\') {
    start = RootOfCurrentDrive(WithoutTrailingSlashes(current_dir), drives);
    rest = name.substr(1);
  } else if (name[0] == '/') {
    start = "/";
    rest = name.substr(1);
  } else {
    start = WithoutTrailingSlashes(current_dir.empty() ? std::string_view(".") : current_dir);
    rest = name;
  }
  // '\\' and '/' separate components alike. A name spelt with one of them is split on it
  // as it stands; one that mixes them is split on a copy with its backslashes turned.
  char separator = '/';
  std::string turned;
  if (rest.find('\\') != std::string_view::npos) {
    if (rest.find('/') == std::string_view::npos) {
      separator = '\\';
    } else {
      turned.assign(rest);
      std::replace(turned.begin(), turned.end(), '\\', '/');
      rest = turned;
    }
  }
  // The path grows in place from the directory the name starts in, a component at a time:
  // a name is resolved in one string, made once with room for the whole name (a separator
  // after the directory, none after the root, and the components with theirs).
  std::string path;
  path.reserve(start.size() + (start.empty() || start.back() == '/' ? 0 : 1) + rest.size());
  path.assign(start);
  const size_t base_size = path.size();
  std::string_view part;

  // Most names the BBS's files give are spelt as the files are (or differ only in the last
  // component's case): the whole path is asked for at once, then its directory, instead of
  // every directory on the way from the root. Where the whole path is there, so is every
  // directory on it, and the walk below would come to the same path; a name with "." or
  // ".." in it is left to the walk, which goes up by the name and not by the host's links.
  bool plain = true;            // no "." or ".." on the way
  size_t last_dir = base_size;  // where the last component starts
  std::string_view last;
  for (size_t i = 0; plain && NextComponent(rest, separator, i, part);) {
    if (part == "." || part == "..") plain = false;
    if (part.empty() || !plain) continue;
    last_dir = path.size();
    last = part;
    Append(path, part);
  }
  if (plain && !last.empty()) {
    if (exists(path)) return {std::move(path), true};
    // Only the last component to look for in a directory that is there: the walk would go
    // through the same directories, each there as spelt, and search this one.
    path.resize(last_dir);
    if (last_dir == base_size || exists(path)) {
      const std::optional<std::string> match = find(path, last);
      Append(path, match ? std::string_view(*match) : last);
      return {std::move(path), match.has_value()};
    }
  }
  path.resize(base_size);

  bool found = true;
  bool seen = false;  // path was seen to be there by the last component matched
  for (size_t i = 0; NextComponent(rest, separator, i, part);) {
    if (part.empty()) continue;
    if (part == ".") continue;
    if (part == "..") {
      path.resize(ParentLength(path));
      seen = false;
      continue;
    }
    const size_t dir_size = path.size();
    Append(path, part);
    if (!found) continue;  // once lost, the rest is spelt as given
    if (exists(path)) {
      seen = true;
      continue;
    }
    path.resize(dir_size);
    const std::optional<std::string> match = find(path, part);
    // Not there: the rest is where it would be created, spelt as given.
    if (!match) found = false;
    seen = match.has_value();
    Append(path, match ? std::string_view(*match) : part);
  }
  // A name of no components, or ending in "." or "..", names the directory reached, which
  // must be there too (a drive may be mapped to a directory that is not).
  if (found && !seen) found = exists(path);
  return {std::move(path), found};
}

// ---------------------------------------------------------------- host files

namespace {

class HostFile : public File {
 public:
  HostFile(int fd, std::string path, FileCalls& calls)
      : fd_(fd), path_(std::move(path)), calls_(calls) {}
  ~HostFile() override { ::close(fd_); }  // closing also releases the lock

  size_t Read(void* buffer, size_t size) override {
    return ReadFully(buffer, size,
                     [&](char* out, size_t want, size_t) { return calls_.Read(fd_, out, want); });
  }

  size_t ReadAt(uint64_t position, void* buffer, size_t size) override {
    return ReadFully(buffer, size, [&](char* out, size_t want, size_t done) {
      return calls_.ReadAt(fd_, out, want, position + done);
    });
  }

  void Write(std::string_view bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      const long put = calls_.Write(fd_, bytes.data() + done, bytes.size() - done);
      if (put < 0) {
        if (errno == EINTR) continue;
        Fail(RuntimeFailure::kDiskWrite, "write");
      }
      if (put == 0) {
        errno = ENOSPC;  // nothing taken and no error: the disk is full
        Fail(RuntimeFailure::kDiskWrite, "write");
      }
      done += static_cast<size_t>(put);
    }
  }

  void Seek(uint64_t position) override {
    if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) {
      Fail(RuntimeFailure::kDiskRead, "seek");
    }
  }

  uint64_t Position() override {
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0) Fail(RuntimeFailure::kDiskRead, "seek");
    return static_cast<uint64_t>(at);
  }

  uint64_t Size() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) Fail(RuntimeFailure::kDiskRead, "size");
    return static_cast<uint64_t>(st.st_size);
  }

  void Truncate(uint64_t size) override {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
      Fail(RuntimeFailure::kDiskWrite, "truncate");
    }
  }

  const std::string& HostPath() const override { return path_; }

 private:
  // Reads until `size` bytes are in or the file ends, going on after a signal: `read_some`
  // reads at most `want` bytes to `out`, `done` bytes having been read before.
  template <typename ReadSome>
  size_t ReadFully(void* buffer, size_t size, ReadSome read_some) {
    auto* out = static_cast<char*>(buffer);
    size_t total = 0;
    while (total < size) {
      const long got = read_some(out + total, size - total, total);
      if (got < 0) {
        if (errno == EINTR) continue;
        Fail(RuntimeFailure::kDiskRead, "read");
      }
      if (got == 0) break;
      total += static_cast<size_t>(got);
    }
    return total;
  }

  [[noreturn]] void Fail(int code, const char* action) {
    const int error = errno;
    throw RuntimeFailure(code,
                         std::string(action) + " failed on " + path_ + ": " + std::strerror(error));
  }

  int fd_;
  std::string path_;
  FileCalls& calls_;
};

FileCalls& RealCalls() {
  static FileCalls calls;
  return calls;
}

bool HostExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The directory read through once, keeping only the name that matches: of names that differ
// only in case, the first in byte order, whatever order the directory gives them in.
std::optional<std::string> HostFind(const std::string& dir, std::string_view name) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> match;
  while (const dirent* entry = ::readdir(d)) {
    const std::string_view n = entry->d_name;
    if (n == "." || n == "..") continue;
    if (SameButForCase(n, name) && (!match || n < *match)) match = n;
  }
  ::closedir(d);
  return match;
}

// Takes the lock of a sharing mode, waiting up to a second for another program to let
// go of it; why not when it could not.
FileResult LockForSharing(int fd, Share share) {
  if (share == Share::kDenyNone) return {};
  const int operation = (share == Share::kDenyAll ? LOCK_EX : LOCK_SH) | LOCK_NB;
  constexpr int kTries = 20;
  for (int attempt = 0;; ++attempt) {
    if (::flock(fd, operation) == 0) return {};
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return FileResult::Failed(std::strerror(errno));
    if (attempt + 1 >= kTries)
      return FileResult::Failed("another program holds it locked (waited a second)");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::string CurrentDirectory() {
  char buffer[4096];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return ".";
  return buffer;
}

}  // namespace

long FileCalls::Read(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }
long FileCalls::ReadAt(int fd, void* buffer, size_t size, uint64_t position) {
  return ::pread(fd, buffer, size, static_cast<off_t>(position));
}
long FileCalls::Write(int fd, const void* bytes, size_t size) { return ::write(fd, bytes, size); }

DosFileSystem::DosFileSystem(std::string current_dir, std::map<char, std::string> drives,
                             FileCalls* calls)
    : current_dir_(current_dir.empty() ? CurrentDirectory() : std::move(current_dir)),
      calls_(calls != nullptr ? calls : &RealCalls()) {
  for (auto& [letter, dir] : drives) MapDrive(letter, std::move(dir));
}

void DosFileSystem::MapDrive(char letter, std::string host_dir) {
  drives_[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] =
      std::move(host_dir);
}

ResolvedName DosFileSystem::Resolve(std::string_view dos_name) {
  return ResolveDosName(dos_name, current_dir_, drives_, HostExists, HostFind);
}

std::unique_ptr<File> DosFileSystem::Failed(std::string reason) {
  open_failure_ = std::move(reason);
  return nullptr;
}

std::unique_ptr<File> DosFileSystem::Open(std::string_view dos_name, OpenMode mode, Share share) {
  open_failure_.clear();
  const ResolvedName where = Resolve(dos_name);
  if (where.host_path.empty()) return Failed("its drive or directory does not exist");
  if (!where.found && mode != OpenMode::kCreate) {
    return Failed(where.host_path + ": " + std::strerror(ENOENT));
  }

  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::kRead:
      flags |= O_RDONLY;
      break;
    case OpenMode::kReadWrite:
      flags |= O_RDWR;
      break;
    // Truncated only once the lock is held, so a file another program holds is not cut.
    case OpenMode::kCreate:
      flags |= O_RDWR | O_CREAT;
      break;
    case OpenMode::kAppend:
      flags |= O_WRONLY | O_APPEND;
      break;
  }
  int fd;
  do {
    fd = ::open(where.host_path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Failed(where.host_path + ": " + std::strerror(errno));

  struct stat st {};
  FileResult locked;
  if (::fstat(fd, &st) != 0) {
    locked = FileResult::Failed(std::strerror(errno));
  } else if (S_ISDIR(st.st_mode)) {
    locked = FileResult::Failed(std::strerror(EISDIR));
  } else {
    locked = LockForSharing(fd, share);
  }
  if (!locked) {
    ::close(fd);
    return Failed(where.host_path + ": " + locked.reason());
  }
  auto file = std::make_unique<HostFile>(fd, where.host_path, *calls_);
  if (mode == OpenMode::kCreate) file->Truncate(0);
  return file;
}

bool DosFileSystem::Exists(std::string_view dos_name) { return Resolve(dos_name).found; }

bool DosFileSystem::Remove(std::string_view dos_name) {
  const ResolvedName where = Resolve(dos_name);
  return where.found && ::unlink(where.host_path.c_str()) == 0;
}

bool DosFileSystem::Rename(std::string_view from, std::string_view to) {
  const ResolvedName source = Resolve(from);
  const ResolvedName target = Resolve(to);
  if (!source.found || target.host_path.empty()) return false;
  return ::rename(source.host_path.c_str(), target.host_path.c_str()) == 0;
}

FileResult DosFileSystem::AppendBytes(std::string_view dos_name, std::string_view bytes) {
  const ResolvedName where = Resolve(dos_name);
  if (where.host_path.empty()) return FileResult::Failed("its drive or directory does not exist");
  const int fd = ::open(where.host_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return FileResult::Failed(where.host_path + ": " + std::strerror(errno));
  long put;
  do {
    put = calls_->Write(fd, bytes.data(), bytes.size());  // one call: lines interleave whole
  } while (put < 0 && errno == EINTR);
  const int write_error = errno;
  const bool closed = ::close(fd) == 0;
  const int close_error = errno;
  if (put < 0) return FileResult::Failed(where.host_path + ": " + std::strerror(write_error));
  if (put != static_cast<long>(bytes.size())) {
    return FileResult::Failed(where.host_path + ": only " + std::to_string(put) + " of " +
                              std::to_string(bytes.size()) + " bytes written");
  }
  if (!closed) return FileResult::Failed(where.host_path + ": " + std::strerror(close_error));
  return {};
}

}  // namespace yoxi
