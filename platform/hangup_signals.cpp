#include "platform/hangup_signals.h"

#include <signal.h>

#include <string_view>

namespace yoxi {

namespace {

volatile sig_atomic_t hangup_signalled = 0;

void OnHangup(int) { hangup_signalled = 1; }

// The link as opened, with the carrier gone once a hang-up signal came.
class GuardedLink : public Link {
 public:
  explicit GuardedLink(std::unique_ptr<Link> link) : link_(std::move(link)) {}
  void Send(std::string_view bytes) override { link_->Send(bytes); }
  void Flush() override { link_->Flush(); }
  bool CharWaiting() override { return link_->CharWaiting(); }
  int ReceiveChar() override { return link_->ReceiveChar(); }
  bool Carrier() override { return !HangupSignalled() && link_->Carrier(); }
  bool TransmitEmpty() override { return link_->TransmitEmpty(); }
  void Drain() override {
    if (!HangupSignalled()) link_->Drain();
  }
  void Purge() override { link_->Purge(); }
  void Break(bool on) override { link_->Break(on); }
  void SetDtr(bool on) override { link_->SetDtr(on); }
  void Close() override { link_->Close(); }
  int PollDescriptor() const override { return link_->PollDescriptor(); }

 private:
  std::unique_ptr<Link> link_;
};

}  // namespace

void InstallHangupSignals() {
  struct sigaction action {};
  action.sa_handler = OnHangup;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a wait in poll() ends at once
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool HangupSignalled() { return hangup_signalled != 0; }

class HangupGuard::GuardedOpener : public LinkOpener {
 public:
  explicit GuardedOpener(LinkOpener* base) : base_(base) {}
  std::unique_ptr<Link> Open(int com_port) override {
    if (base_ == nullptr) return nullptr;
    std::unique_ptr<Link> link = base_->Open(com_port);
    if (!link) return nullptr;
    return std::make_unique<GuardedLink>(std::move(link));
  }

 private:
  LinkOpener* base_;
};

class HangupGuard::GuardedWaiter : public Waiter {
 public:
  explicit GuardedWaiter(Waiter* base) : base_(base) {}
  // Once the signal came, waits end at once, so the time watch sees it without delay.
  void Wait(int max_milliseconds) override {
    if (base_ != nullptr && !HangupSignalled()) base_->Wait(max_milliseconds);
  }

 private:
  Waiter* base_;
};

HangupGuard::HangupGuard(const Platform& base)
    : opener_(std::make_unique<GuardedOpener>(base.links)),
      waiter_(std::make_unique<GuardedWaiter>(base.waiter)),
      guarded_(base) {
  guarded_.links = opener_.get();
  guarded_.waiter = waiter_.get();
}

HangupGuard::~HangupGuard() = default;

}  // namespace yoxi
