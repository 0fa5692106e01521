// The records of the BBS's shared files that the door reads: LASTCALL.BBS (today's
// calls), USERON.BBS (who is on which line) and the mail front-end's history files.
// One table per record, used by the readers and by the tools that write such files.
#pragma once

#include "door/session/record_view.h"

namespace yoxi {

// LASTCALL.BBS: 118-byte records, one per call, oldest first.
constexpr size_t kLastCallRecordSize = 118;
// OFFSET / WIDTH / FIELD
namespace lastcall {
inline constexpr U8Field Line{0};        //   0 /  1 / line number
inline constexpr TextField Name{1, 35};  //   1 / 36 / caller's name
//                                               37 / 36 / not read
inline constexpr TextField City{73, 25};    //  73 / 26 / caller's city
inline constexpr U16Field Speed{99};        //  99 /  2 / connect speed, 0 = local
inline constexpr I32Field Calls{101};       // 101 /  4 / the caller's call count
inline constexpr TextField LogOn{105, 5};   // 105 /  6 / log-on time HH:MM
inline constexpr TextField LogOff{111, 5};  // 111 /  6 / log-off time HH:MM
inline constexpr U8Field Hidden{117};       // 117 /  1 / attribute bits: bit 0 hidden
}  // namespace lastcall
using LastCallRecord = ByteImage<kLastCallRecordSize>;

// USERON.BBS: 214-byte records; record k describes line k.
constexpr size_t kUserOnRecordSize = 214;
// OFFSET / WIDTH / FIELD
namespace useron {
// clang-format off
inline constexpr TextField Name{0, 35};     //   0 / 36 / user's name, empty = nobody
//                                               36 / 36 / not read
inline constexpr U8Field Line{72};          //  72 /  1 / line number, 0 = slot unused
inline constexpr U16Field Speed{73};        //  73 /  2 / connect speed, 0 = local
inline constexpr TextField City{75, 25};    //  75 / 26 / user's city
inline constexpr U8Field Status{101};       // 101 /  1 / what the user is doing
inline constexpr U8Field Attribute{102};    // 102 /  1 / bits: 0 hidden, 1 wants chat, 3 do not disturb, 6 ready
// clang-format on
inline constexpr TextField UserDefinedText{103, 10};  // 103 / 11 / what status 255 shows
//                                              114 / 100 / not read
// The status at which the BBS shows a text of its own (UserDefinedText) for what the user
// is doing; 0-5 are its fixed activities.
inline constexpr uint8_t kUserDefinedStatus = 255;
}  // namespace useron
using UserOnRecord = ByteImage<kUserOnRecordSize>;

// Mailer history files (INB1.HIS ... OUTBOUND.HIS): 102-byte records, oldest first. The
// first record is the file's header, no call: the date and time the front-end made the
// file or last packed it, in the same fields.
constexpr size_t kHistoryRecordSize = 102;
// OFFSET / WIDTH / FIELD
namespace history {
//                                                0 /  2 / not read
// clang-format off
inline constexpr U16Field Month{2};          //   2 /  2 / month of the call, 1-12
inline constexpr U16Field Day{4};            //   4 /  2 / day of the month, 1-31
inline constexpr U16Field Hour{6};           //   6 /  2 / hour the call ended
inline constexpr U16Field Minute{8};         //   8 /  2 / minute the call ended
//                                               10 / 10 / not read
inline constexpr TextField Name{20, 30};     //  20 / 31 / name of the remote side
inline constexpr TextField Location{51, 38}; //  51 / 39 / location of the remote side
inline constexpr U16Field Seconds{90};       //  90 /  2 / length of the call in seconds
// clang-format on
//                                               92 / 10 / not read
}  // namespace history
using HistoryRecord = ByteImage<kHistoryRecordSize>;

}  // namespace yoxi
