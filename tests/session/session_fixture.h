// The session's units on a temporary BBS directory, without a door: the session record,
// the BBS log and the caller's language on the in-process host, and the start-up notices
// kept in the session's start-up messages, line by line, as the door keeps them. The
// readers of the BBS's files are handed the parts as their session context.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "door/session/bbs_log.h"
#include "door/session/door_session.h"
#include "door/session/language.h"
#include "door/session/session_context.h"
#include "door/session/startup_notices.h"
#include "tests/support/fake_host.h"
#include "tools/bbs_fixture.h"

namespace yoxi::testing {

class SessionParts : public StartupNotices {
 public:
  explicit SessionParts(const Platform& platform)
      : platform(platform),
        language(session, this->platform, log, *this),
        log(session, this->platform, language) {}
  SessionParts(const SessionParts&) = delete;
  SessionParts& operator=(const SessionParts&) = delete;

  void Notice(std::string_view text, bool end_line) override {
    session.StartupMessages += text;
    if (end_line) session.StartupMessages += "\n";
  }
  void Bells() override { ++bells; }
  operator SessionContext() { return SessionContext{session, platform, log, *this}; }
  std::string Text(uint16_t prompt) { return language.LanguageText(prompt); }

  Platform platform;
  DoorSession session;
  Language language;
  BbsLog log;
  int bells = 0;
};

class SessionFixture : public FakeHost {
 public:
  SessionFixture()
      : FakeHost(LocalTime{1995, 3, 5, 0, 14, 7, 33, 0}),
        parts(std::make_unique<SessionParts>(platform())) {}

  // Fresh parts on the same directory, environment and clock.
  SessionParts& Renew() {
    parts = std::make_unique<SessionParts>(platform());
    return *parts;
  }
  SessionParts& operator*() { return *parts; }
  SessionParts* operator->() { return parts.get(); }
  DoorSession& session() { return parts->session; }

  std::unique_ptr<SessionParts> parts;
};

}  // namespace yoxi::testing
