#include "door/chat/emsi_chat.h"

#include <optional>
#include <string>

#include "door/door.h"
#include "door/term/text.h"
#include "platform/ticks.h"

namespace yoxi {

namespace {

constexpr size_t kSequenceLength = 15;
constexpr uint32_t kAnswerTicks = 182;  // about 10 seconds for each send
constexpr int kSends = 3;
constexpr size_t kLineLength = 79;
constexpr uint8_t kBarColour = 112;
constexpr uint8_t kTextColour = 3;
constexpr int kKeysAtOnce = 16;  // the sysop's keys taken in one turn of the handshake

// The local-screen windows of the two parties (screen rows) and the caller's bar.
constexpr int kSysopTop = 2, kSysopBottom = 11;
constexpr int kCallerBar = 12;
constexpr int kCallerTop = 13, kCallerBottom = 23;

// The sysop's keys pressed while the handshake waits: queued for the chat as the idle
// step queues them (his hotkeys still act), while the caller's bytes are left for the
// handshake to read.
void TakeSysopKeys(Door& door) {
  Console* console = door.platform.console;
  KeyInput& keys = door.keys;
  for (int key = 0; key < kKeysAtOnce && console != nullptr && console->KeyWaiting(); ++key) {
    if (const std::optional<uint8_t> scan = keys.PollLocalKeyboard()) {
      if (door.hotkeys.DispatchExtendedKey(*scan)) keys.QueueLocalExtended(*scan);
    }
  }
}

struct EmsiPane {
  int top;
  int bottom;
  int row = 1;  // the cursor's row within the window
  std::string line;
};

class EmsiChatRun {
 public:
  explicit EmsiChatRun(Door& door) : door_(door), screen_(door.screen) {}
  ChatEnd Run();

 private:
  void Select(EmsiPane& pane);
  void Key(EmsiPane& pane, const ChatKey& key);
  void Echo(const EmsiPane& pane, std::string_view text);
  void Local(std::string_view text) { door_.output.WriteLocal(text); }

