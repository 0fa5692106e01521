/*
 * Builds the caller's link from the host options: Open picks one transport, wraps it in the layers
 * asked for and hands it out inside a Watched. The opener does not own that link; it shares one
 * pointer cell with Watched, through which PollDescriptor reaches the link while it is open. A
 * socket has to be offered before Open to have an effect on it.
 */
#include "platform/link_opener.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/descriptor_link.h"
#include "platform/link_layer.h"
#include "platform/telnet_link.h"
#include "platform/trace_link.h"
#include "platform/utf8_link.h"

namespace yoxi {

// The link handed out: passes everything on, and tells the opener when it is gone.
class HostLinkOpener::Watched : public LinkLayer {
 public:
  Watched(std::unique_ptr<Link> link, std::shared_ptr<Link*> live)
      : LinkLayer(std::move(link)), live_(std::move(live)) {
    *live_ = &inner();
  }
  // Runs before the base class destroys the link below, so the cell never points at a destroyed
  // link.
  ~Watched() override { *live_ = nullptr; }
  void Close() override {
    // Once closed, the opener's PollDescriptor gives -1, even while this object still exists.
    inner().Close();
    *live_ = nullptr;
  }

 private:
  // Shared, so the cell stays valid whichever goes first, the opener or the link.
  std::shared_ptr<Link*> live_;
};

bool StdioIsControllingTerminal() {
  // tcgetsid fails for a terminal that is not this process's controlling one, which isatty alone
  // would accept.
  const auto controlling = [](int fd) { return ::isatty(fd) && ::tcgetsid(fd) >= 0; };
  return controlling(STDIN_FILENO) || controlling(STDOUT_FILENO);
}

std::string DefaultSerialDevice(uint8_t com_port) {
  // Ports count from 1, devices from 0: COM3 gives /dev/ttyS2. Port 0 falls back to /dev/ttyS0.
  return "/dev/ttyS" + std::to_string(com_port > 0 ? com_port - 1 : 0);
}

HostLinkOpener::HostLinkOpener(const HostOptions& options, Clock& clock)
    : options_(options), clock_(clock), live_(std::make_shared<Link*>(nullptr)) {}

HostLinkOpener::~HostLinkOpener() = default;

int HostLinkOpener::PollDescriptor() const {
  return *live_ != nullptr ? (*live_)->PollDescriptor() : -1;
}

std::string HostLinkOpener::OfferSocket(int descriptor) {
  if (options_.link_given) return "";  // the sysop's choice of link stands
  struct stat st {};
  std::string why;
  if (::fstat(descriptor, &st) != 0) {
    why = std::string("no open descriptor (") + std::strerror(errno) + ")";
  } else if (!S_ISSOCK(st.st_mode)) {
    why = "open, but no socket";
  } else {
    // Remembered for every later Open, where it goes before options_.link.
    offered_socket_ = descriptor;
    return "";
  }
  return "the drop file names descriptor " + std::to_string(descriptor) +
         " as the caller's socket, but it is " + why +
         "; the caller is on standard input and output";
}

std::unique_ptr<Link> HostLinkOpener::Open(std::optional<uint8_t> com_port) {
  IgnoreBrokenPipes();
  error_.clear();
  const std::string& kind = options_.link;
  std::unique_ptr<Link> link;
  bool telnet = options_.telnet;
  if (offered_socket_) {
    // A telnet host's socket, handed over as it came: the telnet protocol is the door's.
    link = OpenSocketLink(*offered_socket_, &error_);
    telnet = true;
  } else if (kind == "stdio") {
    if (give_up_terminal_ && StdioIsControllingTerminal()) give_up_terminal_();
    link = OpenStdioLink(&error_);
  } else if (kind.rfind("socket:", 0) == 0) {
    if (const auto fd = SocketDescriptor(kind)) {
      link = OpenSocketLink(*fd, &error_);
    } else {
      error_ = "--link=" + kind + ": not a descriptor number";
    }
  } else if (kind == "serial" && !com_port) {
    error_ = kNoComPortForSerial;
  } else if (kind == "serial" || kind.rfind("serial:", 0) == 0) {
    // com_port holds a value here, as the branch above took the case without one. substr(7) cuts
    // "serial:", so "serial:/dev/ttyS1" gives "/dev/ttyS1".
    const std::string device = kind == "serial" ? DefaultSerialDevice(*com_port) : kind.substr(7);
    link = OpenSerialLink(device, &error_);
  } else {
    error_ = "--link=" + kind + ": unknown kind of link";
  }
  if (!link) return nullptr;
  // The trace sees the wire; telnet is next to it; the character set is next to the door.
  if (!options_.trace_file.empty()) {
    link = WrapTrace(std::move(link), options_.trace_file, clock_, &error_);
    if (!link) return nullptr;
  }
  if (telnet) link = WrapTelnet(std::move(link));
  if (options_.charset == "utf8") link = WrapUtf8(std::move(link));
  if (options_.charset == "auto") link = WrapChosenCharset(std::move(link));
  // Outermost, so that the door's Close and the link's destruction both clear the cell.
  return std::make_unique<Watched>(std::move(link), live_);
}

}  // namespace yoxi
