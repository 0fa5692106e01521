// A file system held in memory for the fuzz targets: DOS names resolve exactly as on the
// host (the same ResolveDosName, drive letters, "..", names matched without regard to
// case), but every file lives in a map, so a run makes no file or directory on the host
// and a name that leads outside the tree ("..\..\", "/dev/tty") simply finds nothing.
// Sharing modes are not enforced: one process, one door.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"

// What a fuzz target is built of besides the door (its files in memory, its caller's line)
// is called all the time and tells the fuzzer nothing about the door: its functions are
// kept out of the coverage that steers the fuzzer, and out of the dynamic-type checks (the
// door reaches them only through their interfaces). The door's code is instrumented as ever.
#if defined(__clang__)
#define YOXI_FUZZ_PLUMBING __attribute__((no_sanitize("coverage", "vptr")))
#else
#define YOXI_FUZZ_PLUMBING
#endif

namespace yoxi::fuzzing {

class MemoryFiles : public FileSystem {
 public:
  // root is the host directory that stands for the current directory; it and its parents
  // exist as directories.
  explicit MemoryFiles(std::string root = "/bbs") : root_(std::move(root)) { Clear(); }

  // Forgets every file and directory but the root, and the drive map (nothing to do when
  // nothing came since the last time). Their map nodes, and the bytes of the files no
  // longer open, are kept for the files and directories to come: a fuzzer makes the same
  // few for every input.
  YOXI_FUZZ_PLUMBING void Clear() {
    if (cleared_at_ == names_changed_) return;
    while (!files_.empty()) Retire(files_.extract(files_.begin()));
    while (!dirs_.empty()) spare_dirs_.push_back(dirs_.extract(dirs_.begin()));
    drives_.clear();
    ++names_changed_;
    AddDirectory(root_);
    cleared_at_ = names_changed_;
  }

  YOXI_FUZZ_PLUMBING const std::string& root() const { return root_; }

  // A directory (and its parents) by host path.
  YOXI_FUZZ_PLUMBING void AddDirectory(const std::string& host_dir) {
    std::string path = host_dir;
    while (!path.empty() && InsertDirectory(path)) {
      ++names_changed_;
      const size_t slash = path.rfind('/');
      if (slash == std::string::npos) break;
      path = slash == 0 ? (path == "/" ? std::string() : std::string("/")) : path.substr(0, slash);
    }
  }

  YOXI_FUZZ_PLUMBING void MapDrive(char letter, std::string host_dir) {
    drives_[letter] = std::move(host_dir);
    ++names_changed_;
  }

  // A file of the root directory (or, with a slash in it, below it) by name.
  YOXI_FUZZ_PLUMBING void Put(std::string_view name, std::string_view bytes) {
    Add(name).Assign(bytes);
  }
  // The same, with bytes that stay where they are until the next Clear (a fuzzer's input
  // does for its run): the file reads them there, and copies them only when it is changed.
  YOXI_FUZZ_PLUMBING void Lend(std::string_view name, std::string_view bytes) {
    Add(name).Lend(bytes);
  }

  // The content of a file by host path (nullopt when there is none).
  YOXI_FUZZ_PLUMBING std::optional<std::string> Content(const std::string& host_path) const {
    auto it = files_.find(host_path);
    if (it == files_.end()) return std::nullopt;
    return std::string(it->second->view());
  }

  // The host path of every file.
  YOXI_FUZZ_PLUMBING std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    paths.reserve(files_.size());
    for (const auto& entry : files_) paths.push_back(entry.first);
    return paths;
  }

  // Every file with its content at one moment, for Matches: the bytes of a lent file where
  // they stand (a change to the file goes into a copy of its own, never there), a copy of
  // the others'.
  class Snapshot {
   public:
    // Whether a file of that host path was there.
    YOXI_FUZZ_PLUMBING bool Has(std::string_view host_path) const {
      return std::any_of(files_.begin(), files_.end(),
                         [host_path](const Kept& kept) { return kept.path == host_path; });
    }

