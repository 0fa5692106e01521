// A small BBS on disk for the report's end-to-end tests: one page of today's callers
// (a new user, a hidden call, a local login, a call past midnight), the mail front-end's
// calls in and out, three lines on line (one in a door with its activity text, one that
// does not want to be disturbed), and ZEB.CTL asking for both histories. The mailer's
// records carry today's date as the host's clock has it, since the door reads that clock.
#pragma once

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/zeb_process.h"
#include "tools/bbs_fixture.h"

namespace zeb::testing {

struct Today {
  uint16_t month;
  uint16_t day;
};

inline Today HostToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {static_cast<uint16_t>(local.tm_mon + 1), static_cast<uint16_t>(local.tm_mday)};
}

class ReportBbs {
 public:
  explicit ReportBbs(bool avatar,
                     std::vector<std::string> control = {"INBOUND=YES", "OUTBOUND=YES"})
      : avatar_(avatar) {
    system_ = dir_.MakeDir("ra");
    fd_ = dir_.MakeDir("fd");
    node_ = dir_.MakeDir("node1");
    yoxi::fixture::ConfigValues config;
    config.system_path = system_;
    config.multi_line = true;
    yoxi::fixture::WriteConfig(system_, config);
    // A language with its prompt file, so the door starts without the missing-language
    // pause.
    yoxi::fixture::LanguageValues english;
    english.ral_file = system_ + "/ENGLISH.RAL";
    yoxi::fixture::WriteLanguages(system_, {english});
    yoxi::fixture::WriteRal(system_, {{258, "Press (Enter) to continue:"}});
    caller_.avatar = avatar;
    caller_.ansi = !avatar;
    caller_.status_page = 10;
    yoxi::fixture::WriteExitInfo(node_, caller_);
    if (!control.empty()) yoxi::fixture::WriteZebCtl(system_, control);

    // clang-format off
    yoxi::fixture::WriteLastCall(system_, {
        {1, "Ann Able", "Oslo", 2400, 12, "08:00", "08:20", 0},
        {2, "Ned Newman", "Rome", 14400, 1, "09:10", "09:25", 0},
        {1, "Hidden Hal", "Nowhere", 2400, 5, "09:30", "09:40", 1},
        {3, "Sam Sysop", "Local", 0, 300, "10:00", "10:45", 0},
        {2, "Owl Night", "Bergen", 9600, 7, "23:50", "00:15", 0},
    });
    // clang-format on
    const Today t = HostToday();
    const uint16_t yesterday_day = t.day == 1 ? 2 : t.day - 1;
    // clang-format off
    yoxi::fixture::WriteHistory(fd_, "INBOUND.HIS", {
        {t.month, yesterday_day, 22, 0, "Old Call", "Yesterday", 60},
        {t.month, t.day, 9, 0, "Fido Hub", "2:280/1", 600},
        {t.month, t.day, 10, 30, "Echo Node", "2:280/2", 90},
    });
    // clang-format on
    // clang-format off
    yoxi::fixture::WriteHistory(fd_, "OUTBOUND.HIS", {
        {t.month, t.day, 10, 30, "Boss Node", "2:280/3", 120},
    });
    // clang-format on
    // clang-format off
    yoxi::fixture::WriteUserOn(system_, {
        {"John Caller", 1, 2400, "Springfield", 0, 64},
        {"Door Dan", 2, 19200, "Paris", 3, 64},
        {"Quiet Quinn", 3, 0, "Local", 4, 72},
    });
    // clang-format on
    yoxi::fixture::WriteUserDoes(system_, 2, "Playing Tetris");
  }

  yoxi::testing::ZebProcess::Options Options() const {
    yoxi::testing::ZebProcess::Options o;
    o.directory = node_;
    o.env = {{"RA", system_}, {"FD", fd_}, {"PATH", "/usr/bin:/bin"}};
    // An ANSI caller's terminal (libvterm) takes UTF-8; the AVATAR judge takes the PC's bytes.
    if (!avatar_) o.args.push_back("--charset=utf8");
    return o;
  }
  const std::string& system() const { return system_; }
  // The caller's drop file written again after a change to what the BBS left in it.
  template <class Change>
  void ChangeCaller(Change change) {
    change(caller_);
    yoxi::fixture::WriteExitInfo(node_, caller_);
  }
  const yoxi::testing::TempDir& dir() const { return dir_; }

 private:
  bool avatar_;
  yoxi::testing::TempDir dir_;
  std::string system_;
  std::string fd_;
  std::string node_;
  yoxi::fixture::ExitInfoValues caller_;
};

}  // namespace zeb::testing
