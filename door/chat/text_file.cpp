#include "door/chat/text_file.h"

#include <algorithm>
#include <memory>

#include "door/door.h"
#include "door/session/prompts.h"
#include "door/term/text.h"

namespace yoxi {

namespace {

constexpr size_t kBlockSize = 128;
constexpr int kColumns = 80;
constexpr size_t kPromptWidth = 80;
// The more prompt's text: three keys (yes, no, non-stop), a separator, then what is shown.
constexpr std::string_view kBuiltInMorePrompt = "YN= Continue? [Yes/no/=]";
constexpr size_t kPromptShownFrom = 4;
constexpr uint8_t kEnter = 13;

// The file in blocks of 128 bytes, each one written in one piece and followed by a look
// at the stop keys; it is read from the system in larger parts, so a long file does not
// cost a read call for every block.
class BlockReader {
 public:
  explicit BlockReader(File& file) : file_(file) {}
  // The next block; shorter than a whole one only at the end of the file.
  std::string_view Next() {
    if (data_.size() - at_ < kBlockSize && !at_end_) {
      data_.erase(0, at_);
      at_ = 0;
      const size_t had = data_.size();
      // No more room than the file has left: most display files are far shorter than a
      // read part, and the room is cleared before the read.
      const uint64_t size = file_.Size();
      const uint64_t left = size - std::min(size, file_.Position());
      const size_t want = static_cast<size_t>(std::clamp<uint64_t>(left, kBlockSize, kReadSize));
      data_.resize(had + want);
      const size_t n = file_.Read(data_.data() + had, want);
      data_.resize(had + n);
      at_end_ = n < want;
    }
    const std::string_view block = std::string_view(data_).substr(at_, kBlockSize);
    at_ += block.size();
    return block;
  }

 private:
  static constexpr size_t kReadSize = 64 * 1024;
  File& file_;
  std::string data_;
  size_t at_ = 0;
  bool at_end_ = false;
};

// The first candidate that opens, read-only and denying writes while it is shown.
std::unique_ptr<File> OpenFirst(FileSystem& files, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (auto file = files.Open(name, OpenMode::kRead, Share::kDenyWrite)) return file;
  }
  return nullptr;
}

// The more prompt's text; one too short to hold its three keys is the built-in one.
std::string MorePromptText(Door& door) {
  std::string text = door.Text(prompt::kMorePrompt).substr(0, kPromptWidth);
  if (text.size() < kPromptShownFrom) text = std::string(kBuiltInMorePrompt);
  return text;
}

enum class MoreAnswer { kYes, kNo, kNonStop, kStopped };

// Asks for more, reads keys until one of the prompt's three, and takes the prompt away.
MoreAnswer AskForMore(Door& door, const std::string& text) {
  const std::string shown = text.substr(kPromptShownFrom);
  door.output.Write(shown);
  // A stop key pressed while the prompt went out has stopped the output: the caller never
  // saw the prompt, and the key is his answer to the display, not to the prompt.
  if (door.output.StopKeys.Stopped()) return MoreAnswer::kStopped;
  const auto key_at = [&](size_t i) { return UpCaseChar(static_cast<uint8_t>(text[i])); };
  MoreAnswer answer;
  for (;;) {
    uint8_t key = UpCaseChar(door.keys.ReadKey());
    if (key == 0) {
      door.keys.ReadKey();  // an extended key counts as 0
    } else if (key == kEnter) {
      key = key_at(0);
    }
    if (key == key_at(0)) {
      answer = MoreAnswer::kYes;
      break;
    }
    if (key == key_at(1)) {
      answer = MoreAnswer::kNo;
      break;
    }
    if (key == key_at(2)) {
      answer = MoreAnswer::kNonStop;
      break;
    }
  }
  std::string erase;
  for (size_t i = 0; i < shown.size(); ++i) erase += "\b \b";
  door.output.Write(erase);
  return answer;
}

// Waits, in the idle wait, until the caller has been sent everything or is gone, or a
// stop key comes.
void AwaitOutput(Door& door) {
  if (door.session.LocalOnly) return;
  for (;;) {
    const uint16_t status = door.port.PortStatus();
    if (!(status & SerialPort::kCarrierDetect) || (status & SerialPort::kTransmitEmpty)) return;
    if (!door.output.StopKeys.empty() && StopKeyPressed(door)) return;
    door.IdleStep();
    door.port.ReleaseTimeSlice();
  }
}

}  // namespace

std::vector<std::string> TextFileNames(const Door& door, std::string_view name) {
  if (name.find_first_of("\\/.") != std::string_view::npos) return {std::string(name)};
  const DoorSession& s = door.session;
  const std::vector<std::string> directories = {
      AddBackslash(s.Language.Get(language::TextFileDirectory)),
      s.DoorDirectory,
      "",
      AddBackslash(s.Config.Get(config::TextFileDirectory)),
  };
  return TextFileCandidates(name, directories, s.RemoteAvatar, s.RemoteAnsi);
}

