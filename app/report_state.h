// ReportState: the report's switches, its page control and the counters that the
// callers list and the users-online list fill and the statistics screen reads. One
// instance for the whole run; counters start at 0, flags off.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/history_streams.h"

namespace zeb {

struct ReportState {
  // The switches, settled once from ZEB.CTL or the command-line words.
  bool InboundHistory = false;   // today's inbound mailer calls are listed and counted
  bool OutboundHistory = false;  // today's outbound mailer calls are listed and counted
  bool MessageOffer = false;     // the message question follows the users-online list

  std::string BbsName;  // the system's name, at most 50 characters

  // Page control of the lists.
  int16_t ListLines = 0;   // lines written since the last page break
  bool PagedOnce = false;  // the caller went on at the page prompt at least once
  bool NonStop = false;    // the page prompt is no longer shown

  // Counters.
  uint16_t RowCount = 0;     // rows listed: callers, mailer calls, users on line
  uint16_t OnlineCount = 0;  // users listed as on line now
  uint16_t NewUsers = 0;     // callers listed whose call count is 1
  uint16_t LocalCalls = 0;   // callers and users on line at speed 0
  // 300, 1200, 2400, 9600, 12000, 14400, 16800 bit/s, counted on exact equality.
  std::array<uint16_t, 7> SpeedCalls{};
  std::array<uint16_t, 8> LineCalls{};  // lines 1 to 8
  std::array<uint16_t, 3> MailIn{};     // inbound mailer calls, front-ends 1 to 3
  std::array<uint16_t, 3> MailOut{};    // outbound mailer calls, front-ends 1 to 3
  double MinutesOnline = 0;             // summed minutes on line of the callers listed
  bool NoRows = false;                  // nothing at all was listed

  // The mail front-end's history files, open from the start of the callers list to the
  // end of the run: inbound 1-3, outbound 1-3.
  HistoryStreams Streams = MakeHistoryStreams();
};

}  // namespace zeb
