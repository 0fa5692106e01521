#include "door/chat/sysop_chat.h"

#include <algorithm>

#include "door/chat/emsi_chat.h"
#include "door/chat/line_chat.h"
#include "door/chat/split_screen_chat.h"
#include "door/console/run_external.h"
#include "door/door.h"
#include "door/term/text.h"

namespace yoxi {

namespace {

constexpr int kSavedRows = 23;  // the door's window with the status line on

bool Contains(std::string_view text, std::string_view what) {
  return text.find(what) != std::string_view::npos;
}

// The YoxiChat variable; DOS kept its variables' names in capitals, so a sysop who
// carries his DOS set-up over may have written it so.
std::string YoxiChatSetting(const Environment& env) {
  if (auto value = env.Get("YoxiChat")) return *value;
  return env.Value("YOXICHAT");
}

}  // namespace

ChatKey ReadChatKey(Door& door) {
  ChatKey key;
  key.code = door.keys.ReadKey();
  key.sysop = door.keys.LastKeyLocal;
  if (key.code == 0) {
    // The scan code follows from the same party: the queues never split the two bytes.
    key.code = door.keys.ReadKey();
    key.extended = true;
  }
  return key;
}

ChatCaller ChatCallerOf(const DoorSession& s) {
  ChatCaller caller;
  caller.ansi = s.RemoteAnsi;
  caller.avatar = s.RemoteAvatar;
  caller.emsi_chat = s.ExitInfo.Get(exitinfo::IemsiSession) &&
                     Contains(UpperText(s.ExitInfo.Get(exitinfo::IemsiCapabilities)), "CHT");
  return caller;
}

ChatChoice ChooseChat(const ChatCaller& caller, std::string_view yoxi_chat, bool shift_held,
                      bool has_external_program) {
  ChatChoice choice;
  choice.full_mode = true;
  choice.kind = caller.ansi || caller.avatar ? ChatKind::kSplitScreen : ChatKind::kLineOnly;
  if (caller.emsi_chat) choice.kind = ChatKind::kEmsi;
  const std::string wanted = UpperText(yoxi_chat);
  if (!wanted.empty() && choice.kind != ChatKind::kLineOnly) {
    choice.full_mode = (caller.ansi && Contains(wanted, "ANS")) ||
                       (caller.avatar && Contains(wanted, "AVT")) ||
                       (choice.kind == ChatKind::kEmsi && Contains(wanted, "EMSI"));
  }
  if (choice.kind == ChatKind::kLineOnly || shift_held) choice.full_mode = false;
  choice.external = has_external_program && choice.kind != ChatKind::kEmsi && !shift_held;
  return choice;
}

void SysopChat::StartChat() {
  const bool shift_held = door_.platform.console != nullptr && door_.console().ShiftHeld();
  if (active_) return;
  DoorSession& s = door_.session;

  const VideoMemory saved_screen = door_.screen.video;
  const int saved_column = door_.screen.WhereX();
  const int saved_row = door_.screen.ScreenRow();
  const uint8_t saved_attr = door_.control.CurrentAttr;

  s.ExitInfo.Set(exitinfo::WantsChat, false);
  door_.status.ShowAgain();
  door_.status.PageSoundOff();
  // The other hotkeys work during the chat (cursor up adds a minute, Alt-J opens the
  // shell); Alt-C itself finds the chat running and does nothing. The caller's time
  // does not run while he chats.
  s.HotkeyIdle = true;
  const bool was_frozen = s.TimeFrozen;
  s.TimeFrozen = true;
  active_ = true;
  struct Running {
    SysopChat& chat;
    bool& frozen;
    bool was_frozen;
    ~Running() {
      chat.active_ = false;
      frozen = was_frozen;
    }
  } running{*this, s.TimeFrozen, was_frozen};

  const ChatCaller caller = ChatCallerOf(s);
  const std::string external = Trim(s.Config.Get(config::ExternalChat));
  const ChatChoice choice =
      ChooseChat(caller, YoxiChatSetting(door_.env()), shift_held, !external.empty());
  if (choice.external) {
    RunExternal(door_, external);
  } else {
    RunChats(choice, caller);
  }

  // Both screens as they were: the local one from the saved cells, the caller's drawn
  // again from it.
  for (int r = 0; r < kSavedRows; ++r) {
    std::copy_n(saved_screen.Row(r), kScreenColumns, door_.screen.video.Row(r));
  }
  LocalScreen& screen = door_.screen;
  screen.GotoXY(saved_column, std::max(1, saved_row - screen.WindowTop() + 1));
  door_.control.CurrentAttr = saved_attr;
  door_.control.RemoteAttr = saved_attr;  // the repaint sets the caller's colour itself
  door_.output.RepaintRemote();
  door_.status.ShowAgain();
}

void SysopChat::RunChats(ChatChoice choice, const ChatCaller& caller) {
  bool full = choice.full_mode;
  ChatKind kind = choice.kind;
  for (;;) {
    ChatEnd end = ChatEnd::kOver;
    if (full && kind == ChatKind::kSplitScreen) {
      end = SplitScreenChat(door_);
    } else if (full && kind == ChatKind::kEmsi) {
      end = EmsiChat(door_);
    } else {
      end = LineChat(door_, SysopColour, CallerColour);
    }
    if (end == ChatEnd::kOver) return;
    if (end == ChatEnd::kSwitchMode) full = !full;
    if (end == ChatEnd::kNotStarted) {
      kind = caller.ansi || caller.avatar ? ChatKind::kSplitScreen : ChatKind::kLineOnly;
    }
  }
}

}  // namespace yoxi
