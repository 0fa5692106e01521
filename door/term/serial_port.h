// The caller's port: the handful of serial operations the door uses, over the caller
// link of the host layer. Port 255 means there is no port (a local call): every
// operation then does nothing and reports that nothing is there.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace yoxi {

class Door;
class Link;

class SerialPort {
 public:
  explicit SerialPort(Door& door);
  ~SerialPort();

  uint16_t FossilPort = 255;                   // 0 = COM1; 255 = no port
  std::function<void(uint8_t)> OutputHook;     // sees every byte about to be sent

  static constexpr uint16_t kCarrierDetect = 0x0080;
  static constexpr uint16_t kDataWaiting = 0x0100;
  static constexpr uint16_t kTransmitEmpty = 0x4000;

  // Opens the link; "Unable to initialize fossil driver!!" and exit code 0 when it
  // cannot be opened.
  void OpenPort();
  void ClosePort();
  uint16_t PortStatus();
  void SendChar(uint8_t ch);
  void SendText(std::string_view text);
  uint8_t ReceiveChar();
  bool CharWaiting();
  bool CarrierPresent();
  void DrainOutput();
  void PurgeOutput();
  void SetDtr(bool on);
  // Hands what was sent to the kernel (at the end of each write, before each wait).
  void Flush();
  // Sleeps until a byte or a key may be there, or one tick (55 ms) has passed.
  void ReleaseTimeSlice();

  // The open link, for tests and the host layer (null with no port).
  Link* link() { return link_.get(); }
  void AttachLink(std::unique_ptr<Link> link);

 private:
  Door& door_;
  std::unique_ptr<Link> link_;
};

}  // namespace yoxi
