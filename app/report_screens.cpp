#include "app/report_screens.h"

#include <cstdint>
#include <memory>

#include "app/callers_list.h"
#include "app/history_streams.h"
#include "app/record_stream.h"
#include "app/report_state.h"
#include "app/statistics.h"
#include "app/users_online.h"
#include "door/door.h"
#include "door/session/bbs_records.h"
#include "door/session/prompts.h"
#include "door/term/text.h"

namespace zeb {

namespace {

// The report's data files are shared with the BBS's other lines and the mail
// front-end, which may be writing them: read only, denying nothing.
std::unique_ptr<RecordStream> OpenSystemFile(yoxi::Door& door, const char* name, size_t size) {
  auto file = door.files().Open(door.session.SystemPath + name, yoxi::OpenMode::kRead,
                                yoxi::Share::kDenyNone);
  if (!file) return nullptr;
  return std::make_unique<RecordStream>(std::move(file), size);
}

// Whether the caller wants to send a node message: Y or N, Enter counting as N; every
// other key is ignored.
bool AskForMessage(yoxi::Door& door) {
  door.output.Write("`a11:Do you want to send a message to other users on-line ?");
  return yoxi::UpCaseChar(door.keys.WaitForKeyIn("yYnN\r")) == 'Y';
}

}  // namespace

void WaitForEnter(yoxi::Door& door) {
  door.output.Write("`a11:" + door.Text(yoxi::prompt::kPressEnter));
  door.keys.WaitForKeyIn("\r");
}

void ShowReportScreens(yoxi::Door& door, ReportState& state) {
  DrawListHeader(door, state);

  if (state.InboundHistory) OpenHistoryFiles(door.platform, state.Streams);
  if (state.OutboundHistory) {
    // Outbound history works on its own too: a sysop who asks only for it gets it.
    if (!state.InboundHistory) OpenOutboundFiles(door.platform, state.Streams);
    for (size_t i = kFirstOutbound; i < state.Streams.size(); ++i) {
      if (state.Streams[i].is_open()) FindTodaysFirst(door.platform, state.Streams[i]);
    }
  }

  if (auto lastcall = OpenSystemFile(door, "LastCall.BBS", yoxi::kLastCallRecordSize)) {
    ShowTodaysCallers(door, state, *lastcall);
  }

  bool useron_opened = false;
  if (auto useron = OpenSystemFile(door, "USERON.BBS", yoxi::kUserOnRecordSize)) {
    useron_opened = true;
    ShowUsersOnline(door, state, *useron);
  }
  if (useron_opened && state.OnlineCount > 0 && state.MessageOffer) {
    if (state.ListLines < 22) door.output.WriteLine();
    if (AskForMessage(door)) {
      door.output.WriteLine();
      door.messages.SendNodeMessage(0);
    }
  } else {
    if (useron_opened) door.output.WriteLine();
    WaitForEnter(door);
  }

  ShowStatistics(door, state);
}

}  // namespace zeb
