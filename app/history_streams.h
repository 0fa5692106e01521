// Today's calls of the mail front-end: its history files (one of the calls it took, one of
// the calls it made, for up to three front-ends) offered as six streams, each standing at
// its first call of today. The callers list takes one call after another from them in
// time order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/record_stream.h"
#include "door/session/bbs_records.h"
#include "platform/platform.h"

namespace zeb {

enum class Direction { kInbound, kOutbound };

struct HistoryStream {
  Direction direction = Direction::kInbound;
  int number = 1;                      // the front-end, 1-3
  std::unique_ptr<RecordStream> file;  // open for reading, or none
  bool Pending = false;                // current holds a call of today not yet listed
  yoxi::HistoryRecord current;         // meaningful only while Pending

  // I or O, as the list's Line column shows it.
  char Letter() const { return direction == Direction::kInbound ? 'I' : 'O'; }
  bool is_open() const { return file != nullptr; }
};

// Inbound 1, 2, 3, then outbound 1, 2, 3: the order in which equal times are listed.
using HistoryStreams = std::array<HistoryStream, 6>;
inline constexpr size_t kFirstOutbound = 3;

// Six streams with their directions and numbers, none open.
HistoryStreams MakeHistoryStreams();

// The streams need only the host's files, environment (FD, FD2, FD3) and clock (today).

// The DOS names a stream (0-5, in stream order) tries for its file: the first, and the
// second when the first does not open. A name whose variable is unset (or empty) is
// empty: that front-end has no directory, and nothing is looked for.
std::array<std::string, 2> HistoryFileNames(yoxi::Environment& env, size_t stream);
// The variables ("FD", "FD2", "FD3") the two names come from.
std::array<const char*, 2> HistoryVariables(size_t stream);

// Locates and opens all six files (the first name, else the second, under the FD, FD2
// and FD3 directories), then finds today's first call in each inbound file that opened.
void OpenHistoryFiles(const yoxi::Platform& host, HistoryStreams& streams);
// Opens the three outbound files that are not open yet, so that outbound history works
// without inbound history.
void OpenOutboundFiles(const yoxi::Platform& host, HistoryStreams& streams);
// Puts the stream on the first record of the run of today's records at the end of its
// file (for inbound 2 and 3, of today's named records). Reads only those records and the
// one before them, walking back from the end. The file's first record is its header and
// is never a call: a file holding only the header is not Pending.
void FindTodaysFirst(const yoxi::Platform& host, HistoryStream& stream);
// After the current call was listed: the next record becomes current, or Pending goes off
// at the end of the file.
void AdvanceStream(HistoryStream& stream);

bool AnyPending(const HistoryStreams& streams);

// Whether a history record carries today's month and day (no year is stored).
bool IsToday(const yoxi::HistoryRecord& record, const yoxi::LocalTime& now);

// Whether the call's remote side has no name (its stored length is 0), told without making
// the name's text.
inline bool Unnamed(const yoxi::HistoryRecord& record) {
  return record.Get(yoxi::U8Field{yoxi::history::Name.offset}) == 0;
}

}  // namespace zeb
