// The user editor's three frames drawn on a blank local screen, compared with golden
// pictures in tests/golden (the 80 x 25 characters, then the foreground and background of
// every cell), so that a change to a frame shows as a readable diff. ZEB_UPDATE_GOLDEN=1
// writes the pictures afresh (read the diff before committing them).
#include "door/editor/edit_user_frames.h"

#include <gtest/gtest.h>

#include <string>

#include "door/term/local_screen.h"
#include "tests/e2e/report_screen.h"

namespace yoxi {
namespace {

TEST(EditUserFrames, DrawTheirGoldenPictures) {
  const struct {
    const char* golden;
    const std::vector<uint8_t>& frame;
    const FramePicture& picture;
    int column, row;
  } frames[] = {
      {"edit_user_main_frame.txt", MainFrame(), MainFramePicture(), kMainFrameColumn,
       kMainFrameRow},
      {"edit_user_flags_frame.txt", FlagsFrame(), FlagsFramePicture(), kFlagsFrameColumn,
       kFlagsFrameRow},
      {"edit_user_password_frame.txt", PasswordFrame(), PasswordFramePicture(),
       kPasswordFrameColumn, kPasswordFrameRow},
  };
  for (const auto& f : frames) {
    SCOPED_TRACE(f.golden);
    LocalScreen screen;
    screen.ClearWindow(7);
    DrawScreenFrame(screen.video, f.frame, f.column, f.row);
    const std::string picture = zeb::testing::GoldenText(screen.video);
    EXPECT_EQ(picture, zeb::testing::StoredGolden(f.golden, picture));
    // What the editor puts on the screen: the same picture.
    LocalScreen shown;
    shown.ClearWindow(7);
    f.picture.Draw(shown.video);
    EXPECT_EQ(zeb::testing::GoldenText(shown.video), picture);
  }
}

}  // namespace
}  // namespace yoxi
