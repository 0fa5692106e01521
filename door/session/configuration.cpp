// The BBS's configuration: CONFIG.RA and MODEM.RA read whole into their images at
// start-up (layouts in config_files.h), LIMITS.RA searched when the caller's security
// level changes.
//
// LIMITS.RA, 80-byte records, one per security level, in any order:
//   OFFSET  WIDTH  FIELD
//      0      2    security level the record applies to
//      2      2    time limit per day, minutes
//      4     24    download limits at 300, 1200, 2400, 4800, 7200, 9600, 12000, 14400,
//                  16800 and 19200 bit/s, at any other speed, for a local logon
//     28     52    not used
#include "door/session/configuration.h"

#include <algorithm>
#include <array>

#include "door/session/image_reading.h"
#include "door/session/session_context.h"
#include "door/session/time_watch.h"
#include "door/term/text.h"
#include "platform/failure.h"

namespace yoxi {

namespace {

constexpr uint16_t kLowestVersion = 0x200;

// Opens name in the current directory, else in the system directory.
std::unique_ptr<File> OpenHereOrInSystem(const SessionContext& door, const std::string& here,
                                         const std::string& there) {
  auto file = door.files().Open(here, OpenMode::kRead, Share::kDenyWrite);
  if (!file)
    file = door.files().Open(door.session.SystemPath + there, OpenMode::kRead, Share::kDenyWrite);
  return file;
}

// After OpenHereOrInSystem gave nothing: a file that is there in either place but could
// not be read is named with the reason (one that is simply not there needs no words).
void SayWhyNotRead(const SessionContext& door, const std::string& here, const std::string& there) {
  for (const std::string& name : {here, door.session.SystemPath + there}) {
    const ResolvedName where = door.files().Resolve(name);
    if (!where.found || door.files().Open(name, OpenMode::kRead, Share::kDenyWrite)) continue;
    StartupMessage(door, "  (" + where.host_path + " is there but cannot be read: " +
                             door.files().OpenFailureReason() + ")");
    return;
  }
}

// The LIMITS.RA column for a connect speed.
size_t DownloadLimitOffset(uint16_t speed) {
  static constexpr std::array<uint16_t, 10> kSpeeds{300,  1200,  2400,  4800,  7200,
                                                    9600, 12000, 14400, 16800, 19200};
  // The ten speeds, then the column for any other speed, then the one for a local logon.
  if (speed == 0) return limits::kDownloadLimits + 2 * (kSpeeds.size() + 1);
  for (size_t i = 0; i < kSpeeds.size(); ++i)
    if (kSpeeds[i] == speed) return limits::kDownloadLimits + 2 * i;
  return limits::kDownloadLimits + 2 * kSpeeds.size();
}

}  // namespace

void SetLogAndColourDefaults(DoorSession& s, const std::string& directory) {
  s.Config.Set(config::LogFileName, ClampText(directory + "YOXI.LOG", 60));
  s.Config.Set(config::StatusForeground, uint8_t{0});
  s.Config.Set(config::StatusBackground, uint8_t{7});
  s.Config.Set(config::WantsChatForeground, uint8_t{7});
  s.Config.Set(config::WantsChatBackground, uint8_t{0});
}

void ReadConfiguration(const SessionContext& door) {
  DoorSession& s = door.session;
  s.SystemPath = AddBackslash(door.env().Value("RA"));
  s.Config.Clear();
  s.Modem.Clear();

  auto config_file = OpenHereOrInSystem(door, "Config.Ra", "Config.RA");
  if (!config_file) {
    StartupMessage(door, "\xFE Error opening CONFIG.RA!");
    SayWhyNotRead(door, "Config.Ra", "Config.RA");
    SetLogAndColourDefaults(s, s.SystemPath);
  } else {
    const size_t read = ReadImage(*config_file, s.Config.span());
    config_file.reset();
    s.ConfigRead = true;
    WarnShortFile(s.Warnings, "CONFIG.RA", read, kConfigSize);
    WarnOverlongTexts(s.Warnings, "CONFIG.RA", s.Config.span(),
                      {{"the text-file directory", config::TextFileDirectory},
                       {"the message base directory", config::MessageBaseDirectory},
                       {"the system directory", config::SystemDirectory},
                       {"the BBS name", config::BbsName},
                       {"the sysop's name", config::SysopName},
                       {"the log file name", config::LogFileName},
                       {"the external chat program", config::ExternalChat},
                       {"the node-file directory", config::NodeFileDirectory}});
  }

  s.SystemPath = AddBackslash(s.Config.Get(config::SystemDirectory));
  if (s.Config.Get(config::Version) < kLowestVersion) {
    StartupMessage(door, "\xFE Incompatible RA version, exiting!!!");
    throw DoorExit{0};
  }

  auto modem_file = OpenHereOrInSystem(door, "Modem.Ra", "Modem.RA");
  if (!modem_file) {
    StartupMessage(door, "\xFE Error opening MODEM.RA");
    SayWhyNotRead(door, "Modem.Ra", "Modem.RA");
    return;
  }
  const size_t read = ReadImage(*modem_file, s.Modem.span());
  WarnShortFile(s.Warnings, "MODEM.RA", read, kModemSize);
  // Screen writes go to the door's own video memory in every mode: the direct-write and
  // snow-check settings have nothing to choose between here.
}

void ApplySecurity(const SessionContext& door, uint16_t level) {
  DoorSession& s = door.session;
  auto file = OpenHereOrInSystem(door, "LIMITS.RA", "LIMITS.RA");
  if (file) {
    const uint64_t size = file->Size();
    if (size % kLimitsRecordSize != 0)
      throw RuntimeFailure(RuntimeFailure::kDiskRead,
                           "LIMITS.RA (" + file->HostPath() + ") is " + std::to_string(size) +
                               " bytes, not a whole number of 80-byte records");
    ByteImage<kLimitsRecordSize> best;
    ByteImage<kLimitsRecordSize> record;
    while (ReadImage(*file, record.span()) == kLimitsRecordSize) {
      const uint16_t record_level = record.Get(limits::Level);
      if (record_level > best.Get(limits::Level) && record_level <= level) best = record;
    }
    file.reset();

    const int32_t time_limit = best.Get(limits::TimeLimit);
    const int32_t used = s.User().Get(user::MinutesUsed);
    const int32_t left = time_limit > used ? time_limit - used : 1;
    // A level without a real limit (65535) gives the most minutes the door counts: more
    // would read as time gone below 0 and end the call at its next minute.
    s.ExitInfo.Set(exitinfo::MinutesLeft,
                   static_cast<uint16_t>(std::min<int32_t>(left, TimeWatch::kMostMinutesLeft)));
    s.ExitInfo.Set(exitinfo::DownloadLimit,
                   best.Get(U16Field{DownloadLimitOffset(s.ExitInfo.Get(exitinfo::ConnectSpeed))}));
  }
  s.User().Set(user::Security, level);
}

}  // namespace yoxi
