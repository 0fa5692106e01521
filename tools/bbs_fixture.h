// Builders that write real BBS files from plain values: what a BBS, a mail front-end and
// the doors on other lines leave on disk. The demo BBS maker and the tests use them.
//
// Every Make... gives the exact byte image (so a test can damage it before writing);
// every Write... stores it under a host directory. Records are laid out with the field
// descriptors the door's readers use.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "door/session/bbs_records.h"
#include "door/session/config_files.h"
#include "door/session/door_session.h"
#include "door/session/exit_info.h"

namespace yoxi::fixture {

// ---- plain files ----------------------------------------------------------------

// Writes bytes as dir/name (creating dir's missing directories); gives the host path.
std::string WriteBytes(const std::string& dir, const std::string& name, const std::string& bytes);
// Lines joined with CR LF, each line ended by one.
std::string CrLfLines(const std::vector<std::string>& lines);
template <size_t N>
std::string ImageBytes(const ByteImage<N>& image) {
  return std::string(reinterpret_cast<const char*>(image.bytes.data()), N);
}
// A record read back from the bytes of a file: as many bytes as the record holds, the
// rest of a short file left zero.
template <typename Image>
Image ImageFrom(const std::string& bytes) {
  Image image;
  for (size_t i = 0; i < bytes.size() && i < image.bytes.size(); ++i)
    image.bytes[i] = static_cast<uint8_t>(bytes[i]);
  return image;
}

// ---- CONFIG.RA, MODEM.RA, LIMITS.RA ---------------------------------------------

struct ConfigValues {
  uint16_t version = 0x200;
  std::string system_path{};  // offset 1056, as the BBS stores it (C:\RA or /srv/bbs)
  std::string bbs_name = "The Demo Board";
  std::string sysop_name = "Sam Sysop";
  std::string log_name{};  // may hold *N
  bool multi_line = false;
  std::string node_dir{};  // empty = the system directory
  bool short_log = false;
  bool hide_sysop = false;
  std::array<std::string, 7> paging_start{"08:00", "08:00", "08:00", "08:00",
                                          "08:00", "08:00", "08:00"};
  std::array<std::string, 7> paging_end{"22:00", "22:00", "22:00", "22:00",
                                        "22:00", "22:00", "22:00"};
  uint8_t status_foreground = 0;
  uint8_t status_background = 7;
  uint8_t chat_foreground = 7;
  uint8_t chat_background = 0;
  std::string text_dir{};
  std::string message_dir{};
  std::string external_chat{};
  bool swap_on_shell = false;
};
ConfigImage MakeConfig(const ConfigValues& v);
std::string WriteConfig(const std::string& dir, const ConfigValues& v,
                        const std::string& name = "CONFIG.RA");

struct ModemValues {
  bool send_break = false;
  std::string error_correction = "V42BIS";
};
ModemImage MakeModem(const ModemValues& v);
std::string WriteModem(const std::string& dir, const ModemValues& v = {},
                       const std::string& name = "MODEM.RA");

struct LimitsValues {
  uint16_t level = 0;
  uint16_t time_limit = 0;
  // Download limits at 300, 1200, 2400, 4800, 7200, 9600, 12000, 14400, 16800, 19200,
  // any other speed, local.
  std::array<uint16_t, 12> download{};
};
std::string MakeLimits(const std::vector<LimitsValues>& records);
std::string WriteLimits(const std::string& dir, const std::vector<LimitsValues>& records,
                        const std::string& name = "LIMITS.RA");

// ---- LANGUAGE.RA and .RAL prompt files ------------------------------------------

struct LanguageValues {
  std::string name = "English";
  std::string ral_file = "ENGLISH.RAL";  // opened exactly as named
  std::string text_dir{};
};
LanguageRecord MakeLanguage(const LanguageValues& v);
std::string WriteLanguages(const std::string& dir, const std::vector<LanguageValues>& records,
                           const std::string& name = "LANGUAGE.RA");

// The position word v whose start offset v - (v div 256) + 1 is start.
uint16_t RalPositionWord(uint32_t start);
// A prompt file of prompt_count prompts (0 = the highest number in prompts): the count,
// the position words, then every text followed by one byte 0 (the last text runs to the
// end of the file). Prompts not in the map are empty.
std::string MakeRal(const std::map<uint16_t, std::string>& prompts, uint16_t prompt_count = 0);
std::string WriteRal(const std::string& dir, const std::map<uint16_t, std::string>& prompts,
                     const std::string& name = "ENGLISH.RAL", uint16_t prompt_count = 0);
// The door's built-in English texts, by prompt number, as a prompt file would hold them.
std::map<uint16_t, std::string> BuiltInPrompts();
// A multi-line RA system in sys: CONFIG.RA from config (its system path sys, more than
// one line), MODEM.RA, and LANGUAGE.RA naming the one prompt file, sys/ENGLISH.RAL, which
// holds prompts.
void WriteMultiLineSystem(const std::string& sys, ConfigValues config,
                          const std::map<uint16_t, std::string>& prompts);
// The byte offset of prompt k's position word inside a prompt file (to damage it).
inline size_t RalIndexOffset(uint16_t k) { return 2u * k; }

// ---- drop files ------------------------------------------------------------------

struct ExitInfoValues {
  uint16_t speed = 2400;
  std::string name = "John Caller";
  std::string location = "Springfield";
  uint16_t security = 20;
  uint16_t minutes_left = 60;
  int16_t minutes_used = 0;
  bool ansi = true;
  bool avatar = false;
  uint8_t status_page = 1;
  uint8_t language_number = 1;
  uint8_t date_format = 1;
  uint16_t screen_length = 24;
  int32_t calls = 12;
  int32_t total_calls = 1234;
  std::string last_caller = "Previous Caller";
  std::string handle{};
  std::string last_date = "12-25-94";
  std::string last_time = "20:15";
  std::string time_of_creation = "17:00";
};
ExitInfoRecord MakeExitInfo(const ExitInfoValues& v);
std::string WriteExitInfo(const std::string& dir, const ExitInfoRecord& record,
                          const std::string& name = "EXITINFO.BBS");
std::string WriteExitInfo(const std::string& dir, const ExitInfoValues& v,
                          const std::string& name = "EXITINFO.BBS");

// DORINFO?.DEF: twelve lines.
struct DorInfoValues {
  std::string bbs_name = "The Demo Board";
  std::string sysop_first = "Sam";
  std::string sysop_last = "Sysop";
  std::string com = "COM1";
  std::string baud = "2400 BAUD,N,8,1";
  std::string wants_chat = "0";
  std::string first = "John";
  std::string last = "Caller";
  std::string city = "Springfield";
  std::string graphics = "1";
  std::string security = "20";
  std::string minutes = "60";
};
std::vector<std::string> DorInfoLines(const DorInfoValues& v);
std::string WriteDorInfo(const std::string& dir, const DorInfoValues& v,
                         const std::string& name = "DORINFO1.DEF");

// ---- who called, who is on, what the mailer did ---------------------------------

struct LastCallValues {
  uint8_t line = 1;
  std::string name{};
  std::string city{};
  uint16_t speed = 2400;
  int32_t calls = 1;
  std::string logon = "10:00";
  std::string logoff = "10:15";
  uint8_t hidden = 0;
};
LastCallRecord MakeLastCall(const LastCallValues& v);
std::string WriteLastCall(const std::string& dir, const std::vector<LastCallValues>& records,
                          const std::string& name = "LASTCALL.BBS");

struct UserOnValues {
  std::string name{};
  uint8_t line = 0;
  uint16_t speed = 2400;
  std::string city{};
  uint8_t status = 0;
  uint8_t attribute = 0;
  std::string user_defined{};  // what status 255 shows
};
UserOnRecord MakeUserOn(const UserOnValues& v);
std::string WriteUserOn(const std::string& dir, const std::vector<UserOnValues>& records,
                        const std::string& name = "USERON.BBS");

struct HistoryValues {
  uint16_t month = 1;
  uint16_t day = 1;
  uint16_t hour = 0;  // the call ended at hour:minute
  uint16_t minute = 0;
  std::string name{};
  std::string location{};
  uint16_t seconds = 0;
};
HistoryRecord MakeHistory(const HistoryValues& v);
// A history file as the front-end keeps it: first the header record, which holds the date
// and time the file was made or last packed and is no call, then the calls, oldest first.
// Without a header of its own the file is dated as its first call (the front-end made it
// for that call), or 1 January at 00:00 when it has no calls.
std::string WriteHistory(const std::string& dir, const std::string& name,
                         const std::vector<HistoryValues>& calls,
                         const std::optional<HistoryValues>& header = std::nullopt);

// ---- the small text files ----------------------------------------------------------

// USERDOES.n: the activity text of line n.
std::string WriteUserDoes(const std::string& dir, int line, const std::string& text);
// NODEn.RA: one six-line block per message, as a sender appends it.
std::string NodeMessageBlock(const std::string& sender, int sender_line, const std::string& text);
std::string WriteNodeMessages(const std::string& dir, int line, const std::string& blocks);
// PAGESTAT.RA: the paging mode (1 by hours, 2 off, 3 on) or any first line.
std::string WritePageStat(const std::string& dir, const std::string& first_line);
// ZEB.CTL: the lines as given, CR LF after each.
std::string WriteZebCtl(const std::string& dir, const std::vector<std::string>& lines);

}  // namespace yoxi::fixture