std::vector<std::string> TextFileCandidates(std::string_view name,
                                            const std::vector<std::string>& directories,
                                            bool avatar, bool ansi) {
  std::vector<std::string> names;
  for (const std::string& dir : directories) {
    const std::string base = dir + std::string(name);
    if (avatar) names.push_back(base + ".AVT");
    if (ansi) names.push_back(base + ".ANS");
    names.push_back(base + ".ASC");
  }
  names.emplace_back(name);
  return names;
}

size_t ScreenfulCounter::Walk(std::string_view bytes) {
  size_t walked = 0;
  for (; walked < bytes.size() && row_ < screen_length_; ++walked) {
    if (column_ == kColumns) {
      // The terminal has wrapped: the byte lands at the start of the next row.
      ++row_;
      column_ = 0;
      continue;
    }
    switch (static_cast<uint8_t>(bytes[walked])) {
      case 7:
        break;
      case 8:
        if (column_ > 1) --column_;
        break;
      case 10:
        ++row_;
        break;
      case 12:
        row_ = 0;
        column_ = 0;
        break;
      case 13:
        column_ = 1;
        break;
      default:
        ++column_;
    }
  }
  return walked;
}

void SetStopKeys(Door& door, std::string_view keys) {
  door.output.StopKeys = std::string(keys);
  if (!door.session.LocalOnly) door.port.DrainOutput();
}

bool StopKeyPressed(Door& door) {
  StopKeySet& stop = door.output.StopKeys;
  KeyInput& keys = door.keys;
  if (stop.empty()) return keys.KeyWaiting();
  if (stop.Stopped()) return true;
  if (!keys.KeyWaiting()) return false;
  const uint8_t key = keys.ReadKey();
  if (key == 0) {
    keys.ReadKey();  // an extended key is dropped whole
    return false;
  }
  if (!stop.Has(key)) return false;
  keys.PutBack(key, keys.LastKeyLocal);
  return true;
}

uint8_t TakeStopKey(Door& door) {
  while (!StopKeyPressed(door)) door.port.ReleaseTimeSlice();
  const uint8_t key = door.keys.ReadKey();
  const DoorSession& s = door.session;
  if (!s.LocalOnly) door.port.PurgeOutput(s.Modem.Get(modem::SendBreak));
  door.output.StopKeys.clear();
  return key;
}

uint8_t ShowTextFile(Door& door, std::string_view name, std::string_view stop_keys,
                     bool more_prompt) {
  std::unique_ptr<File> file = OpenFirst(door.files(), TextFileNames(door, name));
  if (!file) return shown::kNoFile;

  const std::string prompt = MorePromptText(door);
  SetStopKeys(door, stop_keys);
  // A screen of 0 or 1 rows would never let a more prompt move the display on.
  const int screen_length = door.session.User().Get(user::ScreenLength);
  if (screen_length <= 1) more_prompt = false;
  ScreenfulCounter counter(screen_length);
  const StopKeySet& stop = door.output.StopKeys;
  const auto stopped = [&] { return !stop.empty() && StopKeyPressed(door); };

  BlockReader reader(*file);
  std::string_view buffer;
  bool at_end = false;
  uint8_t result = shown::kToTheEnd;
  for (;;) {
    if (buffer.empty() && !at_end) {
      buffer = reader.Next();
      at_end = buffer.size() < kBlockSize;
    }
    if ((at_end && buffer.empty()) || stopped()) break;
    if (buffer.empty()) continue;
    if (!more_prompt) {
      door.output.Write(buffer);
      buffer = {};
      continue;
    }
    const size_t walked = counter.Walk(buffer);
    door.output.Write(buffer.substr(0, walked));
    buffer.remove_prefix(walked);
    if (!counter.Full()) continue;
    // A stop key pressed while the screenful went out ends the display here: the prompt
    // would be shown nowhere, and would take the stop key for its answer.
    if (stopped()) break;
    const MoreAnswer answer = AskForMore(door, prompt);
    if (answer == MoreAnswer::kStopped) break;
    if (answer == MoreAnswer::kNo) {
      file.reset();
      result = shown::kNoAtMore;
      break;
    }
    if (answer == MoreAnswer::kNonStop) more_prompt = false;
    counter.NextScreen();
  }
  file.reset();

  if (result == shown::kToTheEnd) {
    if (stopped()) {
      result = TakeStopKey(door);
    } else {
      AwaitOutput(door);
      if (stopped()) result = TakeStopKey(door);
    }
  }
  SetStopKeys(door, "");
  door.keys.FlushKeys();
  return result;
}

}  // namespace yoxi
