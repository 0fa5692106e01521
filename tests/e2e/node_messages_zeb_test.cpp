// Node messages through the built zeb on a socket pair: a message that another line left
// for line 1 appears at the door's first screen clear and waits for Enter, and the
// caller's answer to the report's message question sends one to line 2, as the BBS
// and the other lines find it in the files.
#include <gtest/gtest.h>

#include <string>

#include "door/chat/node_messages.h"
#include "tests/e2e/report_bbs.h"
#include "tests/e2e/report_screen.h"

namespace zeb::testing {
namespace {

using yoxi::testing::ZebProcess;

constexpr int kTimeout = 10000;

// At the report's message question the caller answers Yes, chooses line 2 and types keys:
// Door Dan's NODE2.RA holds "Hello Dan" from John Caller on line 1, and the door ends
// after the statistics.
void SendHelloToDan(ZebProcess& zeb, const ReportBbs& bbs, const std::string& keys) {
  ASSERT_TRUE(zeb.WaitForText("Do you want to send a message to other users on-line ?", kTimeout))
      << zeb.error_output();
  zeb.Send("y");
  ASSERT_TRUE(zeb.WaitForText("Choose a user (enter the line number): ", kTimeout));
  zeb.Send("2\r");
  ASSERT_TRUE(zeb.WaitForText("Message to Door Dan", kTimeout));
  zeb.Send(keys);
  ASSERT_TRUE(zeb.WaitForText("Message sent", kTimeout));
  EXPECT_EQ(bbs.dir().Read("ra/NODE2.RA"), yoxi::NodeMessageBlock("John Caller", 1, "Hello Dan"));

  ASSERT_TRUE(zeb.WaitForText("Today's Callers Statistics", kTimeout));
  zeb.Send("\r");
  EXPECT_EQ(zeb.Wait(kTimeout), 0);
}

TEST(NodeMessagesInTheDoor, ShownAtTheFirstClearAndSentFromTheQuestion) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  ReportBbs bbs(false, {"MESSAGE=YES"});
  yoxi::fixture::WriteNodeMessages(bbs.system(), 1,
                                   yoxi::NodeMessageBlock("Door Dan", 2, "Hi John"));
  ZebProcess zeb(bbs.Options());

  ASSERT_TRUE(zeb.WaitForText("Press (Enter) to continue:", kTimeout)) << zeb.error_output();
  const CallerScreen shown = RenderAnsi(zeb.received());
  EXPECT_EQ(shown.Row(1), std::string(80, ' '));
  EXPECT_EQ(shown.Row(2), std::string(80, ' '));
  EXPECT_EQ(shown.Cells(3, 1, 13), " Door Dan  2:");
  EXPECT_EQ(shown.Cells(4, 1, 10), "\"Hi John\" ");
  EXPECT_EQ(shown.Cells(6, 1, 27), "Press (Enter) to continue: ");
  EXPECT_FALSE(bbs.dir().Exists("ra/NODE1.RA")) << "taken away from its shared name while shown";

  zeb.Send("\r");
  ASSERT_NO_FATAL_FAILURE(SendHelloToDan(zeb, bbs, "Hello Dan\r"));
  EXPECT_FALSE(bbs.dir().Exists("ra/NODE1.RA"));
  EXPECT_FALSE(bbs.dir().Exists("ra/NODE1.RA.YOXI"));
}

// A caller's terminal sends Home as ESC [ 1 ~ (PuTTY) and Shift-Tab as ESC [ Z: Home
// moves to the start of his message and Shift-Tab does nothing, where an ESC would have
// cancelled the message.
TEST(NodeMessagesInTheDoor, ACallersHomeKeyEditsTheMessageInsteadOfCancellingIt) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  ReportBbs bbs(false, {"MESSAGE=YES"});
  ZebProcess zeb(bbs.Options());
  SendHelloToDan(zeb, bbs, "Dan\x1b[1~Hello \x1b[Z\r");
}

// With --del-key=backspace a caller's DEL (127, the Backspace key of Linux terminals and
// PuTTY) rubs out the character before the cursor, and his Delete key (ESC [ 3 ~) the one
// under it.
TEST(NodeMessagesInTheDoor, ACallersDelIsBackspaceWhenTheSysopSaysSo) {
  if (ZebProcess::Binary().empty()) GTEST_SKIP() << "ZEB_BINARY is not set";
  ReportBbs bbs(false, {"MESSAGE=YES"});
  ZebProcess::Options options = bbs.Options();
  options.args.push_back("--del-key=backspace");
  ZebProcess zeb(options);
  SendHelloToDan(zeb, bbs, "Helo\x7f\x7fllo DaXn\x1b[D\x1b[D\x1b[3~\r");
}

}  // namespace
}  // namespace zeb::testing
