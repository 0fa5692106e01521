// A temporary directory for one test, removed with everything in it at the end, with
// helpers to write and read the files in it.
#pragma once

#include <string>

namespace yoxi::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory's host path (no trailing slash).
  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string Path(const std::string& name) const;
  // Writes a file (making missing directories); gives its host path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  // Makes a subdirectory (and its parents); gives its host path.
  std::string MakeDir(const std::string& name) const;
  // The whole file, or the empty text when it does not exist.
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  void Remove(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace yoxi::testing
