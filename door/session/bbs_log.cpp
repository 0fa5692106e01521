// Log lines and activity files.
//
// A log line, appended to the log file named in CONFIG.RA ("*N" stands for the line):
//   long form   "> " DD-Mmm " " HH:MM:SS " " "RA" line (two digits or more) " " text
//   short form  "> " HH:MM:SS " " " " text
// An activity file, UserDoes.<line> in the node-file directory (or the system directory),
// holds one line: what the caller on that line is doing, at most 70 characters.
#include "door/session/bbs_log.h"

#include "door/session/configuration.h"
#include "door/session/door_session.h"
#include "door/session/language.h"
#include "door/term/text.h"
#include "platform/failure.h"
#include "platform/platform.h"

namespace yoxi {

namespace {

constexpr size_t kActivityWidth = 70;

}  // namespace

std::string BbsLog::LogFileName() const {
  const DoorSession& s = session_;
  std::string name = UpperText(s.Config.Get(config::LogFileName));
  const size_t marker = name.find("*N");
  if (marker != std::string::npos) name.replace(marker, 2, IntToText(s.LineNumber));
  return name;
}

std::string BbsLog::ActivityFileName(uint8_t line) const {
  return NodeDirectory(session_) + "UserDoes." + IntToText(line);
}

void BbsLog::WriteLogLine(std::string_view text) {
  DoorSession& s = session_;
  if (s.CheckOnly) return;
  try {
    const std::string name = LogFileName();
    const LocalTime now = platform_.clock->Now();
    std::string line = "> ";
    if (!s.Config.Get(config::ShortLogLine)) {
      line += language_.FormatDate(DateText(now), 4).substr(0, 6) + " ";
      line += TimeText(now, true) + " ";
      line += "RA" + PadLeft(IntToText(s.LineNumber), 2, '0') + " ";
    } else {
      line += TimeText(now, true) + " " + " ";
    }
    line += ClampText(std::string(text));
    line += "\r\n";
    platform_.files->AppendBytes(name, line);
  } catch (const RuntimeFailure&) {
    // Logging never stops the door.
  }
}

void BbsLog::WriteActivity(std::string_view text) {
  DoorSession& s = session_;
  if (!s.Config.Get(config::MultiLine) || s.CheckOnly) return;
  try {
    auto file =
        platform_.files->Open(ActivityFileName(s.LineNumber), OpenMode::kCreate, Share::kDenyNone);
    if (file) file->Write(std::string(text.substr(0, kActivityWidth)) + "\r\n");
  } catch (const RuntimeFailure&) {
    // The other lines just see no activity text.
  }
}

std::string BbsLog::ReadActivity(uint8_t line) {
  DoorSession& s = session_;
  if (!s.Config.Get(config::MultiLine)) return {};
  auto file = platform_.files->Open(ActivityFileName(line), OpenMode::kRead, Share::kDenyNone);
  if (!file) return {};
  std::string text = file->ReadLine(kMaxText).value_or("");
  return ClampText(std::move(text), kActivityWidth);
}

void BbsLog::DeleteActivity() {
  DoorSession& s = session_;
  if (s.CheckOnly) return;
  platform_.files->Remove(ActivityFileName(s.LineNumber));
}

std::string FlagText(uint8_t flags) {
  std::string text;
  for (unsigned b = flags; b != 0; b >>= 1) text += (b & 1) ? 'X' : '-';
  text.resize(8, '-');
  return text;
}

}  // namespace yoxi
