// A layer over the caller's link (telnet, UTF-8, the trace, the hang-up guard, the
// opener's watch): owns the link below and passes every call on to it, so that each
// layer overrides only what it changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/link.h"

namespace yoxi {

class LinkLayer : public Link {
 public:
  explicit LinkLayer(std::unique_ptr<Link> inner) : inner_(std::move(inner)) {}

  void Send(std::string_view bytes) override { inner_->Send(bytes); }
  void Flush() override { inner_->Flush(); }
  bool CharWaiting() override { return inner_->CharWaiting(); }
  int ReceiveChar() override { return inner_->ReceiveChar(); }
  bool Carrier() override { return inner_->Carrier(); }
  bool TransmitEmpty() override { return inner_->TransmitEmpty(); }
  void Drain() override { inner_->Drain(); }
  void Purge() override { inner_->Purge(); }
  void Break(bool on) override { inner_->Break(on); }
  void SetDtr(bool on) override { inner_->SetDtr(on); }
  void Close() override { inner_->Close(); }
  int PollDescriptor() const override { return inner_->PollDescriptor(); }
  bool HoldsReceivedBytes() override { return inner_->HoldsReceivedBytes(); }
  bool CarrierNeedsLooks() const override { return inner_->CarrierNeedsLooks(); }
  Charset CallerCharset() const override { return inner_->CallerCharset(); }
  void ChooseCharset(bool utf8) override { inner_->ChooseCharset(utf8); }

 protected:
  // The link below (alive as long as this layer).
  Link& inner() const { return *inner_; }

 private:
  std::unique_ptr<Link> inner_;
};

// A layer that turns the bytes received below into other bytes for the door (telnet
// commands taken out, UTF-8 turned into code page 437). Each look decodes at most
// kMaxRefill received bytes, so a caller who never stops sending (telnet commands only,
// say) cannot hold the door in one read or grow the buffer.
class DecodingLayer : public LinkLayer {
 public:
  using LinkLayer::LinkLayer;

  bool CharWaiting() override {
    if (pos_ >= data_.size()) {
      data_.clear();
      pos_ = 0;
      std::string reply;
      for (size_t n = 0; n < kMaxRefill && inner().CharWaiting(); ++n) {
        const int c = inner().ReceiveChar();
        if (c < 0) break;
        Decode(static_cast<uint8_t>(c), data_, reply);
      }
      if (!reply.empty()) inner().Send(reply);
    }
    return pos_ < data_.size();
  }
  int ReceiveChar() override {
    if (!CharWaiting()) return -1;
    return static_cast<uint8_t>(data_[pos_++]);
  }
  // Decoded bytes not yet taken, or received ones below still to decode.
  bool HoldsReceivedBytes() override { return pos_ < data_.size() || inner().HoldsReceivedBytes(); }

 protected:
  // One received byte: what it gives the door goes to data, an answer to the caller's
  // side (a telnet negotiation) to reply.
  virtual void Decode(uint8_t byte, std::string& data, std::string& reply) = 0;

 private:
  static constexpr size_t kMaxRefill = 4096;
  std::string data_;
  size_t pos_ = 0;
};

}  // namespace yoxi
