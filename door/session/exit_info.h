// EXITINFO.BBS: the BBS's 2363-byte record of the call and the caller, with the
// 1016-byte user record (also the record of USERS.BBS) at offset 241.
//
// The session keeps the whole image and writes it back at the end; ranges no field
// names stay exactly as read.
#pragma once

#include "door/session/record_view.h"

namespace yoxi {

constexpr size_t kExitInfoSize = 2363;
constexpr size_t kUserRecordSize = 1016;
constexpr size_t kUserRecordOffset = 241;

// OFFSET / WIDTH / FIELD of ExitInfoRecord.
namespace exitinfo {
// clang-format off
inline constexpr U16Field ConnectSpeed{0};        // bit/s, 0 = local
inline constexpr I32Field TotalCalls{2};          // calls the system has had
inline constexpr TextField LastCaller{6, 35};     // the previous caller
//                        User                    241, 1016 bytes: see user::
inline constexpr U8Field EventStatus{1257};       // 1 = an event is scheduled
// clang-format on
inline constexpr TextField EventStartTime{1258, 5};
inline constexpr U8Field EventErrorLevel{1264};
inline constexpr U16Field MinutesLeft{1293};
inline constexpr I16Field UserRecordNumber{1299};
inline constexpr U16Field PageCount{1303};
inline constexpr U16Field DownloadLimit{1305};
inline constexpr TextField TimeOfCreation{1307, 5};
inline constexpr BoolField WantsChat{1317};
inline constexpr size_t kExtendedUserOffset = 1771;  // 200 bytes, kept as they are
inline constexpr size_t kExtendedUserSize = 200;
inline constexpr BoolField ErrorFreeConnect{1971};
inline constexpr BoolField SysopNext{1972};
inline constexpr BoolField IemsiSession{1973};
inline constexpr TextField IemsiCapabilities{2056, 40};
inline constexpr TextField IemsiRequests{2097, 40};
inline constexpr TextField IemsiSoftware{2138, 40};
inline constexpr U8Field StatusPage{2263};    // 1-10, 10 = no status line
inline constexpr uint8_t kNoStatusLine = 10;  // the StatusPage of no status line
}  // namespace exitinfo

// OFFSET / WIDTH / FIELD of UserRecord (offsets from the record's start).
namespace user {
inline constexpr TextField Name{0, 35};
inline constexpr TextField Location{36, 25};
inline constexpr TextField Address1{113, 50};
inline constexpr TextField Address2{164, 50};
inline constexpr TextField Address3{215, 50};
inline constexpr TextField Handle{266, 35};
inline constexpr TextField Comment{302, 80};
inline constexpr U32Field PasswordCrc{383};
inline constexpr TextField DataPhone{387, 15};
inline constexpr TextField VoicePhone{403, 15};
inline constexpr TextField LastTime{419, 5};
inline constexpr TextField LastDate{425, 8};
inline constexpr U8Field Attribute{434};
inline constexpr U8Field Attribute2{435};
inline constexpr size_t kFlagsOffset = 436;  // four bytes: flag sets A, B, C, D
inline constexpr U8Field FlagsA{436};
inline constexpr U8Field FlagsB{437};
inline constexpr U8Field FlagsC{438};
inline constexpr U8Field FlagsD{439};
inline constexpr I32Field Credit{440};
inline constexpr I32Field Pending{444};
inline constexpr U16Field MsgsPosted{448};
inline constexpr U16Field Security{450};
inline constexpr I32Field HighMsgRead{452};
inline constexpr I32Field NumberOfCalls{456};
inline constexpr I32Field Uploads{460};
inline constexpr I32Field Downloads{464};
inline constexpr I32Field UploadK{468};
inline constexpr I32Field DownloadK{472};
inline constexpr I32Field TodayK{476};
inline constexpr I16Field MinutesUsed{480};
inline constexpr U16Field ScreenLength{482};
inline constexpr U8Field LastPwdChange{484};
inline constexpr U16Field Group{485};
inline constexpr TextField FirstDate{887, 8};
inline constexpr TextField BirthDate{896, 8};
inline constexpr TextField SubDate{905, 8};
inline constexpr U8Field LanguageNumber{915};
inline constexpr U8Field DateFormat{916};
inline constexpr TextField ForwardTo{917, 35};
inline constexpr U16Field LastMsgArea{953};
inline constexpr U16Field LastFileArea{955};
inline constexpr U8Field Protocol{957};
inline constexpr U16Field LastFileGroup{958};
inline constexpr U8Field LastDobCheck{960};
inline constexpr U8Field Sex{961};
inline constexpr U16Field LastMsgGroup{966};

// Attribute bits.
inline constexpr uint8_t kDeleted = 1 << 0;
inline constexpr uint8_t kClearScreen = 1 << 1;
inline constexpr uint8_t kPagePausing = 1 << 2;
inline constexpr uint8_t kAnsiGraphics = 1 << 3;
inline constexpr uint8_t kNoKill = 1 << 4;
inline constexpr uint8_t kXferPriority = 1 << 5;
inline constexpr uint8_t kFullScreenEditor = 1 << 6;
inline constexpr uint8_t kQuietMode = 1 << 7;
// Attribute2 bits.
inline constexpr uint8_t kHotKeys = 1 << 0;
inline constexpr uint8_t kAvatarGraphics = 1 << 1;
inline constexpr uint8_t kFullScreenViewer = 1 << 2;
inline constexpr uint8_t kHidden = 1 << 3;
inline constexpr uint8_t kPagePriority = 1 << 4;
inline constexpr uint8_t kNoNewEchomail = 1 << 5;
inline constexpr uint8_t kGuest = 1 << 6;
inline constexpr uint8_t kPostBill = 1 << 7;
}  // namespace user

struct ExitInfoRecord : ByteImage<kExitInfoSize> {
  // The caller's user record inside the image.
  RecordView User() {
    return RecordView(MutableBytes(bytes).subspan(kUserRecordOffset, kUserRecordSize));
  }
  const RecordView User() const {
    return RecordView(MutableBytes(const_cast<uint8_t*>(bytes.data()), kExitInfoSize)
                          .subspan(kUserRecordOffset, kUserRecordSize));
  }
};

}  // namespace yoxi
