// A caller's line for the benchmarks: it takes everything the door sends and keeps only
// the count, so that megabytes of output cost no memory; the caller's keys are given at
// the start, and then either no more come or one key is pressed again whenever asked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/link.h"

namespace yoxi::testing {

class DiscardLink : public Link {
 public:
  // then: the key pressed for ever after the given keys, or -1 for none.
  explicit DiscardLink(std::string keys = {}, int then = -1)
      : keys_(std::move(keys)), then_(then) {}
  void Send(std::string_view bytes) override { sent_ += bytes.size(); }
  void Flush() override {}
  bool CharWaiting() override { return next_ < keys_.size() || then_ >= 0; }
  int ReceiveChar() override {
    return next_ < keys_.size() ? static_cast<uint8_t>(keys_[next_++]) : then_;
  }
  bool Carrier() override { return true; }
  bool TransmitEmpty() override { return true; }
  void Drain() override {}
  void Purge() override {}
  void Break(bool) override {}
  void SetDtr(bool) override {}
  void Close() override {}
  int PollDescriptor() const override { return -1; }

  // Bytes sent so far.
  uint64_t sent() const { return sent_; }

 private:
  std::string keys_;
  int then_;
  size_t next_ = 0;
  uint64_t sent_ = 0;
};

}  // namespace yoxi::testing
