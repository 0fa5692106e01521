// Language texts and dates: the caller's language from LANGUAGE.RA with its .RAL prompt
// file kept open, numbered prompts with built-in English texts, and the four date
// formats.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "door/session/prompts.h"

namespace yoxi {

class BbsLog;
class File;
class StartupNotices;
struct DoorSession;
struct Platform;

class Language {
 public:
  // What goes wrong choosing the language is told to the sysop through notices and
  // written to the log.
  Language(DoorSession& session, const Platform& platform, BbsLog& log, StartupNotices& notices);
  ~Language();

  uint16_t PromptCount = 0;  // prompts in the open .RAL file; 0 = none open

  void SelectLanguage();
  std::string LanguageText(uint16_t n);
  // The same text appended to out: one room serves a run of texts.
  void AppendLanguageText(uint16_t n, std::string& out);
  void CloseLanguage();
  // A MM-DD-YY date in format 1-4 (0 = the caller's), always 9 characters.
  std::string FormatDate(std::string_view date, uint8_t format);

  // For the installation check: the prompts of the open .RAL file whose index lies
  // outside the file, runs backwards or spans more than 255 characters (how many, and the
  // numbers of the first of them, at most named), and the host path of the open file
  // (empty when none is open).
  struct DamagedPromptList {
    size_t count = 0;
    std::vector<uint16_t> first;
  };
  DamagedPromptList DamagedPrompts(size_t named);
  std::string RalHostPath() const;

 private:
  DoorSession& session_;
  const Platform& platform_;
  BbsLog& log_;
  StartupNotices& notices_;
  std::unique_ptr<File> ral_;
};

}  // namespace yoxi
