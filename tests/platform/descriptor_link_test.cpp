// The caller link on real descriptors: socket pairs for socket:N and standard I/O, a
// pseudo-terminal for a serial line.
#include "platform/descriptor_link.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <thread>

#include "tests/support/temp_dir.h"

namespace yoxi {
namespace {

// Reads what the peer has within a moment (or until count bytes came).
std::string ReadPeer(int fd, size_t count = 1, int wait_ms = 2000) {
  std::string got;
  while (got.size() < count) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, wait_ms) <= 0) break;
    char buffer[65536];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

// Waits until the link has a byte (the kernel may take a moment to pass it on).
bool WaitForInput(Link& link) {
  for (int i = 0; i < 200; ++i) {
    if (link.CharWaiting()) return true;
    if (!link.Carrier()) return false;
    ::poll(nullptr, 0, 10);
  }
  return false;
}

class SocketPair {
 public:
  explicit SocketPair(int type = SOCK_STREAM) { EXPECT_EQ(::socketpair(AF_UNIX, type, 0, fd), 0); }
  ~SocketPair() {
    for (int f : fd) {
      if (f >= 0) ::close(f);
    }
  }
  void ClosePeer() {
    ::close(fd[1]);
    fd[1] = -1;
  }
  int fd[2] = {-1, -1};  // [0] the door's, [1] the caller's
};

// Forks a child (0 returned in it) whose standard input and output are the door's end
// of the pair, with the pair's own descriptors closed.
pid_t ForkOnStdio(const SocketPair& pair) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pair.fd[0], STDIN_FILENO);
    ::dup2(pair.fd[0], STDOUT_FILENO);
    ::close(pair.fd[0]);
    ::close(pair.fd[1]);
  }
  return child;
}

TEST(SocketLink, OneFlushIsOneWrite) {
  // On a packet socket every write call arrives as one packet.
  SocketPair pair(SOCK_SEQPACKET);
  std::string error;
  auto link = OpenSocketLink(pair.fd[0], &error);
  ASSERT_NE(link, nullptr) << error;
  for (int i = 0; i < 300; ++i) link->Send(std::string(1, static_cast<char>('a' + i % 26)));
  EXPECT_FALSE(link->TransmitEmpty());
  link->Flush();
  EXPECT_TRUE(link->TransmitEmpty());
  char packet[1024];
  EXPECT_EQ(::recv(pair.fd[1], packet, sizeof packet, MSG_DONTWAIT), 300);
  EXPECT_LT(::recv(pair.fd[1], packet, sizeof packet, MSG_DONTWAIT), 0);
}

TEST(SocketLink, ReceivesUntilThePeerCloses) {
  SocketPair pair;
  auto link = OpenSocketLink(pair.fd[0], nullptr);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->ReceiveChar(), -1);
  ASSERT_EQ(::write(pair.fd[1], "hi\xfe", 3), 3);
  ASSERT_TRUE(WaitForInput(*link));
  EXPECT_EQ(link->ReceiveChar(), 'h');
  EXPECT_EQ(link->ReceiveChar(), 'i');
  EXPECT_EQ(link->ReceiveChar(), 0xfe);
  EXPECT_TRUE(link->Carrier());
  EXPECT_GE(link->PollDescriptor(), 0);
  pair.ClosePeer();
  EXPECT_FALSE(WaitForInput(*link));
  EXPECT_FALSE(link->Carrier());
  EXPECT_EQ(link->PollDescriptor(), -1);  // nothing more to wait for
  link->Send("nobody");                   // neither blocks nor raises SIGPIPE
  link->Flush();
}

TEST(SocketLink, AFullSocketWaitsAndFailsAtOnceWhenTheCallerGoes) {
  SocketPair pair;
  auto link = OpenSocketLink(pair.fd[0], nullptr);
  ASSERT_NE(link, nullptr);
  IgnoreBrokenPipes();
  const std::string big(4 << 20, 'x');  // far more than the socket holds

  // A caller who reads slowly gets everything.
  std::string received;
  std::thread reader([&] { received = ReadPeer(pair.fd[1], big.size()); });
  link->Send(big);
  link->Flush();
  reader.join();
  EXPECT_EQ(received.size(), big.size());
  EXPECT_TRUE(link->Carrier());

  // A caller who hangs up while the door waits to write: the write gives up.
  std::thread leaver([&] {
    ::poll(nullptr, 0, 100);
    pair.ClosePeer();
  });
  link->Send(big);
  link->Flush();
  leaver.join();
  EXPECT_FALSE(link->Carrier());
}

