#include "door/term/caller_charset.h"

#include <optional>
#include <string>

#include "door/door.h"
#include "platform/link.h"
#include "platform/ticks.h"

namespace yoxi {

namespace {

// How long the terminal has to answer: a second.
constexpr uint32_t kAnswerTicks = TicksForMilliseconds(1000);

// Reads the answer to a cursor-position request, ESC [ row ; column R: the column, or
// nothing when no answer came in time. Other bytes are dropped.
std::optional<int> AwaitCursorColumn(Door& door, Link& link) {
  const uint32_t start = door.clock().Ticks();
  enum class State { kText, kEscape, kRow, kColumn } state = State::kText;
  int column = 0;
  for (;;) {
    while (link.CharWaiting()) {
      const int c = link.ReceiveChar();
      if (c < 0) break;
      switch (state) {
        case State::kText:
          if (c == 27) state = State::kEscape;
          break;
        case State::kEscape:
          state = c == '[' ? State::kRow : State::kText;
          break;
        case State::kRow:
          if (c == ';') {
            state = State::kColumn;
            column = 0;
          } else if (c < '0' || c > '9') {
            state = c == 27 ? State::kEscape : State::kText;
          }
          break;
        case State::kColumn:
          if (c >= '0' && c <= '9' && column < 1000) {
            column = column * 10 + (c - '0');
          } else if (c == 'R') {
            return column;
          } else {
            state = c == 27 ? State::kEscape : State::kText;
          }
          break;
      }
    }
    if (TicksBetween(start, door.clock().Ticks()) >= kAnswerTicks || !link.Carrier()) {
      return std::nullopt;
    }
    door.port.ReleaseTimeSlice();
  }
}

}  // namespace

void ChooseCallerCharset(Door& door) {
  Link* link = door.port.link();
  if (link == nullptr || link->CallerCharset() != Link::Charset::kChoose) return;
  const DoorSession& s = door.session;
  bool utf8 = false;
  std::string how = "a plain terminal is not asked";
  if (s.RemoteAnsi || s.RemoteAvatar) {
    link->Send("\r\xE2\x94\x80\x1b[6n");
    link->Flush();
    const std::optional<int> column = AwaitCursorColumn(door, *link);
    utf8 = column == 2;
    if (!column) {
      how = "the terminal did not answer";
    } else {
      const int moved = *column - 1;
      how = "the terminal's cursor moved " + std::to_string(moved) +
            (moved == 1 ? " column" : " columns");
    }
    // What a terminal that does not know the request may have shown of it goes too.
    link->Send("\r        \r");
    link->Flush();
  }
  link->ChooseCharset(utf8);
  door.log.WriteLogLine(std::string("Caller's character set: ") + (utf8 ? "UTF-8" : "CP437") +
                        " (" + how + ")");
}

}  // namespace yoxi