   private:
    friend class MemoryFiles;
    struct Kept {
      std::string path;
      std::string_view lent;
      std::string own;
      bool is_lent = false;
      YOXI_FUZZ_PLUMBING std::string_view view() const {
        return is_lent ? lent : std::string_view(own);
      }
    };
    std::vector<Kept> files_;
  };
  YOXI_FUZZ_PLUMBING Snapshot TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.files_.reserve(files_.size());
    for (const auto& [path, bytes] : files_) {
      Snapshot::Kept& kept = snapshot.files_.emplace_back();
      kept.path = path;
      kept.is_lent = bytes->is_lent();
      if (kept.is_lent) {
        kept.lent = bytes->view();
      } else {
        kept.own = bytes->view();
      }
    }
    return snapshot;
  }

  // Whether the files are those of a Snapshot, each with the content it had.
  YOXI_FUZZ_PLUMBING bool Matches(const Snapshot& snapshot) const {
    if (files_.size() != snapshot.files_.size()) return false;
    for (const Snapshot::Kept& kept : snapshot.files_) {
      const auto file = files_.find(kept.path);
      if (file == files_.end() || file->second->view() != kept.view()) return false;
    }
    return true;
  }

  YOXI_FUZZ_PLUMBING ResolvedName Resolve(std::string_view dos_name) override {
    return ResolveDosName(
        dos_name, root_, drives_,
        [this](const std::string& path)
            YOXI_FUZZ_PLUMBING { return files_.count(path) || dirs_.count(path); },
        [this](const std::string& dir, std::string_view name)
            YOXI_FUZZ_PLUMBING { return FindButForCase(dir, name); });
  }

  YOXI_FUZZ_PLUMBING std::unique_ptr<File> Open(std::string_view dos_name, OpenMode mode,
                                                Share) override {
    ResolvedName where = Resolve(dos_name);
    if (where.host_path.empty() || dirs_.count(where.host_path)) return nullptr;
    if (!where.found && mode != OpenMode::kCreate) return nullptr;
    auto it = files_.find(where.host_path);
    if (it == files_.end()) {
      if (mode != OpenMode::kCreate || !ParentExists(where.host_path)) return nullptr;
      it = MakeFile(where.host_path);
      ++names_changed_;
    }
    if (mode == OpenMode::kCreate) it->second->Clear();
    return std::make_unique<MemoryFile>(it->second, std::move(where.host_path), mode);
  }

  YOXI_FUZZ_PLUMBING bool Exists(std::string_view dos_name) override {
    return Resolve(dos_name).found;
  }

  YOXI_FUZZ_PLUMBING bool Remove(std::string_view dos_name) override {
    const ResolvedName where = Resolve(dos_name);
    const auto it = where.found ? files_.find(where.host_path) : files_.end();
    if (it == files_.end()) return false;
    Retire(files_.extract(it));
    ++names_changed_;
    return true;
  }

  YOXI_FUZZ_PLUMBING bool Rename(std::string_view from, std::string_view to) override {
    const ResolvedName source = Resolve(from);
    const ResolvedName target = Resolve(to);
    if (!source.found || target.host_path.empty() || !files_.count(source.host_path) ||
        dirs_.count(target.host_path) || !ParentExists(target.host_path))
      return false;
    if (source.host_path == target.host_path) return true;
    auto bytes = files_[source.host_path];
    files_.erase(source.host_path);
    files_[target.host_path] = std::move(bytes);
    ++names_changed_;
    return true;
  }

  YOXI_FUZZ_PLUMBING FileResult AppendBytes(std::string_view dos_name,
                                            std::string_view bytes) override {
    const ResolvedName where = Resolve(dos_name);
    if (where.host_path.empty() || dirs_.count(where.host_path))
      return FileResult::Failed("no such file");
    auto it = files_.find(where.host_path);
    if (it == files_.end()) {
      if (!ParentExists(where.host_path)) return FileResult::Failed("no such directory");
      it = MakeFile(where.host_path);
      ++names_changed_;
    }
    it->second->Own().append(bytes);
    return {};
  }

 private:
  // A file's bytes: its own, or bytes lent to it, copied into its own at the first change.
  class Bytes {
   public:
    // Bytes of its own, a copy of these.
    YOXI_FUZZ_PLUMBING void Assign(std::string_view bytes) {
      own_.assign(bytes);
      is_lent_ = false;
    }
    // Bytes lent to it, read where they stand.
    YOXI_FUZZ_PLUMBING void Lend(std::string_view bytes) {
      own_.clear();
      lent_ = bytes;
      is_lent_ = true;
    }
    YOXI_FUZZ_PLUMBING std::string_view view() const {
      return is_lent_ ? lent_ : std::string_view(own_);
    }
    YOXI_FUZZ_PLUMBING size_t size() const { return view().size(); }
    YOXI_FUZZ_PLUMBING bool is_lent() const { return is_lent_; }
    YOXI_FUZZ_PLUMBING size_t room() const { return own_.capacity(); }
    YOXI_FUZZ_PLUMBING std::string& Own() {
      if (is_lent_) {
        own_.assign(lent_);
        is_lent_ = false;
      }
      return own_;
    }
    YOXI_FUZZ_PLUMBING void Clear() {
      own_.clear();
      is_lent_ = false;
    }

   private:
    std::string own_;
    std::string_view lent_;
    bool is_lent_ = false;
  };

  using Files = std::unordered_map<std::string, std::shared_ptr<Bytes>>;

  // The file of a name as Put and Lend take it, empty; one of that name is replaced (a file
  // still open keeps the bytes it had).
  YOXI_FUZZ_PLUMBING Bytes& Add(std::string_view name) {
    path_.clear();
    if (!name.starts_with('/')) path_.append(root_).append("/");
    path_.append(name);
    AddDirectory(path_.substr(0, path_.rfind('/')));
    ++names_changed_;
    const auto it = files_.find(path_);
    if (it == files_.end()) return *MakeFile(path_)->second;
    it->second = std::make_shared<Bytes>();
    return *it->second;
  }

  // A new empty file of a host path that is no file yet, in a map node and bytes kept from
  // files gone when there are any.
  YOXI_FUZZ_PLUMBING Files::iterator MakeFile(const std::string& host_path) {
    if (spare_files_.empty()) return files_.emplace(host_path, std::make_shared<Bytes>()).first;
    Files::node_type node = std::move(spare_files_.back());
    spare_files_.pop_back();
    node.key().assign(host_path);
    if (node.mapped()) {
      node.mapped()->Clear();
    } else {
      node.mapped() = std::make_shared<Bytes>();
    }
    return files_.insert(std::move(node)).position;
  }

  // Keeps the map node of a file gone, and its bytes when no open file has them and they
  // took no more room than a fuzzer's file needs.
  YOXI_FUZZ_PLUMBING void Retire(Files::node_type node) {
    constexpr size_t kKeptRoom = 64 << 10;
    if (node.mapped().use_count() != 1 || node.mapped()->room() > kKeptRoom) node.mapped().reset();
    spare_files_.push_back(std::move(node));
  }

  // Makes a directory that is not there, in a map node kept from one gone when there is
  // one; false when it is there.
  YOXI_FUZZ_PLUMBING bool InsertDirectory(const std::string& host_dir) {
    if (dirs_.count(host_dir)) return false;
    if (spare_dirs_.empty()) return dirs_.insert(host_dir).second;
    auto node = std::move(spare_dirs_.back());
    spare_dirs_.pop_back();
    node.value().assign(host_dir);
    dirs_.insert(std::move(node));
    return true;
  }

  class MemoryFile : public File {
   public:
    MemoryFile(std::shared_ptr<Bytes> bytes, std::string path, OpenMode mode)
        : bytes_(std::move(bytes)), path_(std::move(path)), mode_(mode) {}

    YOXI_FUZZ_PLUMBING size_t Read(void* buffer, size_t size) override {
      if (mode_ == OpenMode::kAppend)
        throw RuntimeFailure(RuntimeFailure::kDiskRead,
                             "read failed on " + path_ + ": Bad file descriptor");
      const std::string_view bytes = bytes_->view();
      if (at_ >= bytes.size()) return 0;
      const size_t got = std::min<uint64_t>(size, bytes.size() - at_);
      std::memcpy(buffer, bytes.data() + at_, got);
      at_ += got;
      return got;
    }
    YOXI_FUZZ_PLUMBING void Write(std::string_view bytes) override {
      if (mode_ == OpenMode::kRead)
        throw RuntimeFailure(RuntimeFailure::kDiskWrite,
                             "write failed on " + path_ + ": Bad file descriptor");
      if (mode_ == OpenMode::kAppend) at_ = bytes_->size();
      // A record number read from a damaged file may put the position far out; the disk
      // of a BBS would be full long before.
      if (at_ + bytes.size() > kLargestFile)
        throw RuntimeFailure(RuntimeFailure::kDiskWrite,
                             "write failed on " + path_ + ": No space left on device");
      std::string& own = bytes_->Own();
      if (at_ > own.size()) own.resize(at_, '\0');
      own.replace(at_, std::min<uint64_t>(bytes.size(), own.size() - at_), bytes);
      at_ += bytes.size();
    }
    YOXI_FUZZ_PLUMBING void Seek(uint64_t position) override { at_ = position; }
    YOXI_FUZZ_PLUMBING uint64_t Position() override { return at_; }
    YOXI_FUZZ_PLUMBING uint64_t Size() override { return bytes_->size(); }
    YOXI_FUZZ_PLUMBING void Truncate(uint64_t size) override {
      if (mode_ == OpenMode::kRead || size > kLargestFile)
        throw RuntimeFailure(RuntimeFailure::kDiskWrite,
                             "truncate failed on " + path_ + ": Invalid argument");
      bytes_->Own().resize(size, '\0');
    }
    YOXI_FUZZ_PLUMBING const std::string& HostPath() const override { return path_; }

   private:
    static constexpr uint64_t kLargestFile = 64u << 20;

    std::shared_ptr<Bytes> bytes_;
    std::string path_;
    OpenMode mode_;
    uint64_t at_ = 0;
  };

  // The names in a directory, in no particular order (a name is matched without regard
  // to case by the first in byte order of those that match); each directory's listing is
  // kept until a name comes or goes (a start-up searches the BBS directory for one name
  // after another, the report the front-ends' directories in turn), and made again in the
  // same room.
  YOXI_FUZZ_PLUMBING const std::vector<std::string>& Listing(const std::string& dir) {
    Listed& kept = listings_[dir];
    if (kept.at == names_changed_) return kept.names;
    kept.names.clear();
    const std::string prefix = dir == "/" ? "/" : dir + "/";
    auto take = [&](const std::string& path) YOXI_FUZZ_PLUMBING {
      if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return;
      const std::string_view rest = std::string_view(path).substr(prefix.size());
      if (rest.find('/') == std::string_view::npos) kept.names.emplace_back(rest);
    };
    for (const std::string& d : dirs_) take(d);
    for (const auto& entry : files_) take(entry.first);
    kept.at = names_changed_;
    return kept.names;
  }

  // The name in dir that is name but for case; of several, the first in byte order.
  YOXI_FUZZ_PLUMBING std::optional<std::string> FindButForCase(const std::string& dir,
                                                               std::string_view name) {
    if (!dirs_.count(dir)) return std::nullopt;
    const std::string* match = nullptr;
    for (const std::string& entry : Listing(dir)) {
      if (entry.size() == name.size() && SameButForCase(entry, name) &&
          (match == nullptr || entry < *match))
        match = &entry;
    }
    if (match == nullptr) return std::nullopt;
    return *match;
  }

  YOXI_FUZZ_PLUMBING bool ParentExists(const std::string& path) const {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    return dirs_.count(slash == 0 ? std::string("/") : path.substr(0, slash)) > 0;
  }

  std::string root_;
  // Looked up by the whole host path, as the name resolution asks for one path after
  // another.
  Files files_;
  std::unordered_set<std::string> dirs_;
  std::vector<Files::node_type> spare_files_;  // of files gone, for the files to come
  std::vector<std::unordered_set<std::string>::node_type> spare_dirs_;
  std::string path_;  // the host path of the file Put or Lend makes
  std::map<char, std::string> drives_;
  uint64_t names_changed_ = 0;          // counts every file, directory or drive that came or went
  uint64_t cleared_at_ = ~uint64_t{0};  // names_changed_ just after the last Clear
  struct Listed {
    uint64_t at = ~uint64_t{0};  // names_changed_ when the names were listed
    std::vector<std::string> names;
  };
  std::unordered_map<std::string, Listed> listings_;  // by host directory (a target's few)
};

}  // namespace yoxi::fuzzing
