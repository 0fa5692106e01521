// How the report scales: a day of 1,000, 10,000 and 100,000 callers, mailer history files
// of 10,000, 100,000 and 1,000,000 records (1 in 100 of them today's), and a USERON.BBS of 255
// lines, each listed non-stop (the caller answers "=" at the first page prompt) on a link
// that throws the bytes away. Prints the time per 1,000 rows, the peak resident memory
// after each run, and how many history records finding today's first call read and how long
// it took.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/history_streams.h"
#include "app/report_screens.h"
#include "app/report_state.h"
#include "bench/report_bench_bbs.h"
#include "door/door.h"
#include "door/session/door_startup.h"
#include "platform/environment.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tests/support/discard_link.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"
#include "tools/bbs_fixture.h"

namespace {

using namespace yoxi;

constexpr int kMonth = 3;
constexpr int kDay = 14;

class DiscardOpener : public LinkOpener {
 public:
  std::unique_ptr<Link> Open(std::optional<uint8_t>) override {
    auto link = std::make_unique<testing::DiscardLink>("=\r\r\r");
    last = link.get();
    return link;
  }
  std::string OfferSocket(int) override { return ""; }
  testing::DiscardLink* last = nullptr;
};

// Appends count records to a file, written in blocks so that the maker stays small too.
template <typename Make>
void WriteRecords(const std::string& path, uint64_t count, Make make) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::string block;
  for (uint64_t i = 0; i < count; ++i) {
    block += make(i);
    if (block.size() > (1 << 20)) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      block.clear();
    }
  }
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

void MakeBbs(const std::string& dir, uint64_t callers, uint64_t history, uint64_t todays) {
  bench::WriteReportSystem(dir);

  WriteRecords(dir + "/LASTCALL.BBS", callers, [&](uint64_t i) {
    const uint64_t off = i * 1440 / callers;
    return fixture::ImageBytes(fixture::MakeLastCall(
        {static_cast<uint8_t>(i % 8 + 1), "Caller Number " + std::to_string(i), "Some City",
         static_cast<uint16_t>(i % 3 == 0 ? 0 : 14400), static_cast<int32_t>(i % 50),
         bench::ClockText(static_cast<long>(off > 5 ? off - 5 : 0)),
         bench::ClockText(static_cast<long>(off)), static_cast<uint8_t>(i % 97 == 0 ? 1 : 0)}));
  });
  for (const char* name : {"INBOUND.HIS", "OUTBOUND.HIS"}) {
    WriteRecords(dir + "/" + name, history, [&](uint64_t i) {
      const bool today = i >= history - todays;
      const uint64_t minute = today ? (i - (history - todays)) * 1440 / todays : 0;
      return fixture::ImageBytes(fixture::MakeHistory(
          {static_cast<uint16_t>(kMonth), static_cast<uint16_t>(today ? kDay : kDay - 1),
           static_cast<uint16_t>(minute / 60), static_cast<uint16_t>(minute % 60),
           "Node 2:280/" + std::to_string(i), "Somewhere", 90}));
    });
  }
  std::vector<fixture::UserOnValues> users;
  for (int line = 1; line <= 255; ++line) {
    users.push_back({"User On Line " + std::to_string(line), static_cast<uint8_t>(line), 33600,
                     "A City", static_cast<uint8_t>(line % 6),
                     static_cast<uint8_t>(line % 5 == 0 ? 8 : 64)});
    if (line % 4 == 0)
      fixture::WriteUserDoes(dir, line, "Using another door on line " + std::to_string(line));
  }
  fixture::WriteUserOn(dir, users);
}

// The process's peak resident memory so far, in kilobytes.
long PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct Figures {
  uint64_t rows = 0;
  double seconds = 0;
  uint64_t records_read_finding_today = 0;
  double finding_today_seconds = 0;  // opening the inbound files and finding today's first
  uint64_t bytes_sent = 0;
  uint16_t row_count = 0;  // the report's own count (16 bits)
  bool non_stop = false;
};

Figures RunOnce(uint64_t callers, uint64_t history, uint64_t todays) {
  testing::TempDir dir;
  MakeBbs(dir.path(), callers, history, todays);

  MapEnvironment env({{"RA", dir.path()}, {"FD", dir.path()}});
  DosFileSystem files(dir.path());
  FakeClock clock(LocalTime{1996, kMonth, kDay, 4, 23, 59});
  testing::ClockWaiter waiter(clock);
  NullConsole console;
  DiscardOpener links;
  Platform platform{&clock, &env, &files, &console, &links, &waiter};

  Figures figures;
  {
    const auto start = std::chrono::steady_clock::now();
    zeb::HistoryStreams streams = zeb::MakeHistoryStreams();
    zeb::OpenHistoryFiles(platform, streams);
    figures.finding_today_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.records_read_finding_today = streams[0].file ? streams[0].file->records_read() : 0;
  }

  Door door(platform);
  zeb::ReportState state;
  state.InboundHistory = state.OutboundHistory = true;
  const auto start = std::chrono::steady_clock::now();
  try {
    StartDoor(door);
    zeb::ShowReportScreens(door, state);
  } catch (const DoorExit&) {
  }
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // RowCount wraps at 65536 (it is 16 bits, as the statistics screen has it): count the
  // rows that went out from what the files hold.
  uint64_t hidden = 0;
  for (uint64_t i = 0; i < callers; i += 97) ++hidden;
  figures.rows = callers - hidden + 2 * todays + (state.OnlineCount > 0 ? 255 : 0);
  figures.bytes_sent = links.last ? links.last->sent() : 0;
  figures.row_count = state.RowCount;
  figures.non_stop = state.NonStop;
  try {
    ShutdownDoor(door, nullptr);
  } catch (const DoorExit&) {
  }
  return figures;
}

void Print(const char* what, const Figures& f, long peak_kb) {
  std::printf(
      "%-28s rows %7llu  %8.3f s  %7.3f ms per 1,000 rows  peak RSS %6ld kB  "
      "today's-first read %llu records in %.3f ms  sent %llu bytes\n",
      what, static_cast<unsigned long long>(f.rows), f.seconds, f.seconds * 1e6 / f.rows, peak_kb,
      static_cast<unsigned long long>(f.records_read_finding_today), f.finding_today_seconds * 1e3,
      static_cast<unsigned long long>(f.bytes_sent));
  if (!f.non_stop || f.row_count != static_cast<uint16_t>(f.rows)) {
    std::printf("  (the report did not list every row non-stop: counted %u)\n", f.row_count);
  }
}

}  // namespace

int main() {
  const Figures small = RunOnce(1000, 10000, 100);
  const long small_peak = PeakResidentKb();
  Print("1,000 callers", small, small_peak);
  const Figures middle = RunOnce(10000, 100000, 1000);
  Print("10,000 callers", middle, PeakResidentKb());
  const Figures large = RunOnce(100000, 1000000, 10000);
  const long large_peak = PeakResidentKb();
  Print("100,000 callers", large, large_peak);
  std::printf("peak RSS grew by %ld kB from 1,000 to 100,000 callers\n", large_peak - small_peak);
  return 0;
}
