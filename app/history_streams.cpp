#include "app/history_streams.h"

#include <string>

#include "platform/files.h"

namespace zeb {

namespace {

// The variables that name the three front-ends' directories.
constexpr std::array<const char*, 3> kFrontEndVariables = {"FD", "FD2", "FD3"};

// The front-ends' directories (empty for one whose variable is unset), read once for all
// the streams that are opened together.
using FrontEndDirs = std::array<std::string, 3>;

FrontEndDirs ReadFrontEndDirs(yoxi::Environment& env) {
  FrontEndDirs dirs;
  for (size_t i = 0; i < dirs.size(); ++i) dirs[i] = env.Value(kFrontEndVariables[i]);
  return dirs;
}

struct FileNames {
  size_t first_front_end;  // 0-2: FD, FD2, FD3
  const char* first_file;
  size_t second_front_end;
  const char* second_file;
};

// Where each stream looks, in stream order: numbered files in the first front-end's
// directory take the place of a second or third front-end's own directory.
constexpr std::array<FileNames, 6> kFileNames{{
    {0, "\\INB1.HIS", 0, "\\INBOUND.HIS"},
    {0, "\\INB2.HIS", 1, "\\INBOUND.HIS"},
    {0, "\\INB3.HIS", 2, "\\INBOUND.HIS"},
    {0, "\\OUTB1.HIS", 0, "\\OUTBOUND.HIS"},
    {0, "\\OUTB2.HIS", 1, "\\OUTBOUND.HIS"},
    {0, "\\OUTB3.HIS", 2, "\\OUTBOUND.HIS"},
}};

// The two names of a stream in the front-ends' directories. An unset variable names no
// front-end: its file is not looked for in the root directory that the bare file part
// would name.
std::array<std::string, 2> NamesIn(const FrontEndDirs& dirs, size_t stream) {
  const FileNames& names = kFileNames[stream];
  const auto name = [&dirs](size_t front_end, const char* file) {
    const std::string& dir = dirs[front_end];
    return dir.empty() ? std::string() : dir + file;
  };
  return {name(names.first_front_end, names.first_file),
          name(names.second_front_end, names.second_file)};
}

std::unique_ptr<RecordStream> OpenRecords(const yoxi::Platform& host, const std::string& name) {
  auto file = host.files->Open(name, yoxi::OpenMode::kRead, yoxi::Share::kDenyNone);
  if (!file) return nullptr;
  return std::make_unique<RecordStream>(std::move(file), yoxi::kHistoryRecordSize);
}

void OpenStream(const yoxi::Platform& host, const FrontEndDirs& dirs, HistoryStream& stream,
                size_t index) {
  const std::array<std::string, 2> names = NamesIn(dirs, index);
  if (!names[0].empty()) stream.file = OpenRecords(host, names[0]);
  if (!stream.file && !names[1].empty()) stream.file = OpenRecords(host, names[1]);
  stream.Pending = false;
}

// The first record of a history file is its header; the calls follow it.
constexpr uint64_t kFirstCall = 1;

// Inbound 2 and 3 stop their walk back at a call without a name.
bool StopsAtEmptyName(const HistoryStream& stream) {
  return stream.direction == Direction::kInbound && stream.number > 1;
}

}  // namespace

std::array<std::string, 2> HistoryFileNames(yoxi::Environment& env, size_t stream) {
  // Only the variables of the stream's two front-ends are read.
  const FileNames& names = kFileNames[stream];
  FrontEndDirs dirs;
  dirs[names.first_front_end] = env.Value(kFrontEndVariables[names.first_front_end]);
  if (names.second_front_end != names.first_front_end)
    dirs[names.second_front_end] = env.Value(kFrontEndVariables[names.second_front_end]);
  return NamesIn(dirs, stream);
}

std::array<const char*, 2> HistoryVariables(size_t stream) {
  return {kFrontEndVariables[kFileNames[stream].first_front_end],
          kFrontEndVariables[kFileNames[stream].second_front_end]};
}

HistoryStreams MakeHistoryStreams() {
  HistoryStreams streams;
  for (size_t i = 0; i < streams.size(); ++i) {
    streams[i].direction = i < kFirstOutbound ? Direction::kInbound : Direction::kOutbound;
    streams[i].number = static_cast<int>(i % kFirstOutbound) + 1;
  }
  return streams;
}

bool IsToday(const yoxi::HistoryRecord& record, const yoxi::LocalTime& now) {
  return record.Get(yoxi::history::Month) == now.month && record.Get(yoxi::history::Day) == now.day;
}

void OpenHistoryFiles(const yoxi::Platform& host, HistoryStreams& streams) {
  const FrontEndDirs dirs = ReadFrontEndDirs(*host.env);
  for (size_t i = 0; i < streams.size(); ++i) OpenStream(host, dirs, streams[i], i);
  for (size_t i = 0; i < kFirstOutbound; ++i) {
    if (streams[i].is_open()) FindTodaysFirst(host, streams[i]);
  }
}

void OpenOutboundFiles(const yoxi::Platform& host, HistoryStreams& streams) {
  const FrontEndDirs dirs = ReadFrontEndDirs(*host.env);
  for (size_t i = kFirstOutbound; i < streams.size(); ++i) {
    if (!streams[i].is_open()) OpenStream(host, dirs, streams[i], i);
  }
}

void FindTodaysFirst(const yoxi::Platform& host, HistoryStream& stream) {
  stream.Pending = false;
  if (!stream.is_open()) return;
  RecordStream& file = *stream.file;
  // Record 0 is the file's header (when the front-end made or last packed it), no call:
  // it is never listed, even when it carries today's date.
  const uint64_t n = file.RecordCount();
  if (n <= kFirstCall) return;

  yoxi::HistoryRecord record;
  uint64_t candidate = kFirstCall;  // the walk passed every call: the first one
  for (uint64_t k = n; k-- > kFirstCall;) {
    // A record that is no longer there (the front-end cut the file back after we asked
    // its size) is passed over: the walk goes on from the records the file still has.
    if (!file.ReadAt(k, record.span())) continue;
    bool today = IsToday(record, host.clock->Now());
    if (today && StopsAtEmptyName(stream) && Unnamed(record)) {
      today = false;
    }
    if (!today) {
      candidate = (k == n - 1) ? k : k + 1;
      break;
    }
  }

  file.SeekRecord(candidate);
  if (!file.Next(stream.current.span())) return;
  stream.Pending = IsToday(stream.current, host.clock->Now());
}

void AdvanceStream(HistoryStream& stream) {
  stream.Pending = stream.is_open() && stream.file->Next(stream.current.span());
}

bool AnyPending(const HistoryStreams& streams) {
  for (const HistoryStream& s : streams) {
    if (s.Pending) return true;
  }
  return false;
}

}  // namespace zeb
