/*
 * Builds the configuration, prompt, drop and log files of a bulletin board from plain value
 * structs, so that tests can lay out a whole system directory on disk. The Make functions fill a
 * record through its field descriptors, ImageBytes and RecordsBytes turn records into bytes, and
 * the Write functions hand those to WriteBytes, which returns the path written. The text files
 * take the same last step. No state is kept between calls, and writing a name again replaces the
 * earlier file.
 */
#include "tools/bbs_fixture.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "door/session/prompts.h"

namespace yoxi::fixture {

namespace {

// A text field stored with its character bytes after the text left zero.
template <size_t N>
void SetText(ByteImage<N>& image, TextField field, const std::string& text) {
  image.Set(field, text);
}

// The records one after another, as a file of them lies on disk.
template <class Values, class Make>
std::string RecordsBytes(const std::vector<Values>& records, Make make) {
  // There is no header and no separator, so the nth record starts at n times the record size. An
  // empty list gives an empty file.
  std::string bytes;
  for (const Values& v : records) bytes += ImageBytes(make(v));
  return bytes;
}

}  // namespace

std::string WriteBytes(const std::string& dir, const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = std::filesystem::path(dir) / name;
  // The name may carry directories of its own, so the parent of the joined path is created, not
  // just dir.
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps the bytes as given: in text mode Windows would turn each "\n" into "\r\n"
  // and shift everything after it.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, and a full disk may show up only then, so the stream is tested
  // afterwards. The stream keeps its error state, so this one test also catches a failed open or
  // write.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
  return path.string();
}

// The last line gets its line end too, and an empty list gives empty text.
std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// ---- CONFIG.RA, MODEM.RA, LIMITS.RA ---------------------------------------------

ConfigImage MakeConfig(const ConfigValues& v) {
  ConfigImage image;
  image.Set(config::Version, v.version);
  // The five-character times lie 6 bytes apart, so the entry for day 3 starts 18 bytes after the
  // one for day 0. Start and end times are two separate tables, each with seven entries.
  for (size_t day = 0; day < 7; ++day) {
    image.Set(TextField{config::kPagingStart + 6 * day, 5}, v.paging_start[day]);
    image.Set(TextField{config::kPagingEnd + 6 * day, 5}, v.paging_end[day]);
  }
  SetText(image, config::TextFileDirectory, v.text_dir);
  SetText(image, config::MessageBaseDirectory, v.message_dir);
  SetText(image, config::SystemDirectory, v.system_path);
  SetText(image, config::BbsName, v.bbs_name);
  SetText(image, config::SysopName, v.sysop_name);
  SetText(image, config::LogFileName, v.log_name);
  image.Set(config::HideSysop, v.hide_sysop);
  image.Set(config::StatusForeground, v.status_foreground);
  image.Set(config::StatusBackground, v.status_background);
  image.Set(config::WantsChatForeground, v.chat_foreground);
  image.Set(config::WantsChatBackground, v.chat_background);
  image.Set(config::MultiLine, v.multi_line);
  image.Set(config::ShortLogLine, v.short_log);
  SetText(image, config::ExternalChat, v.external_chat);
  image.Set(config::SwapOnShell, v.swap_on_shell);
  SetText(image, config::NodeFileDirectory, v.node_dir);
  return image;
}

std::string WriteConfig(const std::string& dir, const ConfigValues& v, const std::string& name) {
  return WriteBytes(dir, name, ImageBytes(MakeConfig(v)));
}

ModemImage MakeModem(const ModemValues& v) {
  ModemImage image;
  image.Set(modem::SendBreak, v.send_break);
  image.Set(modem::ErrorCorrectionName, v.error_correction);
  return image;
}

std::string WriteModem(const std::string& dir, const ModemValues& v, const std::string& name) {
  return WriteBytes(dir, name, ImageBytes(MakeModem(v)));
}

std::string MakeLimits(const std::vector<LimitsValues>& records) {
  std::string bytes;
  for (const LimitsValues& v : records) {
    // A new image for each level keeps values of the previous record from leaking into this one.
    ByteImage<kLimitsRecordSize> record;
    record.Set(limits::Level, v.level);
    record.Set(limits::TimeLimit, v.time_limit);
    // The limits are 16-bit words, hence the step of 2: entry 3 lies 6 bytes into the table.
    for (size_t i = 0; i < v.download.size(); ++i)
      record.Set(U16Field{limits::kDownloadLimits + 2 * i}, v.download[i]);
    bytes += ImageBytes(record);
  }
  return bytes;
}

std::string WriteLimits(const std::string& dir, const std::vector<LimitsValues>& records,
                        const std::string& name) {
  return WriteBytes(dir, name, MakeLimits(records));
}

// ---- LANGUAGE.RA and .RAL prompt files ------------------------------------------

LanguageRecord MakeLanguage(const LanguageValues& v) {
  LanguageRecord record;
  record.Set(language::Name, v.name);
  record.Set(language::RalFile, v.ral_file);
  record.Set(language::TextFileDirectory, v.text_dir);
  return record;
}

std::string WriteLanguages(const std::string& dir, const std::vector<LanguageValues>& records,
                           const std::string& name) {
  return WriteBytes(dir, name, RecordsBytes(records, MakeLanguage));
}

// Gives the index word from which a reader computes the 0-based offset start. Start 256 gives 255,
// but start 257 gives 257, because 256 - 1 + 1 would lead back to 256. The start must be at least
// 1, or the subtraction below wraps and the search fails.
uint16_t RalPositionWord(uint32_t start) {
  // start = v - v / 256 + 1 grows by one with v except where v reaches a multiple of
  // 256, so every start has a smallest v; search from below.
  const uint32_t wanted = start - 1;
  // The search starts at wanted because v - v / 256 is never above v, so no smaller word can
  // match. It passes only about one extra value for every 256 bytes of offset.
  for (uint32_t v = wanted; v <= 0xFFFF; ++v)
    if (v - v / 256 == wanted) return static_cast<uint16_t>(v);
  // The highest word, 65535, stands for start 65535 - 255 + 1 = 65281; a prompt file whose texts
  // start later cannot be expressed.
  throw std::runtime_error("prompt text starts beyond what a position word can say");
}

// The layout is a count word, one position word for each prompt, then the texts. With prompts 1
// "Hi" and 3 "Yo" the count is 3 and the header 8 bytes; the texts start at 8, 11 and 12, and the
// index words are 7, 10 and 11.
std::string MakeRal(const std::map<uint16_t, std::string>& prompts, uint16_t prompt_count) {
  uint16_t count = prompt_count;
  // A count of 0 asks for the highest number present, which is the last key because a map is
  // sorted. A count given by the caller wins: a larger one adds empty prompts at the end, a
  // smaller one leaves out those above it.
  if (count == 0 && !prompts.empty()) count = prompts.rbegin()->first;
  // The whole header is reserved first, so that the size of bytes is at every moment the file
  // offset of the next text.
  std::string bytes(2u + 2u * count, '\0');
  // Words are stored low byte first, whatever the byte order of the machine.
  auto put_word = [&bytes](size_t at, uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
  };
  put_word(0, count);
  for (uint16_t k = 1; k <= count; ++k) {
    // The position must be taken before the text is appended, since it is the current size. A
    // number without a text gets one as well, so later prompts keep their places in the index.
    put_word(RalIndexOffset(k), RalPositionWord(static_cast<uint32_t>(bytes.size())));
    const auto it = prompts.find(k);
    if (it != prompts.end()) bytes += it->second;
    if (k < count) bytes += '\0';  // the byte between one text and the next start
  }
  return bytes;
}

std::string WriteRal(const std::string& dir, const std::map<uint16_t, std::string>& prompts,
                     const std::string& name, uint16_t prompt_count) {
  return WriteBytes(dir, name, MakeRal(prompts, prompt_count));
}

std::map<uint16_t, std::string> BuiltInPrompts() {
  std::map<uint16_t, std::string> prompts;
  // Numbers without a built-in text are left out of the map; MakeRal then writes them as empty
  // prompts if a higher number exists.
  for (uint16_t n = 1; n < 1000; ++n) {
    if (!BuiltInText(n).empty()) prompts[n] = std::string(BuiltInText(n));
  }
  return prompts;
}

// The config is taken by value, so the two fields forced here do not change the caller's copy. Its
// other values go to disk as given.
void WriteMultiLineSystem(const std::string& sys, ConfigValues config,
                          const std::map<uint16_t, std::string>& prompts) {
  config.system_path = sys;
  config.multi_line = true;
  WriteConfig(sys, config);
  WriteModem(sys);
  // This path has to name the file that WriteRal creates below under its default name, or the
  // language record would point to nothing.
  WriteLanguages(sys, {{.name = "English", .ral_file = sys + "/ENGLISH.RAL"}});
  WriteRal(sys, prompts);
}

// ---- drop files ------------------------------------------------------------------

ExitInfoRecord MakeExitInfo(const ExitInfoValues& v) {
  ExitInfoRecord record;
  record.Set(exitinfo::ConnectSpeed, v.speed);
  record.Set(exitinfo::TotalCalls, v.total_calls);
  record.Set(exitinfo::LastCaller, v.last_caller);
  record.Set(exitinfo::MinutesLeft, v.minutes_left);
  record.Set(exitinfo::TimeOfCreation, v.time_of_creation);
  record.Set(exitinfo::StatusPage, v.status_page);
  // The user fields lie inside the exit record and are set through a view, so these writes change
  // the record that is returned.
  RecordView user = record.User();
  user.Set(user::Name, v.name);
  user.Set(user::Location, v.location);
  user.Set(user::Handle, v.handle);
  user.Set(user::Security, v.security);
  user.Set(user::MinutesUsed, v.minutes_used);
  user.Set(user::NumberOfCalls, v.calls);
  user.Set(user::ScreenLength, v.screen_length);
  user.Set(user::LanguageNumber, v.language_number);
  user.Set(user::DateFormat, v.date_format);
  user.Set(user::LastDate, v.last_date);
  user.Set(user::LastTime, v.last_time);
  // Screen clearing, page pausing and hot keys are on for every caller built here; ANSI and AVATAR
  // are added on request and sit in two different bytes. A test that needs other bits changes the
  // record and passes it to the WriteExitInfo overload that takes one.
  uint8_t attribute = user::kClearScreen | user::kPagePausing;
  if (v.ansi) attribute |= user::kAnsiGraphics;
  uint8_t attribute2 = user::kHotKeys;
  if (v.avatar) attribute2 |= user::kAvatarGraphics;
  user.Set(user::Attribute, attribute);
  user.Set(user::Attribute2, attribute2);
  return record;
}

std::string WriteExitInfo(const std::string& dir, const ExitInfoRecord& record,
                          const std::string& name) {
  return WriteBytes(dir, name, ImageBytes(record));
}

std::string WriteExitInfo(const std::string& dir, const ExitInfoValues& v,
                          const std::string& name) {
  return WriteExitInfo(dir, MakeExitInfo(v), name);
}

// The twelve lines carry no names and are told apart by position alone, so an empty value must
// still keep its line.
std::vector<std::string> DorInfoLines(const DorInfoValues& v) {
  return {v.bbs_name, v.sysop_first, v.sysop_last, v.com,      v.baud,     v.wants_chat,
          v.first,    v.last,        v.city,       v.graphics, v.security, v.minutes};
}

std::string WriteDorInfo(const std::string& dir, const DorInfoValues& v, const std::string& name) {
  return WriteBytes(dir, name, CrLfLines(DorInfoLines(v)));
}

// ---- who called, who is on, what the mailer did ---------------------------------

LastCallRecord MakeLastCall(const LastCallValues& v) {
  LastCallRecord record;
  record.Set(lastcall::Line, v.line);
  record.Set(lastcall::Name, v.name);
  record.Set(lastcall::City, v.city);
  record.Set(lastcall::Speed, v.speed);
  record.Set(lastcall::Calls, v.calls);
  record.Set(lastcall::LogOn, v.logon);
  record.Set(lastcall::LogOff, v.logoff);
  record.Set(lastcall::Hidden, v.hidden);
  return record;
}

std::string WriteLastCall(const std::string& dir, const std::vector<LastCallValues>& records,
                          const std::string& name) {
  return WriteBytes(dir, name, RecordsBytes(records, MakeLastCall));
}

UserOnRecord MakeUserOn(const UserOnValues& v) {
  UserOnRecord record;
  record.Set(useron::Name, v.name);
  record.Set(useron::Line, v.line);
  record.Set(useron::Speed, v.speed);
  record.Set(useron::City, v.city);
  record.Set(useron::Status, v.status);
  record.Set(useron::Attribute, v.attribute);
  record.Set(useron::UserDefinedText, v.user_defined);
  return record;
}

std::string WriteUserOn(const std::string& dir, const std::vector<UserOnValues>& records,
                        const std::string& name) {
  return WriteBytes(dir, name, RecordsBytes(records, MakeUserOn));
}

HistoryRecord MakeHistory(const HistoryValues& v) {
  HistoryRecord record;
  record.Set(history::Month, v.month);
  record.Set(history::Day, v.day);
  record.Set(history::Hour, v.hour);
  record.Set(history::Minute, v.minute);
  record.Set(history::Name, v.name);
  record.Set(history::Location, v.location);
  record.Set(history::Seconds, v.seconds);
  return record;
}

// The file begins with an extra record of the same layout as the calls, so the first call is the
// second record on disk. A header from the caller is used as it is; otherwise one is made from the
// first call, and with no calls it keeps its default values.
std::string WriteHistory(const std::string& dir, const std::string& name,
                         const std::vector<HistoryValues>& calls,
                         const std::optional<HistoryValues>& header) {
  HistoryValues made{};
  if (header) {
    made = *header;
  } else if (!calls.empty()) {
    const HistoryValues& first = calls.front();
    // Only the date and time are copied, and by position: the struct must keep month, day, hour
    // and minute as its first four members in this order. Name, location and seconds stay at their
    // defaults.
    made = {first.month, first.day, first.hour, first.minute};
  }
  return WriteBytes(dir, name, ImageBytes(MakeHistory(made)) + RecordsBytes(calls, MakeHistory));
}

// ---- the small text files ----------------------------------------------------------

std::string WriteUserDoes(const std::string& dir, int line, const std::string& text) {
  return WriteBytes(dir, "USERDOES." + std::to_string(line), text + "\r\n");
}

// Gives one complete message, with line ends throughout, so several can simply be joined before
// they go to WriteNodeMessages. The text is put between quotes as it stands, and the closing
// marker has a line of its own.
std::string NodeMessageBlock(const std::string& sender, int sender_line, const std::string& text) {
  return CrLfLines({"", "", "\x0b]497 " + sender + " \x0b]496 " + std::to_string(sender_line) + ":",
                    "\"" + text + "\"", "", "\x0b]258\x01"});
}

std::string WriteNodeMessages(const std::string& dir, int line, const std::string& blocks) {
  // The file is replaced, not extended, so all messages for a line must come in one call.
  return WriteBytes(dir, "NODE" + std::to_string(line) + ".RA", blocks);
}

std::string WritePageStat(const std::string& dir, const std::string& first_line) {
  return WriteBytes(dir, "PAGESTAT.RA", first_line + "\r\n");
}

std::string WriteZebCtl(const std::string& dir, const std::vector<std::string>& lines) {
  return WriteBytes(dir, "ZEB.CTL", CrLfLines(lines));
}

}  // namespace yoxi::fixture
