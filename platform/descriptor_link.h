// The caller link on host descriptors: standard input and output, an inherited
// connected socket, or a serial device.
//
// Bytes sent collect in the link's buffer and go out at Flush with as few write calls as
// the kernel allows. A write that cannot go on waits in poll() for room; a write error
// (the caller is gone) drops the carrier at once. Received bytes are read in blocks
// without blocking.
#pragma once

#include <memory>
#include <string>

#include "platform/link.h"

namespace yoxi {

// Standard input and output (the default for a remote call). The carrier is present
// until input reaches end of file or output fails; lowering DTR closes both.
std::unique_ptr<Link> OpenStdioLink(std::string* error);

// An already connected socket on descriptor fd. The carrier is present until the peer
// closes; lowering DTR shuts the socket down. A descriptor that is not a socket is an
// opening failure.
std::unique_ptr<Link> OpenSocketLink(int fd, std::string* error);

// A serial device in raw mode, the speed left as the BBS set it. The carrier is the DCD
// modem line (a device without modem lines, such as a pseudo-terminal, has carrier until
// it hangs up); DTR is the DTR line; break, purge and drain go to the device.
std::unique_ptr<Link> OpenSerialLink(const std::string& device, std::string* error);

// Ignores SIGPIPE, so that a write to a caller who is gone fails instead of ending the
// program.
void IgnoreBrokenPipes();

}  // namespace yoxi
