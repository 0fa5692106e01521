#include "app/history_streams.h"

#include <string>

#include "platform/files.h"

namespace zeb {

namespace {

struct FileNames {
  const char* first_variable;
  const char* first_file;
  const char* second_variable;
  const char* second_file;
};

// Where each stream looks, in stream order: numbered files in the first front-end's
// directory take the place of a second or third front-end's own directory.
constexpr std::array<FileNames, 6> kFileNames{{
    {"FD", "\\INB1.HIS", "FD", "\\INBOUND.HIS"},
    {"FD", "\\INB2.HIS", "FD2", "\\INBOUND.HIS"},
    {"FD", "\\INB3.HIS", "FD3", "\\INBOUND.HIS"},
    {"FD", "\\OUTB1.HIS", "FD", "\\OUTBOUND.HIS"},
    {"FD", "\\OUTB2.HIS", "FD2", "\\OUTBOUND.HIS"},
    {"FD", "\\OUTB3.HIS", "FD3", "\\OUTBOUND.HIS"},
}};

std::unique_ptr<RecordStream> OpenRecords(const yoxi::Platform& host, const std::string& name) {
  auto file = host.files->Open(name, yoxi::OpenMode::kRead, yoxi::Share::kDenyNone);
  if (!file) return nullptr;
  return std::make_unique<RecordStream>(std::move(file), yoxi::kHistoryRecordSize);
}

void OpenStream(const yoxi::Platform& host, HistoryStream& stream, size_t index) {
  const std::array<std::string, 2> names = HistoryFileNames(*host.env, index);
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
  const FileNames& names = kFileNames[stream];
  // An unset variable names no front-end: its file is not looked for in the root
  // directory that the bare file part would name.
  const auto name = [&env](const char* variable, const char* file) {
    const std::string dir = env.Value(variable);
    return dir.empty() ? std::string() : dir + file;
  };
  return {name(names.first_variable, names.first_file),
          name(names.second_variable, names.second_file)};
}

std::array<const char*, 2> HistoryVariables(size_t stream) {
  return {kFileNames[stream].first_variable, kFileNames[stream].second_variable};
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
  for (size_t i = 0; i < streams.size(); ++i) OpenStream(host, streams[i], i);
  for (size_t i = 0; i < kFirstOutbound; ++i) {
    if (streams[i].is_open()) FindTodaysFirst(host, streams[i]);
  }
}

void OpenOutboundFiles(const yoxi::Platform& host, HistoryStreams& streams) {
  for (size_t i = kFirstOutbound; i < streams.size(); ++i) {
    if (!streams[i].is_open()) OpenStream(host, streams[i], i);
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
