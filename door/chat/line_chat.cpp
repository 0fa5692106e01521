#include "door/chat/line_chat.h"

#include <string>

#include "door/chat/capture_file.h"
#include "door/door.h"
#include "door/term/text.h"

namespace yoxi {

namespace {

constexpr uint8_t kCaptureKey = 1;  // Ctrl-A from the sysop
constexpr uint8_t kDel = 127;
constexpr size_t kWrapAt = 79;
constexpr size_t kNameLength = 255;
constexpr const char* kRubOut = "\b \b";

// The characters a party can type into the chat: the printable ones but the back-tick,
// which would start a tick code.
bool Typed(uint8_t ch) { return ch >= 32 && ch != chat_key::kBackTick && ch != kDel; }

bool WrapsAfter(char ch) { return ch == ' ' || ch == '-'; }

class LineChatRun {
 public:
  LineChatRun(Door& door, std::string_view sysop_colour, std::string_view caller_colour)
      : door_(door), sysop_colour_(sysop_colour), caller_colour_(caller_colour) {}
  ~LineChatRun() {
    // A chat cut short (a lost carrier) still leaves the line being typed in the file.
    if (!capture_.IsOpen()) return;
    try {
      capture_.WriteLine(buffer_);
    } catch (...) {
    }
    capture_.Close();
  }

  ChatEnd Run();

 private:
  void Type(uint8_t ch);
  void Wrap();
  void EndLine();
  void ToggleCapture();
  void CloseCapture();
  // The sysop's file name, read from his keyboard with echo on the local screen.
  std::string ReadFileName();
  void LocalLineStart();
  void ShowLocal(std::string_view text) { door_.output.WriteLocalLine(text); }

  Door& door_;
  std::string_view sysop_colour_;
  std::string_view caller_colour_;
  std::string buffer_;
  CaptureFile capture_;
};

ChatEnd LineChatRun::Run() {
  DoorOutput& out = door_.output;
  out.WriteLine();
  out.WriteLine();
  out.WriteLine(door_.session.ChatBreakInText);
  ShowLocal("\xfe Press ^A for capture, or ^S for splitscreen chat.");
  const bool switch_counts = FullModePossible(ChatCallerOf(door_.session));

  bool last_sysop = true;
  out.Write(sysop_colour_);
  ChatEnd end = ChatEnd::kOver;
  for (;;) {
    const ChatKey key = ReadChatKey(door_);
    if (key.sysop != last_sysop) {
      out.Write(key.sysop ? sysop_colour_ : caller_colour_);
      last_sysop = key.sysop;
    }
    if (EndsChat(key, switch_counts)) {
      end = key.code == kChatSwitchKey ? ChatEnd::kSwitchMode : ChatEnd::kOver;
      break;
    }
    if (key.extended) continue;
    if (key.code == kCaptureKey) {
      if (key.sysop) ToggleCapture();
    } else if (key.code == chat_key::kBell) {
      out.Write("\x07");
    } else if (key.code == chat_key::kBackspace) {
      if (!buffer_.empty()) {
        out.Write(kRubOut);
        buffer_.pop_back();
      }
    } else if (key.code == chat_key::kEnter) {
      EndLine();
    } else if (Typed(key.code)) {
      Type(key.code);
    }
  }
  if (capture_.IsOpen()) CloseCapture();
  out.WriteLine();
  out.WriteLine(door_.session.ChatEndedText);
  return end;
}

void LineChatRun::Type(uint8_t ch) {
  const char c = static_cast<char>(ch);
  door_.output.Write(std::string_view(&c, 1));
  buffer_ += c;
  if (buffer_.size() >= kWrapAt) Wrap();
}

void LineChatRun::Wrap() {
  DoorOutput& out = door_.output;
  if (buffer_.find_first_of(" -") == std::string::npos) {
    EndLine();
    return;
  }
  // The word being typed moves to the next line.
  std::string carry;
  std::string rub_outs;
  while (!WrapsAfter(buffer_.back())) {
    rub_outs += kRubOut;
    carry.insert(carry.begin(), buffer_.back());
    buffer_.pop_back();
  }
  if (!rub_outs.empty()) out.Write(rub_outs);
  EndLine();
  if (!carry.empty()) out.Write(carry);
  buffer_ = carry;
}

void LineChatRun::EndLine() {
  door_.output.WriteLine();
  if (capture_.IsOpen()) capture_.WriteLine(buffer_);
  buffer_.clear();
}

void LineChatRun::LocalLineStart() {
  if (door_.control.WhereX() != 1) door_.output.WriteLocal("\r\n");
}

void LineChatRun::CloseCapture() {
  LocalLineStart();
  ShowLocal("\xfe Logfile closed.");
  capture_.WriteLine(buffer_);
  capture_.Close();
}

void LineChatRun::ToggleCapture() {
  if (capture_.IsOpen()) {
    CloseCapture();
    return;
  }
  LocalLineStart();
  door_.output.WriteLocal("\xfe Logfilename: ");
  const std::string name = Trim(ReadFileName());
  if (name.empty()) {
    ShowLocal("\xfe CANCELED");
    return;
  }
  switch (capture_.Open(door_.files(), name)) {
    case CaptureFile::Opened::kFailed:
      ShowLocal("\xfe Error creating file.");
      door_.log.WriteLogLine("Chat capture file " + capture_.Reason());
      return;
    case CaptureFile::Opened::kAppending:
      ShowLocal("\xfe Appending to existing logfile.");
      break;
    case CaptureFile::Opened::kCreated:
      ShowLocal("\xfe Logfile created.");
      break;
  }
  const LocalTime now = door_.clock().Now();
  capture_.WriteText(CaptureHeading(now, door_.language.FormatDate(DateText(now), 4),
                                    door_.session.User().Get(user::Name)));
}

std::string LineChatRun::ReadFileName() {
  // Only the sysop's keys are taken; the caller's wait in their queue. The idle step
  // still runs meanwhile, so a caller who hangs up ends the door here too.
  KeyInput& keys = door_.keys;
  std::string name;
  // Without a keyboard nobody could name a file: the capture is given up.
  if (door_.platform.console == nullptr || !door_.console().HasKeyboard()) return name;
  for (;;) {
    if (keys.LocalKeys.empty()) {
      keys.KeyWaiting();
      if (keys.LocalKeys.empty()) {
        door_.port.ReleaseTimeSlice();
        continue;
      }
    }
    const uint8_t key = keys.LocalKeys.Take();
    if (key == 0) {
      // An extended key: its scan code is dropped.
      if (!keys.LocalKeys.empty()) keys.LocalKeys.Take();
      continue;
    }
    if (key == chat_key::kEnter) break;
    if (key == kChatEndKey) {
      name.clear();  // Esc gives up the capture
      break;
    }
    if (key == chat_key::kBackspace) {
      if (!name.empty()) {
        name.pop_back();
        door_.output.WriteLocal(kRubOut);
      }
    } else if (key >= 32 && name.size() < kNameLength) {
      name += static_cast<char>(key);
      door_.output.WriteLocal(std::string(1, static_cast<char>(key)));
    }
  }
  door_.output.WriteLocal("\r\n");
  return name;
}

}  // namespace

ChatEnd LineChat(Door& door, std::string_view sysop_colour, std::string_view caller_colour) {
  LineChatRun run(door, sysop_colour, caller_colour);
  return run.Run();
}

}  // namespace yoxi
