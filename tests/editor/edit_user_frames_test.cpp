// The user editor's three frames drawn on a blank local screen, compared with golden
// pictures in tests/golden (the 80 x 25 characters, then the foreground and background of
// every cell), so that a change to a frame shows as a readable diff. ZEB_UPDATE_GOLDEN=1
// writes the pictures afresh (read the diff before committing them).
#include "door/editor/edit_user_frames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "door/term/local_screen.h"
#include "tests/e2e/report_screen.h"

namespace yoxi {
namespace {

namespace fs = std::filesystem;

fs::path GoldenFile(const std::string& name) {
  return fs::path(__FILE__).parent_path().parent_path() / "golden" / name;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(EditUserFrames, DrawTheirGoldenPictures) {
  const struct {
    const char* golden;
    const std::vector<uint8_t>& frame;
    int column, row;
  } frames[] = {
      {"edit_user_main_frame.txt", MainFrame(), kMainFrameColumn, kMainFrameRow},
      {"edit_user_flags_frame.txt", FlagsFrame(), kFlagsFrameColumn, kFlagsFrameRow},
      {"edit_user_password_frame.txt", PasswordFrame(), kPasswordFrameColumn, kPasswordFrameRow},
  };
  for (const auto& f : frames) {
    SCOPED_TRACE(f.golden);
    LocalScreen screen;
    screen.ClearWindow(7);
    DrawScreenFrame(screen.video, f.frame, f.column, f.row);
    const std::string picture = zeb::testing::GoldenText(screen.video);
    if (std::getenv("ZEB_UPDATE_GOLDEN") != nullptr) {
      std::ofstream(GoldenFile(f.golden), std::ios::binary) << picture;
      continue;
    }
    EXPECT_EQ(picture, ReadFile(GoldenFile(f.golden)));
  }
}

}  // namespace
}  // namespace yoxi
