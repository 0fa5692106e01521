// Logs and activity files: log lines in the BBS's system log (or YOXI.LOG beside the
// door), and this line's USERDOES.n activity text that the other lines show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace yoxi {

class Language;
struct DoorSession;
struct Platform;

class BbsLog {
 public:
  // The language gives the date of a log line its month name.
  BbsLog(DoorSession& session, const Platform& platform, Language& language)
      : session_(session), platform_(platform), language_(language) {}

  void WriteLogLine(std::string_view text);   // never fails
  void WriteActivity(std::string_view text);  // multi-line systems only
  std::string ReadActivity(uint8_t line);     // at most 70 characters
  void DeleteActivity();

  // The log file's name with "*N" replaced by the line, and an activity file's name.
  std::string LogFileName() const;
  std::string ActivityFileName(uint8_t line) const;

 private:
  DoorSession& session_;
  const Platform& platform_;
  Language& language_;
};

// A byte as eight "X"/"-" characters, bit 0 first.
std::string FlagText(uint8_t flags);

}  // namespace yoxi
