// What the terminal units need to know about the call: which terminal the caller has and
// whether the door is up. The session record carries these flags for the whole run; the
// terminal units read them and nothing else of it.
#pragma once

namespace yoxi {

struct TerminalMode {
  bool LocalOnly = false;              // connect speed 0: nothing is sent to a caller
  bool RemoteAnsi = false;             // the caller's terminal takes ANSI
  bool RemoteAvatar = false;           // the caller's terminal takes AVATAR (wins over ANSI)
  bool RemoteOutputSuspended = false;  // output to the caller is held back
  bool LibraryStarted = false;         // start-up has run
  bool TickCodesEnabled = true;        // back-tick codes are interpreted
};

}  // namespace yoxi
