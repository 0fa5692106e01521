// The built door on a raw telnet socket with a UTF-8 caller and the link trace on: the
// negotiation comes first, box drawing arrives as UTF-8, telnet commands typed between
// keys are answered and taken out, and the trace holds both directions.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/keys_bbs.h"

namespace yoxi::testing {
namespace {

constexpr int kTimeout = 15000;

TEST(ZebOnTelnet, NegotiatesTranslatesAndTraces) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  KeysBbs bbs(KeysBbs::Setup{});
  ZebProcess::Options options = bbs.Run(ZebProcess::LinkKind::kSocket);
  const std::string trace = bbs.dir.Path("trace.txt");
  options.args = {"--telnet", "--charset=utf8", "--trace=" + trace,
                  "--screen-dump=" + bbs.dir.Path("screen.txt")};
  ZebProcess door(options);

  ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();
  const std::string greeting = "\xff\xfb\x01\xff\xfb\x03\xff\xfb\x00\xff\xfd\x00";
  EXPECT_EQ(door.received().substr(0, greeting.size()), greeting);
  EXPECT_NE(door.received().find("\u2500\u2500\u2500"), std::string::npos);  // the list's rule
  // No code page 437 byte of the rule (196) went out untranslated.
  EXPECT_EQ(door.received().find('\xc4'), std::string::npos);

  // A terminal-type request and Enter as a telnet client sends it (CR NUL), then at the
  // statistics' prompt Enter in the client's other newline form (CR LF).
  door.Send(std::string("\xff\xfd\x18\r\0", 5));
  bool statistics = false;
  for (int round = 0; round < 300 && !statistics; ++round) {
    const std::string& got = door.received();
    statistics = got.find(kPressEnter, got.find("- Ombrel")) != std::string::npos;
    door.Receive(50);
  }
  ASSERT_TRUE(statistics) << door.received();
  door.Send("\r\n");
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
  EXPECT_NE(door.received().find("\xff\xfc\x18"), std::string::npos);  // refused

  const std::string traced = bbs.dir.Read("trace.txt");
  EXPECT_NE(traced.find("> ff fb 01 ff fb 03 ff fb 00 ff fd 00"), std::string::npos) << traced;
  EXPECT_NE(traced.find("< ff fd 18 0d 00"), std::string::npos) << traced;
  EXPECT_NE(traced.find("e2 94 80"), std::string::npos);  // the rule as the wire carried it

  // The local screen as the door left it, 25 lines of 80 characters.
  const std::string screen = bbs.dir.Read("screen.txt");
  EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25);
  EXPECT_NE(screen.find("Returning to BBS"), std::string::npos) << screen;
}

}  // namespace
}  // namespace yoxi::testing
