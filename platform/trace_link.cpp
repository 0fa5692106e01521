/*
 * Puts a recording layer around a link: calls pass through to the inner link while the bytes of
 * each direction collect in a buffer of their own. A buffer becomes trace lines when its burst
 * ends, which for output is a flush and for input a poll that finds nothing more, a flush or the
 * link's destruction. The time on a line is therefore that of the recording, not of each byte.
 */
#include "platform/trace_link.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/link_layer.h"

namespace yoxi {

std::string TraceLines(const LocalTime& t, char direction, std::string_view bytes) {
  constexpr size_t kPerLine = 16;
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%02d %c ", t.year, t.month,
                t.day, t.hour, t.minute, t.second, t.hundredths, direction);
  std::string out;
  for (size_t at = 0; at < bytes.size(); at += kPerLine) {
    const std::string_view part = bytes.substr(at, kPerLine);
    out += stamp;
    std::string printable;
    for (size_t i = 0; i < kPerLine; ++i) {
      if (i < part.size()) {
        const auto b = static_cast<uint8_t>(part[i]);
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x ", b);
        out += hex;
        printable.push_back(b >= 32 && b < 127 ? static_cast<char>(b) : '.');
      } else {
        // Three blanks stand for each missing byte, so a last line of 6 bytes gets 30 and its
        // printable column still lines up.
        out += "   ";
      }
    }
    out += " |" + printable + "|\n";
  }
  return out;
}

namespace {

class TraceLink : public LinkLayer {
 public:
  TraceLink(std::unique_ptr<Link> link, int fd, Clock& clock)
      : LinkLayer(std::move(link)), fd_(fd), clock_(clock) {}
  ~TraceLink() override {
    Record('<', received_);
    ::close(fd_);
  }

  void Send(std::string_view bytes) override {
    inner().Send(bytes);
    // Bytes sent once the carrier is gone are left out of the trace.
    if (inner().Carrier()) sent_.append(bytes);
  }
  void Flush() override {
    // Input goes first, so the trace shows the caller's keys before the output that follows them.
    Record('<', received_);
    inner().Flush();
    Record('>', sent_);
  }
  bool CharWaiting() override {
    const bool waiting = inner().CharWaiting();
    if (!waiting) Record('<', received_);
    return waiting;
  }
  int ReceiveChar() override {
    const int c = inner().ReceiveChar();
    if (c >= 0) received_.push_back(static_cast<char>(c));
    return c;
  }
  void Drain() override {
    Flush();
    inner().Drain();
  }
  void Purge() override {
    sent_.clear();  // never went out
    inner().Purge();
  }
  void SetDtr(bool on) override {
    Flush();
    inner().SetDtr(on);
  }
  void Close() override {
    Flush();
    inner().Close();
  }

 private:
  void Record(char direction, std::string& bytes) {
    if (bytes.empty()) return;
    const std::string lines = TraceLines(clock_.Now(), direction, bytes);
    bytes.clear();
    // One write per burst; a trace that cannot be written never stops the call.
    (void)!::write(fd_, lines.data(), lines.size());
  }

  int fd_;
  // Held by reference: the clock must outlive the link.
  Clock& clock_;
  std::string sent_;
  std::string received_;
};

}  // namespace

std::unique_ptr<Link> WrapTrace(std::unique_ptr<Link> inner, const std::string& path, Clock& clock,
                                std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    // inner was taken by value, so on this failure the wrapped link is destroyed too.
    if (error) *error = "trace file " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<TraceLink>(std::move(inner), fd, clock);
}

}  // namespace yoxi
