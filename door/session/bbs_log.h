// Logs and activity files: log lines in the BBS's system log (or YOXI.LOG beside the
// door), and this line's USERDOES.n activity text that the other lines show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace yoxi {

class Door;

class BbsLog {
 public:
  explicit BbsLog(Door& door) : door_(door) {}

  void WriteLogLine(std::string_view text);   // never fails
  void WriteActivity(std::string_view text);  // multi-line systems only
  std::string ReadActivity(uint8_t line);     // at most 70 characters
  void DeleteActivity();

  // The log file's name with "*N" replaced by the line, and an activity file's name.
  std::string LogFileName() const;
  std::string ActivityFileName(uint8_t line) const;

 private:
  Door& door_;
};

// A byte as eight "X"/"-" characters, bit 0 first.
std::string FlagText(uint8_t flags);

}  // namespace yoxi
