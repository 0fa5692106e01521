// The caller's port: the handful of serial operations the door uses, over the caller
// link of the host layer. Until OpenPort has opened it there is no port (a local call):
// every operation then does nothing and reports that nothing is there.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace yoxi {

class Link;
struct Platform;
struct TerminalMode;

class SerialPort {
 public:
  // The host's link opener, clock and waiter serve the port; mode says whether output
  // to the caller is held back.
  SerialPort(const TerminalMode& mode, const Platform& platform);
  ~SerialPort();

  std::function<void(uint8_t)> OutputHook;  // sees every byte about to be sent

  static constexpr uint16_t kCarrierDetect = 0x0080;
  static constexpr uint16_t kDataWaiting = 0x0100;
  static constexpr uint16_t kTransmitEmpty = 0x4000;

  // Opens the link for the drop file's COM port (1 = COM1; none when it names none, and
  // the link the options name is opened all the same); false when it cannot be opened
  // (start-up then ends the door with "Unable to initialize fossil driver!!" and the
  // opener's reason).
  bool OpenPort(std::optional<uint8_t> com_port);
  void ClosePort();
  uint16_t PortStatus();
  void SendChar(uint8_t ch);
  void SendText(std::string_view text);
  uint8_t ReceiveChar();
  bool CharWaiting();
  // Whether received bytes wait in the link already (without asking the kernel).
  bool CharsReadAhead();
  bool CarrierPresent();
  // Whether only a look tells that the carrier went (a modem's DCD).
  bool CarrierNeedsLooks() const;
  void DrainOutput();
  // Throws away what is still to be sent; with send_break (MODEM.RA asks for it) a
  // break follows.
  void PurgeOutput(bool send_break);
  void SetDtr(bool on);
  // Hands what was sent to the kernel (at the end of each write, before each wait).
  void Flush();
  // Hands on what was sent and sleeps until a byte or a key may be there, or one tick
  // (55 ms) has passed.
  void ReleaseTimeSlice();
  // The same, sleeping up to milliseconds (until a byte comes from the caller or the
  // sysop).
  void ReleaseTimeSlice(int milliseconds);

  // The open link, for tests and the host layer (null with no port).
  Link* link() { return link_.get(); }
  void AttachLink(std::unique_ptr<Link> link);

 private:
  const TerminalMode& mode_;
  const Platform& platform_;
  std::unique_ptr<Link> link_;
};

}  // namespace yoxi
