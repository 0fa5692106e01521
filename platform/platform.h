// The host layer as the library sees it: one bundle of seams, chosen once at start-up.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/key_decoder.h"
#include "platform/link.h"
#include "platform/processes.h"

namespace yoxi {

// Sleeps until input may be there (a byte from the caller, a key from the sysop) or
// the time is up; in place of the multitasker's time slice.
class Waiter {
 public:
  virtual ~Waiter() = default;
  virtual void Wait(int max_milliseconds) = 0;
};

// Opens the caller's link for a remote call; the choice of kind (--link) is made
// before. nullptr when the link cannot be opened (the FOSSIL failure).
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // com_port is the drop file's COM port (1 = COM1), none when it names none.
  virtual std::unique_ptr<Link> Open(std::optional<uint8_t> com_port) = 0;
  // Why the last Open failed, when the opener knows.
  virtual std::string Failure() const { return {}; }
  // The caller's socket as the drop file names it (a DOOR32.SYS of a telnet host), told
  // before Open: used, with telnet, when the sysop chose no link kind. A descriptor that
  // is no open socket is not used; the text says why, for the BBS log ("" when the
  // socket is used or the sysop's link kind stands).
  virtual std::string OfferSocket(int descriptor) = 0;
};

// The pieces of the host a door runs on. Pointers are not owned. The caller's link is
// opened through links by the door itself (never in a local session).
struct Platform {
  Clock* clock = nullptr;
  Environment* env = nullptr;
  FileSystem* files = nullptr;
  Console* console = nullptr;
  LinkOpener* links = nullptr;
  Waiter* waiter = nullptr;
  Processes* processes = nullptr;  // none: no program can be started
  // What the caller's DEL (127) is (--del-key).
  KeyDecoder::DelKey caller_del_key = KeyDecoder::DelKey::kDelete;
};

}  // namespace yoxi
