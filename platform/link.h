// The caller link seam, in place of the FOSSIL serial driver.
//
// A Link is the byte pipe to the caller's terminal: standard input/output, an inherited
// socket, or a serial device, optionally wrapped by the telnet layer, the UTF-8 layer and
// the trace. Bytes sent collect in the link's buffer and go out with one write at each
// Flush(); a write that cannot go on waits, and fails at once when the caller is gone
// (the link then reports no carrier).
#pragma once

#include <cstdint>
#include <string_view>

namespace yoxi {

class Link {
 public:
  virtual ~Link() = default;

  // Queues bytes for the caller. Nothing is sent while there is no carrier.
  virtual void Send(std::string_view bytes) = 0;
  // Hands everything queued to the kernel. A failed write drops the carrier.
  virtual void Flush() = 0;
  // Whether a received byte is waiting (reads what the kernel has without blocking).
  virtual bool CharWaiting() = 0;
  // The next received byte, or -1 when none is waiting.
  virtual int ReceiveChar() = 0;
  // The carrier (DCD): false once the caller is gone.
  virtual bool Carrier() = 0;
  // True when everything queued has been handed to the kernel.
  virtual bool TransmitEmpty() = 0;
  // Waits until everything is written or the carrier drops.
  virtual void Drain() = 0;
  // Drops output not yet sent.
  virtual void Purge() = 0;
  // Starts or stops a break signal (serial lines only; others do nothing).
  virtual void Break(bool on) = 0;
  // Lowers (false) or raises DTR. Lowering hangs up: the carrier goes away.
  virtual void SetDtr(bool on) = 0;
  // Releases the link (the line is not hung up).
  virtual void Close() = 0;
  // The descriptor to poll for input, or -1.
  virtual int PollDescriptor() const = 0;
  // Whether bytes already taken from the kernel wait in the link, which a poll of its
  // descriptor does not see. The default asks CharWaiting, which looks at the kernel too.
  virtual bool HoldsReceivedBytes() { return CharWaiting(); }
  // Whether the carrier can go without the descriptor telling (a modem's DCD): a door
  // waiting for a key then looks at it at least once a second. Otherwise the end of the
  // call wakes the wait itself (end of input, a hang-up, a failed write).
  virtual bool CarrierNeedsLooks() const { return false; }

  // The caller's character set as the link's layers have it: UTF-8 with the UTF-8 layer
  // at work, kChoose while a layer opened with --charset=auto waits for the door to try
  // the caller's terminal (it passes the bytes as they are meanwhile).
  enum class Charset { kCp437, kUtf8, kChoose };
  virtual Charset CallerCharset() const { return Charset::kCp437; }
  // Settles --charset=auto: true puts the UTF-8 layer to work. Does nothing on a link
  // that waits for no choice.
  virtual void ChooseCharset(bool utf8) { (void)utf8; }
};

}  // namespace yoxi
