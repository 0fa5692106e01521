// Many lines sending to one: forked processes append hundreds of messages to line 1's
// NODEn.RA through the library's append, while line 1's door shows and deletes the file
// in a loop. Every message must reach the caller's screen exactly once and whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "door/chat/node_messages.h"
#include "tests/chat/chat_door.h"

namespace yoxi {
namespace {

constexpr int kSenders = 4;
constexpr int kMessagesEach = 200;

// The text of message k from sender s: an id and a filler that shows any tear.
std::string MessageText(int sender, int k) {
  std::string text = "s" + std::to_string(sender) + "m" + std::to_string(k) + ":";
  for (int i = 0; text.size() < 70; ++i) text += static_cast<char>('a' + (sender * 7 + k + i) % 26);
  return text;
}

// Runs in a forked child: appends its messages with small pauses, then ends.
[[noreturn]] void Sender(const std::string& dir, const std::string& node_file, int sender) {
  int code = 0;
  try {
    DosFileSystem files(dir);
    for (int k = 0; k < kMessagesEach; ++k) {
      AppendNodeBlock(files, node_file,
                      NodeMessageBlock("Sender " + std::to_string(sender),
                                       static_cast<uint8_t>(sender + 2), MessageText(sender, k)));
      std::this_thread::sleep_for(std::chrono::microseconds(50 + (k * 37 + sender * 11) % 200));
    }
  } catch (...) {
    code = 2;
  }
  _exit(code);
}

// The quoted message lines of what the caller was sent, in order.
std::vector<std::string> QuotedLines(const std::string& sent) {
  std::vector<std::string> lines;
  const std::string open = "\r\n\"";
  const std::string close = "\"\r\n";
  for (size_t at = sent.find(open); at != std::string::npos; at = sent.find(open, at + 1)) {
    const size_t end = sent.find(close, at + open.size());
    if (end == std::string::npos) break;
    lines.push_back(sent.substr(at + open.size(), end - at - open.size()));
  }
  return lines;
}

TEST(NodeMessagesAcrossProcesses, EveryMessageIsShownExactlyOnceAndWhole) {
  chat_testing::ChatDoor r;
  r.Start();
  r.console.answer_enter = true;
  const std::string node_file = r.door->messages.NodeFileName(1);

  std::vector<pid_t> children;
  for (int s = 0; s < kSenders; ++s) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) Sender(r.dir.path(), node_file, s);
    children.push_back(pid);
  }

  const auto start = std::chrono::steady_clock::now();
  std::string sent;
  int passes = 0;
  int running = kSenders;
  bool failed_child = false;
  while (running > 0 || r.dir.Exists("NODE1.RA")) {
    r.door->messages.ShowNodeMessages();
    sent += r.link().TakeSent();
    ++passes;
    for (pid_t& pid : children) {
      int status = 0;
      if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
        failed_child |= !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        pid = 0;
        --running;
      }
    }
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  EXPECT_FALSE(failed_child);

  std::map<std::string, int> seen;
  for (const std::string& line : QuotedLines(sent)) ++seen[line];
  int missing = 0;
  for (int s = 0; s < kSenders; ++s) {
    for (int k = 0; k < kMessagesEach; ++k) {
      const auto it = seen.find(MessageText(s, k));
      if (it == seen.end()) {
        ++missing;
        continue;
      }
      EXPECT_EQ(it->second, 1) << MessageText(s, k) << " shown more than once";
      seen.erase(it);
    }
  }
  EXPECT_EQ(missing, 0) << "messages lost";
  EXPECT_TRUE(seen.empty()) << seen.size() << " torn or unknown message lines, e.g. "
                            << seen.begin()->first;
  EXPECT_FALSE(r.dir.Exists("NODE1.RA.YOXI"));
  std::cout << kSenders * kMessagesEach << " messages from " << kSenders << " processes shown in "
            << ms << " ms over " << passes << " passes\n";
}

}  // namespace
}  // namespace yoxi
