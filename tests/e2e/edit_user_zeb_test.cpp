// The sysop's user editor in the built zeb: the caller on a socket, the sysop's console a
// pseudo-terminal read back through libvterm. Alt-E opens the form over the console, the
// sysop's keys edit the caller's record, and EXITINFO.BBS after the door ends holds what
// he kept, field by field; the caller receives nothing while the form is up.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "door/editor/password_checksum.h"
#include "tests/e2e/keys_bbs.h"

namespace yoxi::testing {
namespace {

constexpr int kTimeout = 10000;

// The sysop's keys as an xterm sends them.
constexpr const char* kAltE =
    "\x1b"
    "e";
constexpr const char* kShiftTab = "\x1b[Z";
constexpr const char* kCtrlY = "\x19";
constexpr const char* kEsc = "\x1b";

std::string Repeat(const std::string& keys, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += keys;
  return out;
}

// Collects until the console's rows satisfy the test (true) or the time is up.
bool ConsoleUntil(ZebProcess& door, const std::function<bool(const std::vector<std::string>&)>& ok,
                  std::vector<std::string>* rows) {
  for (int waited = 0; waited < kTimeout; waited += 50) {
    door.Receive(50);
    *rows = ConsoleRows(door.console_output());
    if (ok(*rows)) return true;
  }
  return false;
}

bool Contains(const std::string& row, const std::string& text) {
  return row.find(text) != std::string::npos;
}

// Whether the console's row (1-based) comes to hold the text (shown) or no longer holds
// it (not shown) in time.
::testing::AssertionResult ConsoleRow(ZebProcess& door, int row, const std::string& text,
                                      bool shown = true) {
  std::vector<std::string> rows;
  const auto ok = [&](const std::vector<std::string>& r) {
    return Contains(r[static_cast<size_t>(row - 1)], text) == shown;
  };
  if (ConsoleUntil(door, ok, &rows)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "row " << row << (shown ? " never showed \"" : " still shows \"") << text
         << "\": " << rows[static_cast<size_t>(row - 1)];
}

// The door runs on to its last prompt and back to the BBS.
void FinishReport(ZebProcess& door) {
  door.Send("\r");
  ASSERT_TRUE(door.WaitForText("- Ombrel", kTimeout)) << door.received();
  for (int waited = 0; waited < kTimeout; waited += 50) {
    const std::string& got = door.received();
    if (got.find(kPressEnter, got.find("- Ombrel")) != std::string::npos) break;
    door.Receive(50);
  }
  door.Send("\r");
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
}

// Where EXITINFO.BBS as written back differs from the record expected, one line for each
// byte (a byte of the user record by its offset there); empty when they are the same. The
// time of creation, which the write-back sets, is not compared.
std::string Differences(const ExitInfoRecord& written, const ExitInfoRecord& expected) {
  std::string out;
  for (size_t i = 0; i < kExitInfoSize; ++i) {
    if (i >= exitinfo::TimeOfCreation.offset &&
        i <= exitinfo::TimeOfCreation.offset + exitinfo::TimeOfCreation.width) {
      continue;
    }
    if (written.bytes[i] == expected.bytes[i]) continue;
    const bool in_user = i >= kUserRecordOffset && i < kUserRecordOffset + kUserRecordSize;
    out += (in_user ? "user offset " + std::to_string(i - kUserRecordOffset)
                    : "offset " + std::to_string(i)) +
           ": " + std::to_string(written.bytes[i]) + " written, " +
           std::to_string(expected.bytes[i]) + " expected\n";
  }
  return out;
}

TEST(EditUserEndToEnd, TheSysopsChangesReachExitInfoAndTheCallerSeesNothing) {
  KeysBbs bbs(KeysBbs::Setup{});
  const ExitInfoRecord before = bbs.ExitInfo();
  ZebProcess::Options options =
      bbs.Run(ZebProcess::LinkKind::kSocket, ZebProcess::ConsoleKind::kPty);
  options.args.push_back("--trace=" + bbs.dir.Path("trace.log"));
  ZebProcess door(options);
  ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();
  door.Receive(200);
  const size_t caller_had = door.received().size();

  door.SendConsole(kAltE);
  EXPECT_TRUE(ConsoleRow(door, 1, "Edit user"));
  EXPECT_TRUE(ConsoleRow(door, 2, "Name : John Caller"));
  // A text and a number, then Tab round all 54 fields and back to the one after them.
  door.SendConsole(std::string(kCtrlY) + "Jane Doe" + Repeat("\t", 11) + kCtrlY + "42\r" +
                   Repeat("\t", 54));
  EXPECT_TRUE(ConsoleRow(door, 13, "Credit : 42"));
  // The flags page: Deleted set, then Esc back to the main page.
  door.SendConsole(Repeat("\t", 27) + "\r");
  EXPECT_TRUE(ConsoleRow(door, 2, "Edit flags"));
  door.SendConsole("y");
  EXPECT_TRUE(ConsoleRow(door, 3, "Deleted : Y"));
  door.SendConsole(kEsc);
  EXPECT_TRUE(ConsoleRow(door, 2, "Edit flags", false));
  // From field 41 back to the password, and a new one.
  door.SendConsole(Repeat(kShiftTab, 37) + "\r");
  EXPECT_TRUE(ConsoleRow(door, 5, "Enter new password? (y,N)"));
  door.SendConsole("ysecret");
  EXPECT_TRUE(ConsoleRow(door, 5, "New password : ******"));
  door.SendConsole("\r");
  EXPECT_TRUE(ConsoleRow(door, 5, "Password : Not visible"));
  door.SendConsole(kEsc);
  EXPECT_TRUE(ConsoleRow(door, 24, "Save changes (Y/n)"));
  door.SendConsole("y");
  EXPECT_TRUE(ConsoleRow(door, 1, "Edit user", false));
  EXPECT_TRUE(ConsoleRow(door, 24, "Jane Doe from Springfield"));  // the status line

  door.Receive(200);
  EXPECT_EQ(door.received().size(), caller_had) << "the caller received something";
  FinishReport(door);
  // The password is in the clear nowhere: not on the console, in the trace or the log.
  EXPECT_EQ(door.console_output().find("secret"), std::string::npos);
  EXPECT_EQ(bbs.dir.Read("trace.log").find("secret"), std::string::npos);
  EXPECT_NE(bbs.dir.Read("trace.log").find("John Caller"), std::string::npos) << "a trace was kept";
  EXPECT_EQ(bbs.Log().find("secret"), std::string::npos);

  const ExitInfoRecord after = bbs.ExitInfo();
  ExitInfoRecord expected = before;
  RecordView user = expected.User();
  user.Set(user::Name, "Jane Doe");
  user.Set(user::Credit, 42);
  user.Set(user::Attribute, static_cast<uint8_t>(user.Get(user::Attribute) | user::kDeleted));
  user.Set(user::PasswordCrc, PasswordChecksum("SECRET"));
  // The time the call used meanwhile is the time watch's.
  user.Set(user::MinutesUsed, after.User().Get(user::MinutesUsed));
  expected.Set(exitinfo::MinutesLeft, after.Get(exitinfo::MinutesLeft));
  EXPECT_EQ(Differences(after, expected), "");
  EXPECT_EQ(after.Get(exitinfo::StatusPage), 1);
}

TEST(EditUserEndToEnd, NPutsTheRecordBackAndTheTimeAloneAsksNothing) {
  KeysBbs bbs(KeysBbs::Setup{});
  const ExitInfoRecord before = bbs.ExitInfo();
  ZebProcess door(bbs.Run(ZebProcess::LinkKind::kSocket, ZebProcess::ConsoleKind::kPty));
  ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();

  door.SendConsole(kAltE);
  EXPECT_TRUE(ConsoleRow(door, 1, "Edit user"));
  door.SendConsole(std::string(kCtrlY) + "Jane Doe\t");
  EXPECT_TRUE(ConsoleRow(door, 2, "Jane Doe"));
  door.SendConsole(kEsc);
  EXPECT_TRUE(ConsoleRow(door, 24, "Save changes (Y/n)"));
  door.SendConsole("n");
  EXPECT_TRUE(ConsoleRow(door, 1, "Edit user", false));

  door.SendConsole(kAltE);
  EXPECT_TRUE(ConsoleRow(door, 1, "Edit user"));
  EXPECT_TRUE(ConsoleRow(door, 2, "Name : John Caller"));
  door.SendConsole(Repeat("\t", 34) + kCtrlY + "90\r");
  EXPECT_TRUE(ConsoleRow(door, 11, "Time remaining : 90"));
  door.SendConsole(kEsc);
  EXPECT_TRUE(ConsoleRow(door, 1, "Edit user", false));
  EXPECT_TRUE(ConsoleRow(door, 25, "90 mins"));
  FinishReport(door);

  const ExitInfoRecord after = bbs.ExitInfo();
  ExitInfoRecord expected = before;
  expected.User().Set(user::MinutesUsed, after.User().Get(user::MinutesUsed));
  expected.Set(exitinfo::MinutesLeft, 90);
  EXPECT_EQ(Differences(after, expected), "");
}

TEST(EditUserEndToEnd, CarrierLostWhileTheFormIsUpEndsTheDoorWithoutTheChanges) {
  KeysBbs bbs(KeysBbs::Setup{});
  ZebProcess door(bbs.Run(ZebProcess::LinkKind::kSocket, ZebProcess::ConsoleKind::kPty));
  ASSERT_TRUE(door.WaitForText(kPressEnter, kTimeout)) << door.received() << door.error_output();

  door.SendConsole(kAltE);
  EXPECT_TRUE(ConsoleRow(door, 1, "Edit user"));
  door.SendConsole(Repeat("\t", 34) + kCtrlY + "55\r" + Repeat(kShiftTab, 35) + kCtrlY +
                   "Jane Doe\t");
  EXPECT_TRUE(ConsoleRow(door, 2, "Jane Doe"));
  door.CloseLink();
  EXPECT_EQ(door.Wait(kTimeout), 0) << door.error_output();
  EXPECT_NE(bbs.Log().find("Carrier lost."), std::string::npos) << bbs.Log();

  const ExitInfoRecord after = bbs.ExitInfo();
  EXPECT_EQ(after.User().Get(user::Name), "John Caller");
  EXPECT_EQ(after.Get(exitinfo::MinutesLeft), 55) << "the time stays as typed";
  EXPECT_EQ(after.Get(exitinfo::StatusPage), 1);
}

}  // namespace
}  // namespace yoxi::testing