  Door& door_;
  LocalScreen& screen_;
  EmsiPane sysop_{kSysopTop, kSysopBottom, 1, {}};
  EmsiPane caller_{kCallerTop, kCallerBottom, 1, {}};
};

ChatEnd EmsiChatRun::Run() {
  const int window_top = screen_.WindowTop(), window_bottom = screen_.WindowBottom();
  DoorSession& s = door_.session;
  ScreenControl& control = door_.control;
  door_.ClearScreen();

  // The sysop's split view; the caller's program draws its own chat window.
  control.CurrentAttr = kBarColour;
  screen_.GotoXY(1, 1);
  Local(s.Config.Get(config::SysopName));
  screen_.ClearToEol(kBarColour);
  screen_.GotoXY(1, kCallerBar);
  Local(s.User().Get(user::Name));
  screen_.ClearToEol(kBarColour);
  control.CurrentAttr = kTextColour;
  Select(sysop_);

  ChatEnd end = ChatEnd::kOver;
  for (;;) {
    const ChatKey key = ReadChatKey(door_);
    EmsiPane& pane = key.sysop ? sysop_ : caller_;
    Select(pane);
    Key(pane, key);
    if (EndsChat(key, true)) {
      end = key.code == kChatSwitchKey ? ChatEnd::kSwitchMode : ChatEnd::kOver;
      break;
    }
  }

  screen_.SetWindow(window_top, window_bottom);
  screen_.ClearWindow(control.CurrentAttr);
  EmsiHandshake(door_, false);  // the chat ends whether the caller's program answers or not
  door_.ClearScreen();
  return end;
}

void EmsiChatRun::Select(EmsiPane& pane) {
  screen_.SetWindow(pane.top, pane.bottom);
  screen_.GotoXY(static_cast<int>(pane.line.size()) + 1, pane.row);
}

void EmsiChatRun::Echo(const EmsiPane& pane, std::string_view text) {
  // What the sysop types reaches the caller (and this window); the caller's program
  // shows what he types itself.
  if (&pane == &sysop_) {
    door_.output.Write(text);
  } else {
    Local(text);
  }
}

void EmsiChatRun::Key(EmsiPane& pane, const ChatKey& key) {
  if (key.extended || IgnoredInFullChat(key.code)) return;
  if (key.code == chat_key::kBell) {
    if (&pane == &sysop_) door_.port.SendChar(chat_key::kBell);
    return;
  }
  if (key.code == chat_key::kBackspace) {
    if (pane.line.empty()) return;
    Echo(pane, "\b");
    Local(" \b");
    pane.line.pop_back();
    return;
  }
  if (key.code == chat_key::kEnter) {
    Echo(pane, "\r\n");
    pane.line.clear();
    pane.row = screen_.WhereY();
    return;
  }
  if (pane.line.size() >= kLineLength) {
    // The wrap is the sysop's view only: the caller's program wraps for itself.
    std::string carry;
    if (pane.line.find(' ') != std::string::npos) {
      while (pane.line.back() != ' ') {
        carry.insert(carry.begin(), pane.line.back());
        pane.line.pop_back();
        Local("\b \b");
      }
    }
    Local("\r\n");
    Local(carry);
    pane.line = carry;
    pane.row = screen_.WhereY();
  }
  const char c = static_cast<char>(key.code);
  Echo(pane, std::string_view(&c, 1));
  pane.line += c;
}

}  // namespace

uint16_t EmsiCrc(std::string_view bytes) {
  uint16_t crc = 0;
  for (const char ch : bytes) {
    crc = static_cast<uint16_t>(crc ^ (static_cast<uint8_t>(ch) << 8));
    for (int bit = 0; bit < 8; ++bit) {
      crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
  }
  return crc;
}

std::string EmsiSequence(std::string_view type) {
  const std::string body = "EMSI_" + std::string(type);
  const uint16_t crc = EmsiCrc(body);
  return "**" + body + ByteToHex(crc >> 8) + ByteToHex(crc) + "\r";
}

bool EmsiHandshake(Door& door, bool start) {
  SerialPort& port = door.port;
  const std::string request = EmsiSequence(start ? "CHT" : "TCH");
  const std::string ack = EmsiSequence("ACK");
  const std::string nak = EmsiSequence("NAK");

  // The sequences go to the caller and the sysop's screen without the idle step of the
  // door output, which would take the caller's answer for a key.
  const auto send_both = [&](std::string_view text) {
    if (!door.session.LocalOnly && !door.session.RemoteOutputSuspended) port.SendText(text);
    door.output.WriteLocal(text);
    port.Flush();
  };
  send_both(":\b \b");
  int tries = 0;
  std::string buffer;
  bool send = true;
  uint32_t sent_at = 0;
  for (;;) {
    if (send) {
      send_both(request);
      sent_at = door.clock().Ticks();
      send = false;
    }
    if (!door.session.LocalOnly && port.CharWaiting()) {
      const uint8_t byte = UpCaseChar(port.ReceiveChar());
      if (buffer.size() < kSequenceLength) buffer += static_cast<char>(byte);
      // Line noise before the sequence is dropped up to its first asterisk.
      const size_t star = buffer.find('*');
      buffer.erase(0, star == std::string::npos ? buffer.size() : star);
      if (buffer == ack) return true;
    } else {
      // Nothing from the caller: sleep until a byte may be there or a tick has passed,
      // watching the carrier and the time meanwhile.
      TakeSysopKeys(door);
      door.TimeCheck();
      port.ReleaseTimeSlice();
    }
    const uint32_t now = door.clock().Ticks();
    // A count below the one noted started again at midnight: that send has timed out.
    if (now - sent_at > kAnswerTicks || now < sent_at || buffer == nak) {
      buffer.clear();
      if (++tries == kSends) return false;
      send = true;
    }
  }
}

ChatEnd EmsiChat(Door& door) {
  if (!EmsiHandshake(door, true)) return ChatEnd::kNotStarted;
  EmsiChatRun run(door);
  return run.Run();
}

}  // namespace yoxi
