// What the fuzz targets over BBS files share: a scratch BBS directory per process, cleaned
// before each run; a file system kept inside it (names read from a damaged file may lead
// anywhere on the host, "..\..\" or "/dev/tty" among them, and a fuzzer must neither read
// a device that blocks nor write outside its directory); and the cutting of one input into
// the files of a run.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/files.h"

namespace yoxi::fuzzing {

// Between the pieces of an input: what follows is the next file.
inline constexpr std::string_view kPieceMark = "\n--8<--\n";

// The input cut at the marks into count pieces; missing pieces are empty and the last
// piece takes the rest as it is.
inline std::vector<std::string> SplitPieces(std::string_view input, size_t count) {
  std::vector<std::string> pieces;
  while (pieces.size() + 1 < count) {
    const size_t at = input.find(kPieceMark);
    if (at == std::string_view::npos) break;
    pieces.emplace_back(input.substr(0, at));
    input.remove_prefix(at + kPieceMark.size());
  }
  pieces.emplace_back(input);
  pieces.resize(count);
  return pieces;
}

// The pieces joined again (for building seeds).
inline std::string JoinPieces(const std::vector<std::string>& pieces) {
  std::string joined;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) joined += kPieceMark;
    joined += pieces[i];
  }
  return joined;
}

// One temporary directory for the whole process, emptied at every Clean.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "yoxi-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot make a scratch directory");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }

  // Removes everything inside.
  void Clean() const {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
      std::filesystem::remove_all(entry.path(), ignored);
  }

  void Write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // Every regular file below the directory with its content, by relative name.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      files[std::filesystem::relative(entry.path(), path_).string()] =
          std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return files;
  }

 private:
  std::string path_;
};

// The real file system with the scratch directory as the current directory, refusing
// every name that resolves to a place outside it.
class ConfinedFiles : public FileSystem {
 public:
  explicit ConfinedFiles(const std::string& root)
      : inner_(root), root_(std::filesystem::path(root).lexically_normal().string()) {}

  std::unique_ptr<File> Open(std::string_view dos_name, OpenMode mode, Share share) override {
    return Inside(dos_name) ? inner_.Open(dos_name, mode, share) : nullptr;
  }
  bool Exists(std::string_view dos_name) override {
    return Inside(dos_name) && inner_.Exists(dos_name);
  }
  bool Remove(std::string_view dos_name) override {
    return Inside(dos_name) && inner_.Remove(dos_name);
  }
  bool Rename(std::string_view from, std::string_view to) override {
    return Inside(from) && Inside(to) && inner_.Rename(from, to);
  }
  bool AppendBytes(std::string_view dos_name, std::string_view bytes) override {
    return Inside(dos_name) && inner_.AppendBytes(dos_name, bytes);
  }
  ResolvedName Resolve(std::string_view dos_name) override {
    if (!Inside(dos_name)) return ResolvedName{};
    return inner_.Resolve(dos_name);
  }

 private:
  bool Inside(std::string_view dos_name) {
    const std::string host = inner_.Resolve(dos_name).host_path;
    if (host.empty()) return false;
    const std::string normal = std::filesystem::path(host).lexically_normal().string();
    return normal.size() > root_.size() + 1 && normal.compare(0, root_.size(), root_) == 0 &&
           normal[root_.size()] == '/';
  }

  DosFileSystem inner_;
  std::string root_;
};

}  // namespace yoxi::fuzzing
