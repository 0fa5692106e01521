// The caller's port over the host's caller link.
//
// A port never opened is a local call: nothing is sent or received. Otherwise bytes go
// to the link only while the carrier is present, and nothing is sent or read while the
// session holds remote output back.
#include "door/term/serial_port.h"

#include "door/term/terminal_mode.h"
#include "platform/hangup_signals.h"
#include "platform/platform.h"

namespace yoxi {

namespace {
constexpr int kTimeSliceMs = 55;  // one tick of the PC clock
constexpr int kBreakMs = 250;
}  // namespace

SerialPort::SerialPort(const TerminalMode& mode, const Platform& platform)
    : mode_(mode), platform_(platform) {}
SerialPort::~SerialPort() = default;

void SerialPort::AttachLink(std::unique_ptr<Link> link) { link_ = std::move(link); }

bool SerialPort::OpenPort(std::optional<uint8_t> com_port) {
  if (platform_.links != nullptr) link_ = platform_.links->Open(com_port);
  return link_ != nullptr;
}

void SerialPort::ClosePort() {
  if (!link_) return;
  link_->Flush();
  link_->Close();
  link_.reset();
}

uint16_t SerialPort::PortStatus() {
  if (!link_) return 0;
  uint16_t status = 0;
  if (CarrierPresent()) status |= kCarrierDetect;
  if (link_->CharWaiting()) status |= kDataWaiting;
  if (link_->TransmitEmpty()) status |= kTransmitEmpty;
  return status;
}

void SerialPort::SendChar(uint8_t ch) {
  if (mode_.RemoteOutputSuspended) return;
  if (OutputHook) OutputHook(ch);
  if (!link_) return;
  if (CarrierPresent()) {
    const char byte = static_cast<char>(ch);
    link_->Send(std::string_view(&byte, 1));
  }
}

void SerialPort::SendText(std::string_view text) {
  if (mode_.RemoteOutputSuspended || text.empty()) return;
  if (OutputHook) {
    // The hook sees each byte as it would with one send per byte; the link gets the
    // text in one piece (the carrier cannot change between bytes of one text).
    for (const char c : text) OutputHook(static_cast<uint8_t>(c));
  }
  if (!link_) return;
  if (CarrierPresent()) link_->Send(text);
}

uint8_t SerialPort::ReceiveChar() {
  if (!link_) return 0;
  for (;;) {
    const int c = link_->ReceiveChar();
    if (c >= 0) return static_cast<uint8_t>(c);
    // Receive with wait: only while someone is there to send.
    if (!CarrierPresent()) return 0;
    link_->Flush();
    if (platform_.waiter != nullptr) platform_.waiter->Wait(kTimeSliceMs);
    if (!link_->CharWaiting() && !CarrierPresent()) return 0;
  }
}

bool SerialPort::CharWaiting() {
  if (!link_) return false;
  // While the caller's output is held back his keys wait with the link; the look still
  // lets a socket or a pipe find that he hung up (its end of input is the lost carrier).
  const bool waiting = link_->CharWaiting();
  return waiting && !mode_.RemoteOutputSuspended;
}

bool SerialPort::CharsReadAhead() {
  return link_ && !mode_.RemoteOutputSuspended && link_->HoldsReceivedBytes();
}

bool SerialPort::CarrierNeedsLooks() const { return link_ && link_->CarrierNeedsLooks(); }

bool SerialPort::CarrierPresent() {
  if (!link_) return false;
  return !HangupSignalled() && link_->Carrier();
}

void SerialPort::DrainOutput() {
  if (!link_) return;
  if (!CarrierPresent()) return;
  link_->Flush();
  link_->Drain();
}

void SerialPort::PurgeOutput(bool send_break) {
  if (!link_) return;
  link_->Purge();
  if (send_break) {
    link_->Break(true);
    platform_.clock->Sleep(kBreakMs);
    link_->Break(false);
    platform_.clock->Sleep(kBreakMs);
  }
}

void SerialPort::SetDtr(bool on) {
  if (!link_) return;
  if (!on) link_->Flush();  // what was said before the hang-up still goes out
  link_->SetDtr(on);
}

void SerialPort::Flush() {
  if (!link_) return;
  link_->Flush();
}

void SerialPort::ReleaseTimeSlice() { ReleaseTimeSlice(kTimeSliceMs); }

void SerialPort::ReleaseTimeSlice(int milliseconds) {
  if (link_) link_->Flush();
  if (platform_.waiter != nullptr) platform_.waiter->Wait(milliseconds);
}

}  // namespace yoxi