TEST(SocketLink, DtrLowShutsTheSocketDown) {
  SocketPair pair;
  auto link = OpenSocketLink(pair.fd[0], nullptr);
  ASSERT_NE(link, nullptr);
  link->Send("bye");
  link->Flush();
  link->SetDtr(false);
  EXPECT_FALSE(link->Carrier());
  EXPECT_EQ(ReadPeer(pair.fd[1], 100), "bye");  // then end of file
}

TEST(SocketLink, WhatIsNotASocketDoesNotOpen) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  struct {
    int fd;
    const char* reason;
  } cases[] = {{pipe_fds[0], "is not a socket"}, {987, "is not open"}, {-1, "is not open"}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(OpenSocketLink(c.fd, &error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
}

TEST(SerialLink, PseudoTerminalIsRawAndLosesCarrierOnHangUp) {
  int master = -1, slave = -1;
  char name[256];
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  std::string error;
  auto link = OpenSerialLink(name, &error);
  ASSERT_NE(link, nullptr) << error;
  ::close(slave);  // the link has its own descriptor

  // Raw: a key arrives without Enter and is not echoed; output is not rewritten.
  ASSERT_EQ(::write(master, "k\x03", 2), 2);
  ASSERT_TRUE(WaitForInput(*link));
  EXPECT_EQ(link->ReceiveChar(), 'k');
  ASSERT_TRUE(WaitForInput(*link));
  EXPECT_EQ(link->ReceiveChar(), 3);  // Ctrl-C is a byte, not a signal
  link->Send("a\nb\xdb");
  link->Flush();
  link->Drain();
  EXPECT_EQ(ReadPeer(master, 4), "a\nb\xdb");
  EXPECT_TRUE(link->Carrier());

  ::close(master);
  EXPECT_FALSE(WaitForInput(*link));
  EXPECT_FALSE(link->Carrier());
}

TEST(SerialLink, MissingDeviceOrNoTerminalDoesNotOpen) {
  testing::TempDir dir;
  const std::string plain = dir.Write("not-a-tty", "");
  struct {
    std::string device;
    const char* reason;
  } cases[] = {{dir.Path("ttyS9"), "No such file"}, {plain, "is not a terminal"}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(OpenSerialLink(c.device, &error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// A child whose standard input and output are one end of a socket pair: it echoes what
// the caller types in capitals until the caller hangs up, then reports how it ended.
TEST(StdioLink, CarrierUntilEndOfInputAndDtrLowCloses) {
  SocketPair pair;
  const pid_t child = ForkOnStdio(pair);
  if (child == 0) {
    auto link = OpenStdioLink(nullptr);
    if (!link) ::_exit(10);
    for (int i = 0; i < 500 && link->Carrier(); ++i) {
      while (link->CharWaiting()) {
        const int c = link->ReceiveChar();
        if (c == '!') {
          link->Send("hanging up");
          link->Flush();
          link->SetDtr(false);
          // The descriptors now lead nowhere: nothing reaches the caller.
          (void)!::write(STDOUT_FILENO, "stray", 5);
          ::_exit(link->Carrier() ? 11 : 0);
        }
        link->Send(std::string(1, static_cast<char>(std::toupper(c))));
      }
      link->Flush();
      ::poll(nullptr, 0, 10);
    }
    ::_exit(link->Carrier() ? 12 : 13);  // 13: the end of input dropped the carrier
  }
  ::close(pair.fd[0]);
  pair.fd[0] = -1;
  ASSERT_EQ(::write(pair.fd[1], "abc", 3), 3);
  EXPECT_EQ(ReadPeer(pair.fd[1], 3), "ABC");
  ASSERT_EQ(::write(pair.fd[1], "!", 1), 1);
  EXPECT_EQ(ReadPeer(pair.fd[1], 100), "hanging up");
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(StdioLink, EndOfInputDropsTheCarrier) {
  SocketPair pair;
  const pid_t child = ForkOnStdio(pair);
  if (child == 0) {
    auto link = OpenStdioLink(nullptr);
    std::string typed;
    for (int i = 0; i < 500 && link->Carrier(); ++i) {
      while (link->CharWaiting()) typed.push_back(static_cast<char>(link->ReceiveChar()));
      ::poll(nullptr, 0, 10);
    }
    // Typed bytes before the end are all read first.
    ::_exit(!link->Carrier() && typed == "xyz" ? 0 : 1);
  }
  ASSERT_EQ(::write(pair.fd[1], "xyz", 3), 3);
  ::shutdown(pair.fd[1], SHUT_WR);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace yoxi
