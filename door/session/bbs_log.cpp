// Log lines and activity files.
//
// A log line, appended to the log file named in CONFIG.RA ("*N" stands for the line):
//   long form   "> " DD-Mmm " " HH:MM:SS " " "RA" line (two digits or more) " " text
//   short form  "> " HH:MM:SS " " " " text
// An activity file, UserDoes.<line> in the node-file directory (or the system directory),
// holds one line: what the caller on that line is doing, at most 70 characters.
#include "door/session/bbs_log.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "door/session/configuration.h"
#include "door/session/door_session.h"
#include "door/session/language.h"
#include "door/term/text.h"
#include "platform/failure.h"
#include "platform/platform.h"

namespace yoxi {

namespace {

constexpr size_t kActivityWidth = 70;
// "UserDoes." and a line number.
constexpr size_t kActivityNameLength = 12;
// The longest start of a log line before its text: "> DD-Mmm HH:MM:SS RAnnn ".
constexpr size_t kLogLineHead = 32;

}  // namespace

std::string BbsLog::LogFileName() const {
  const DoorSession& s = session_;
  std::string name = UpperText(s.Config.Get(config::LogFileName));
  const size_t marker = name.find("*N");
  if (marker != std::string::npos) name.replace(marker, 2, IntToText(s.LineNumber));
  return name;
}

std::string BbsLog::ActivityFileName(uint8_t line) const {
  std::string name = NodeDirectory(session_);
  name.reserve(name.size() + kActivityNameLength);
  name += "UserDoes.";
  name += IntToText(line);
  return name;
}

void BbsLog::WriteLogLine(std::string_view text) {
  DoorSession& s = session_;
  if (s.CheckOnly) return;
  try {
    const std::string name = LogFileName();
    const LocalTime now = platform_.clock->Now();
    // The line is made in one text with room for all of it.
    std::string line;
    line.reserve(kLogLineHead + std::min(text.size(), kMaxText) + 2);
    line += "> ";
    if (!s.Config.Get(config::ShortLogLine)) {
      line += std::string_view(language_.FormatDate(DateText(now), 4)).substr(0, 6);
      line += ' ';
      line += TimeText(now, true);
      line += " RA";
      line += PadLeft(IntToText(s.LineNumber), 2, '0');
      line += ' ';
    } else {
      line += TimeText(now, true);
      line += "  ";
    }
    line += text.substr(0, kMaxText);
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
    if (file) {
      // The text and its line end in one write, made on the stack.
      std::array<char, kActivityWidth + 2> line;
      const size_t length = text.copy(line.data(), kActivityWidth);
      line[length] = '\r';
      line[length + 1] = '\n';
      file->Write(std::string_view(line.data(), length + 2));
    }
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
