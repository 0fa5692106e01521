// A caller link in memory: what the door sends collects in sent(), what the caller
// types is queued with Type(), and the carrier can be dropped at any moment (or, as a
// socket's, only by a write that fails: FailFlush).
#pragma once

#include <string>
#include <utility>

#include "platform/link.h"

namespace yoxi::testing {

class FakeLink : public Link {
 public:
  void Send(std::string_view bytes) override {
    if (carrier_) {
      pending_ += bytes;
    } else {
      sent_without_carrier_ += bytes;
    }
  }
  void Flush() override {
    if (flushes_ == failing_flush_) {
      carrier_ = false;  // the write failed: the caller is gone, and so is what waited
    } else {
      sent_ += pending_;
    }
    pending_.clear();
    ++flushes_;
  }
  bool CharWaiting() override { return read_ < input_.size(); }
  int ReceiveChar() override {
    if (read_ >= input_.size()) return -1;
    const int c = static_cast<uint8_t>(input_[read_++]);
    if (read_ == input_.size()) {
      input_.clear();
      read_ = 0;
    }
    return c;
  }
  bool Carrier() override { return carrier_; }
  bool TransmitEmpty() override { return pending_.empty(); }
  void Drain() override { Flush(); }
  void Purge() override {
    pending_.clear();
    ++purges_;
  }
  void Break(bool on) override { breaks_ += on ? 1 : 0; }
  void SetDtr(bool on) override {
    if (!on) carrier_ = false;
  }
  void Close() override { closed_ = true; }
  int PollDescriptor() const override { return -1; }
  bool CarrierNeedsLooks() const override { return carrier_needs_looks_; }

  // The caller types these bytes.
  void Type(std::string_view bytes) { input_.append(bytes); }
  void DropCarrier() { carrier_ = false; }
  // The carrier is a modem's DCD, which no descriptor tells of: only a look sees it go.
  void CarrierOnModemLine() { carrier_needs_looks_ = true; }
  // The carrier goes only as a socket's does, by a write that fails: the one of the flush
  // after the next `after` flushes.
  void FailFlush(int after) { failing_flush_ = flushes_ + after; }
  // What was handed to Send after the carrier had gone.
  const std::string& sent_without_carrier() const { return sent_without_carrier_; }
  // Everything flushed so far (and takes it away when asked).
  const std::string& sent() const { return sent_; }
  std::string TakeSent() { return std::exchange(sent_, {}); }
  const std::string& pending() const { return pending_; }
  int flushes() const { return flushes_; }
  int purges() const { return purges_; }
  int breaks() const { return breaks_; }
  bool closed() const { return closed_; }

 private:
  std::string input_;  // typed, read up to read_
  size_t read_ = 0;
  std::string pending_;
  std::string sent_;
  std::string sent_without_carrier_;
  bool carrier_ = true;
  bool carrier_needs_looks_ = false;
  int failing_flush_ = -1;  // none
  bool closed_ = false;
  int flushes_ = 0;
  int purges_ = 0;
  int breaks_ = 0;
};

}  // namespace yoxi::testing
