// Opens the caller link of the kind chosen with --link, wrapped in the layers the
// options ask for (trace next to the wire, then telnet, then UTF-8 next to the door).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/host_options.h"
#include "platform/platform.h"

namespace yoxi {

class HostLinkOpener : public LinkOpener {
 public:
  // clock stamps the trace lines.
  HostLinkOpener(const HostOptions& options, Clock& clock);
  ~HostLinkOpener() override;

  std::unique_ptr<Link> Open(std::optional<uint8_t> com_port) override;
  std::string Failure() const override { return error_; }
  std::string OfferSocket(int descriptor) override;

  // Called before a stdio link is opened on the process's controlling terminal (a
  // remote call through telnetd's pseudo-terminal): whoever holds that terminal as the
  // sysop's console gives it up.
  void OnTerminalLink(std::function<void()> give_up) { give_up_terminal_ = std::move(give_up); }

  // Why the last Open failed.
  const std::string& error() const { return error_; }
  // The input descriptor of the link opened last while it is open, or -1.
  int PollDescriptor() const;

 private:
  class Watched;
  HostOptions options_;
  Clock& clock_;
  std::string error_;
  std::optional<int> offered_socket_;  // the drop file's socket, checked
  std::shared_ptr<Link*> live_;        // the opened link while it exists
  std::function<void()> give_up_terminal_;
};

// Whether standard input or output is the process's controlling terminal.
bool StdioIsControllingTerminal();

// The serial device a port stands for when --link=serial names none.
std::string DefaultSerialDevice(uint8_t com_port);
// Why a serial link cannot open when the drop file names no COM port.
inline constexpr char kNoComPortForSerial[] =
    "--link=serial: the drop file names no COM port (name the device with "
    "--link=serial:DEVICE)";

}  // namespace yoxi
