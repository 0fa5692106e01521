// A small BBS on disk for the end-to-end tests of the sysop's chat: the system directory
// with CONFIG.RA (the sysop's name, the external chat program), MODEM.RA, the English
// prompts, a few callers of today, and the caller's EXITINFO.BBS (his terminal, screen
// length and IEMSI capabilities as a test asks) in the node directory. The built zeb
// runs with the caller on a socket and the sysop's console on a pseudo-terminal.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "door/session/exit_info.h"
#include "door/session/language.h"
#include "tests/e2e/keys_bbs.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zeb_process.h"
#include "tools/bbs_fixture.h"

namespace yoxi::testing {

class ChatBbs {
 public:
  struct Setup {
    bool ansi = true;
    bool avatar = false;
    uint16_t screen_length = 24;
    bool iemsi = false;
    std::string iemsi_capabilities{};
    std::string yoxi_chat{};  // the YoxiChat variable; empty = unset
  };

  explicit ChatBbs(const Setup& setup) : setup_(setup) {
    sys = dir.MakeDir("sys");
    node = dir.MakeDir("node");
    config.system_path = sys;
    config.log_name = sys + "/RA.LOG";
    config.paging_start.fill("00:00");
    config.paging_end.fill("23:59");
    config.sysop_name = "Sam Sysop";
    config.multi_line = true;  // EXITINFO.BBS in the node directory
    fixture::WriteMultiLineSystem(sys, config, fixture::BuiltInPrompts());

    fixture::ExitInfoValues caller;
    caller.ansi = setup.ansi;
    caller.avatar = setup.avatar;
    caller.screen_length = setup.screen_length;
    caller.time_of_creation = std::string(kUntouched);
    ExitInfoRecord record = fixture::MakeExitInfo(caller);
    record.Set(exitinfo::IemsiSession, setup.iemsi);
    record.Set(exitinfo::IemsiCapabilities, setup.iemsi_capabilities);
    fixture::WriteExitInfo(node, record);

    fixture::WriteLastCall(sys, {{1, "Ann Early", "Town", 2400, 1, "01:00", "01:10", 0}});
    fixture::WriteUserOn(sys, {{"John Caller", 1, 2400, "Springfield", 0, 0}});
  }

  ZebProcess::Options Run() const {
    ZebProcess::Options o;
    o.directory = node;
    o.env = {{"RA", sys}, {"PATH", "/usr/bin:/bin"}, {"TERM", "xterm"}};
    if (!setup_.yoxi_chat.empty()) o.env["YoxiChat"] = setup_.yoxi_chat;
    o.link = ZebProcess::LinkKind::kSocket;
    o.console = ZebProcess::ConsoleKind::kPty;
    return o;
  }

  // Names the BBS's external chat program in CONFIG.RA.
  void SetExternalChat(const std::string& command) {
    config.external_chat = command;
    fixture::WriteConfig(sys, config);
  }

  std::string Log() const { return dir.Read("sys/RA.LOG"); }
  std::string Node(const std::string& name) const { return dir.Read("node/" + name); }
  ExitInfoRecord ExitInfo() const {
    return fixture::ImageFrom<ExitInfoRecord>(Node("EXITINFO.BBS"));
  }

  TempDir dir;
  std::string sys;
  std::string node;
  fixture::ConfigValues config;

 private:
  Setup setup_;
};

}  // namespace yoxi::testing
