/*
 * Turns SIGHUP and SIGTERM into flags that ordinary code polls, and wraps a Platform's link opener
 * and waiter so that they consult the first flag. InstallHangupSignals comes first; until it has
 * run, neither flag can change. Links opened through the guard come back inside a GuardedLink, so
 * carrier and drain calls pass the same test as waits.
 */
#include "platform/hangup_signals.h"

#include <signal.h>

#include <string_view>

#include "platform/link_layer.h"
#include "platform/signal_wake.h"

namespace yoxi {

namespace {

// Nothing sets these back, so a hang-up lasts for the rest of the process.
volatile sig_atomic_t hangup_signalled = 0;
volatile sig_atomic_t terminate_signals = 0;

void OnHangup(int sig) {
  // Only SIGTERM counts, up to 2: a SIGHUP and one SIGTERM leave it at 1, and EndRequested stays
  // false.
  if (sig == SIGTERM && terminate_signals < 2) terminate_signals = terminate_signals + 1;
  // Set before the wake, so that whoever wakes finds it set.
  hangup_signalled = 1;
  WakeFromSignal();
}

// The link as opened, with the carrier gone once a hang-up signal came.
class GuardedLink : public LinkLayer {
 public:
  explicit GuardedLink(std::unique_ptr<Link> link) : LinkLayer(std::move(link)) {}
  bool Carrier() override { return !HangupSignalled() && inner().Carrier(); }
  void Drain() override {
    if (!HangupSignalled()) inner().Drain();
  }
};

}  // namespace

void InstallHangupSignals() {
  // Opened before the handlers are installed, because OnHangup calls WakeFromSignal.
  OpenSignalWake();
  struct sigaction action {};
  action.sa_handler = OnHangup;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a write waiting for room or a child ends at once
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool HangupSignalled() { return hangup_signalled != 0; }

bool EndRequested() { return terminate_signals >= 2; }

class HangupGuard::GuardedOpener : public LinkOpener {
 public:
  explicit GuardedOpener(LinkOpener* base) : base_(base) {}
  std::unique_ptr<Link> Open(std::optional<uint8_t> com_port) override {
    if (base_ == nullptr) return nullptr;
    std::unique_ptr<Link> link = base_->Open(com_port);
    if (!link) return nullptr;
    return std::make_unique<GuardedLink>(std::move(link));
  }
  std::string OfferSocket(int descriptor) override {
    return base_ == nullptr ? std::string() : base_->OfferSocket(descriptor);
  }
  std::string Failure() const override { return base_ != nullptr ? base_->Failure() : ""; }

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
  // The copy of base now points at wrappers this guard owns, so a Platform from platform() must
  // not outlive the guard.
  guarded_.links = opener_.get();
  guarded_.waiter = waiter_.get();
}

// Defined here, where the nested classes are complete, as unique_ptr needs to delete them.
HangupGuard::~HangupGuard() = default;

}  // namespace yoxi
