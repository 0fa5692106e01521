// A layer over the caller's link (telnet, UTF-8, the trace, the hang-up guard, the
// opener's watch): owns the link below and passes every call on to it, so that each
// layer overrides only what it changes.
#pragma once

#include <memory>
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

 protected:
  // The link below (alive as long as this layer).
  Link& inner() const { return *inner_; }

 private:
  std::unique_ptr<Link> inner_;
};

}  // namespace yoxi
