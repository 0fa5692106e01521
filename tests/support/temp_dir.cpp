/*
 * Makes a uniquely named directory under the system's temporary path, resolves the names given to
 * its file helpers against it, and deletes the whole tree on destruction.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "tools/bbs_fixture.h"

namespace yoxi::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "yoxi-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern holds the real name afterwards and
  // path_ must be copied from it after the call.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary directory");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // This overload reports a failed removal through ignored instead of throwing filesystem_error,
  // which would end the program if it left a destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Path(const std::string& name) const { return path_ + "/" + name; }

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  return fixture::WriteBytes(path_, name, bytes);
}

std::string TempDir::MakeDir(const std::string& name) const {
  std::filesystem::create_directories(Path(name));
  return Path(name);
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  if (!in) return {};
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool TempDir::Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

void TempDir::Remove(const std::string& name) const {
  std::error_code ignored;
  std::filesystem::remove(Path(name), ignored);
}

}  // namespace yoxi::testing
