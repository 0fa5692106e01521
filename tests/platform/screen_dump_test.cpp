#include "platform/screen_dump.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace yoxi {
namespace {

void Put(VideoMemory& screen, int column, int row, const std::string& text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) {
    screen.at(column + static_cast<int>(i), row) = Cell{static_cast<uint8_t>(text[i]), attr};
  }
}

// Row 1: a framed word in colours; row 2: a full line; row 3: blinking white on blue
// with an ESC byte in it; the rest blank.
VideoMemory SmallScreen() {
  VideoMemory screen;
  Put(screen, 0, 0, "\xc9\xcd\xbb", 0x1E);  // ╔═╗ yellow on blue
  Put(screen, 3, 0, "Hi\x03", 0x07);        // Hi♥
  Put(screen, 0, 1, std::string(80, '#'), 0x07);
  Put(screen, 0, 2,
      "\x1b"
      "x",
      0x9F);
  return screen;
}

TEST(ScreenDump, TextIsTwentyFiveLinesOfEightyCharacters) {
  const std::string text = ScreenDumpText(SmallScreen());
  std::string expected = "\u2554\u2550\u2557Hi\u2665" + std::string(74, ' ') + "\n" +
                         std::string(80, '#') + "\n" + "\u2190x" + std::string(78, ' ') + "\n";
  for (int row = 3; row < 25; ++row) expected += std::string(80, ' ') + "\n";
  EXPECT_EQ(text, expected);
}

TEST(ScreenDump, AnsiKeepsColoursAndColumns) {
  std::string expected =
      "\x1b[0;1;33;44m\xc9\xcd\xbb\x1b[0;37;40mHi\x03\r\n" +  // colours, then grey
      std::string(80, '#') +                                  // full: the viewer wraps
      "\x1b[0;1;5;37;44m x\x1b[0m\r\n";                       // ESC as a blank; reset
  for (int row = 3; row < 25; ++row) expected += "\r\n";
  expected += "\x1b[0m";
  EXPECT_EQ(ScreenDumpAnsi(SmallScreen()), expected);
}

TEST(ScreenDump, WritesTheFormTheNameAsksFor) {
  testing::TempDir dir;
  const VideoMemory screen = SmallScreen();
  struct {
    std::string name;
    std::string expected;
  } cases[] = {
      {"screen.txt", ScreenDumpText(screen)},
      {"SCREEN.ANS", ScreenDumpAnsi(screen)},
      {"screen.ans", ScreenDumpAnsi(screen)},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteScreenDump(dir.Path(c.name), screen)) << c.name;
    EXPECT_EQ(dir.Read(c.name), c.expected) << c.name;
  }
  const FileResult missing = WriteScreenDump(dir.Path("missing/screen.txt"), screen);
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.reason(), "No such file or directory");
}

}  // namespace
}  // namespace yoxi
