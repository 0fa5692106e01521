// The sysop's chat with the caller (Alt-C): which kind of chat runs, the screen saved
// before and given back after, and what every kind of chat shares (the keys each party
// types, the results that end or switch a chat).
//
// Three kinds are built in: the line chat (one running text for both), the split-screen
// chat (a screen half each, for ANSI and AVATAR callers) and the EMSI chat (the caller's
// terminal program opens its own chat window). The sysop's Ctrl-S switches between the
// line chat and the other kind where the caller can use it; Esc ends the chat.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace yoxi {

class Door;
struct DoorSession;

// The sysop's keys that end a chat.
inline constexpr uint8_t kChatSwitchKey = 19;  // Ctrl-S: the other kind of chat
inline constexpr uint8_t kChatEndKey = 27;     // Esc: back to the door

// The keys every chat gives a meaning.
namespace chat_key {
inline constexpr uint8_t kBell = 7;
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kBackTick = 96;  // never typed: it would start a tick code
}  // namespace chat_key

// The control bytes (and the back-tick) that do nothing in the split-screen and EMSI
// chats; Esc and Ctrl-S among them count only as the sysop's end keys.
inline bool IgnoredInFullChat(uint8_t ch) {
  return (ch >= 1 && ch <= 6) || (ch >= 9 && ch <= 12) || (ch >= 14 && ch <= 31) ||
         ch == chat_key::kBackTick;
}

// How one kind of chat ended.
enum class ChatEnd {
  kOver,        // the sysop's Esc
  kSwitchMode,  // the sysop's Ctrl-S
  kNotStarted,  // the caller's terminal program did not take up the EMSI chat
};

// One key of the chat as its party typed it. An extended key (0 and a scan code) comes
// as its scan code with extended set: it only ever counts for the end of a chat.
struct ChatKey {
  uint8_t code = 0;
  bool sysop = false;  // from the sysop's keyboard; otherwise from the caller
  bool extended = false;
};
ChatKey ReadChatKey(Door& door);
// Whether the key is the sysop's Esc or (when it counts) Ctrl-S.
inline bool EndsChat(const ChatKey& key, bool switch_counts) {
  return key.sysop && (key.code == kChatEndKey || (switch_counts && key.code == kChatSwitchKey));
}

// What the caller's terminal can do for a chat.
struct ChatCaller {
  bool ansi = false;
  bool avatar = false;
  bool emsi_chat = false;  // an IEMSI session whose capabilities name "CHT"
};
ChatCaller ChatCallerOf(const DoorSession& session);
// Whether the caller can use a chat other than the line chat (Ctrl-S counts).
inline bool FullModePossible(const ChatCaller& c) { return c.ansi || c.avatar || c.emsi_chat; }

enum class ChatKind { kLineOnly, kSplitScreen, kEmsi };

struct ChatChoice {
  ChatKind kind = ChatKind::kLineOnly;
  bool full_mode = false;  // start in the split-screen or EMSI chat (else the line chat)
  bool external = false;   // run the BBS's external chat program instead
};
// The chat Alt-C starts. yoxi_chat is the YoxiChat variable: the terminal kinds ("ANS",
// "AVT", "EMSI") that start in full mode; empty means every kind does. A Shift held with
// Alt-C forces the line chat, without the external program.
ChatChoice ChooseChat(const ChatCaller& caller, std::string_view yoxi_chat, bool shift_held,
                      bool has_external_program);

class SysopChat {
 public:
  explicit SysopChat(Door& door) : door_(door) {}

  // The colours of the line chat's two parties, as tick codes.
  std::string SysopColour = "`a12:";
  std::string CallerColour = "`a3:";

  // The Alt-C action: runs a chat, then gives both screens back as they were. A second
  // Alt-C during a chat does nothing.
  void StartChat();
  bool Active() const { return active_; }

 private:
  void RunChats(ChatChoice choice, const ChatCaller& caller);
  Door& door_;
  bool active_ = false;
};

}  // namespace yoxi
