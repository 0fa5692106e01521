// CONFIG.RA, MODEM.RA and LIMITS.RA: the BBS's own configuration, read as raw images.
#pragma once

#include "door/session/record_view.h"

namespace yoxi {

constexpr size_t kConfigSize = 6331;
constexpr size_t kModemSize = 1159;
constexpr size_t kLimitsRecordSize = 80;

// OFFSET / WIDTH / FIELD of the CONFIG.RA image. The directories and the chat command
// line are the BBS's 60-character path texts (each field is 61 bytes, the next one
// starts right after).
namespace config {
inline constexpr U16Field Version{0};        // at least 512 (200 hex)
inline constexpr size_t kPagingStart = 595;  // 7 x text[5] HH:MM, Sunday first
inline constexpr size_t kPagingEnd = 637;    // 7 x text[5]
inline constexpr TextField TextFileDirectory{812, 60};
inline constexpr TextField MessageBaseDirectory{995, 60};
inline constexpr TextField SystemDirectory{1056, 60};
inline constexpr TextField BbsName{1258, 30};
inline constexpr TextField SysopName{1374, 35};
inline constexpr TextField LogFileName{1410, 60};
inline constexpr BoolField DirectScreenWrites{1475};
inline constexpr BoolField SnowCheck{1476};
inline constexpr BoolField HideSysop{1490};
inline constexpr U8Field StatusForeground{1524};
inline constexpr U8Field StatusBackground{1525};
inline constexpr U8Field WantsChatForeground{1528};
inline constexpr U8Field WantsChatBackground{1529};
inline constexpr BoolField MultiLine{1538};
inline constexpr BoolField ShortLogLine{1547};
inline constexpr TextField ExternalChat{2822, 60};
inline constexpr BoolField SwapOnShell{3026};
inline constexpr TextField NodeFileDirectory{3027, 60};
}  // namespace config

namespace modem {
inline constexpr BoolField SendBreak{10};
inline constexpr TextField ErrorCorrectionName{843, 255};
}  // namespace modem

// LIMITS.RA records (80 bytes, one per security level).
namespace limits {
inline constexpr U16Field Level{0};
inline constexpr U16Field TimeLimit{2};
inline constexpr size_t kDownloadLimits = 4;  // 12 x u16: 300 ... 19200, other, local
}  // namespace limits

using ConfigImage = ByteImage<kConfigSize>;
using ModemImage = ByteImage<kModemSize>;

}  // namespace yoxi
