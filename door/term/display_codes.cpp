// Display codes: the BBS's Ctrl-K (system and call) and Ctrl-F (caller) macros, the
// colour and prompt accumulators and the single control bytes.
//
// MSGINFO.BBS, first record (the only one read):
//   OFFSET / WIDTH / FIELD
//        0 /     2 / low message number      (Ctrl-K D)
//        2 /     2 / high message number     (Ctrl-K E)
//        4 /     2 / total messages          (Ctrl-K C)
// USERS.BBS is only measured: one 1016-byte user record per user (Ctrl-K H).
#include "door/term/display_codes.h"

#include <algorithm>
#include <limits>

#include "door/session/bbs_log.h"
#include "door/session/prompts.h"
#include "door/term/text.h"

namespace yoxi {

namespace {

// Turns the macro and control bytes in text being shown into their words, or carries out what they
// ask, one character at a time. ExpandControl sees a lead byte and only notes which code is open;
// the caller then hands later characters to ExpandPending until the code is complete, so a code
// may be split across writes. The letter tables CtrlKText and CtrlFText return text, and the
// centring measurement reads those same tables through PairText. What is appended to out still has
// to be sent and drawn by the caller; actions go straight to the screen control, keys or port.
constexpr size_t kMessageInfoSize = 6;
namespace msginfo {
// Byte offsets into the buffer MessageBaseValue fills; a two-byte field must start at 4 or below
// to stay inside the six bytes read.
inline constexpr U16Field LowMessage{0};
inline constexpr U16Field HighMessage{2};
inline constexpr U16Field TotalMessages{4};
}  // namespace msginfo

constexpr uint8_t kCtrlF = 6;
constexpr uint8_t kCtrlK = 11;

// Numbers of any width as IntToText writes them (0 for negatives), held to 32 bits.
std::string NumberText(int64_t value) {
  // The clamp comes before the narrowing cast, so 3,000,000,000 shows as 2147483647 rather than
  // wrapping to another number.
  value = std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                              std::numeric_limits<int32_t>::max());
  return IntToText(static_cast<int32_t>(value));
}

// a / (b + 1) as the caller's ratio: a record damaged to b = -1 would divide by zero,
// so a zero divisor counts as 1.
std::string RatioText(int32_t a, int32_t b) {
  // Widened before adding 1, since b at the 32-bit maximum would overflow. The division drops the
  // fraction: 30 against 4 gives 30 / 5 = 6, and 7 against 1 gives 7 / 2 = 3.
  int64_t divisor = static_cast<int64_t>(b) + 1;
  if (divisor == 0) divisor = 1;
  return NumberText(static_cast<int64_t>(a) / divisor);
}

// Text without a space comes back whole, because find then returns npos and substr runs to the
// end.
std::string FirstWord(const std::string& text) { return text.substr(0, text.find(' ')); }

}  // namespace

void DisplayCodes::ExpandPending(uint8_t ch, std::string& out) {
  // The characters of a code are taken here, and only a code's end goes on to a function
  // that makes its text (whose strings, in the checked build, would give every character
  // a stack frame).
  switch (collecting_) {
    case Collecting::kColour:
    case Collecting::kPrompt:
      // Upper-cased on the way in, so "1f" and "1F" collect as the same colour. Collect sets the
      // count to 0 and the code ends at two or three digits, which keeps the index inside the
      // three-byte array.
      digits_[digit_count_++] = static_cast<char>(UpCaseChar(ch));
      if (digit_count_ == (collecting_ == Collecting::kColour ? 2 : 3)) CodeCollected(out);
      return;
    case Collecting::kCtrlK:
      // Closed before the letter is looked up: the letters '[' and ']' open an accumulator of
      // their own, and clearing the state afterwards would lose it.
      collecting_ = Collecting::kNothing;
      AppendCtrlK(UpCaseChar(ch), out);
      return;
    case Collecting::kCtrlF:
      collecting_ = Collecting::kNothing;
      AppendCtrlF(AsciiUpCaseChar(ch), out);
      return;
    case Collecting::kNothing:
      break;
  }
  out += static_cast<char>(ch);
}

void DisplayCodes::CodeCollected(std::string& out) {
  // The view keeps its own length and the digits stay in the array, so resetting the state and
  // count below does not disturb it.
  const std::string_view digits(digits_.data(), digit_count_);
  const Collecting code = collecting_;
  collecting_ = Collecting::kNothing;
  digit_count_ = 0;
  if (code == Collecting::kColour) {
    // A colour adds nothing to out; it changes the attribute that later text is drawn with, and
    // UpdateColour follows the new value.
    door_.control.CurrentAttr = HexToByte(digits);
    door_.control.UpdateColour();
    return;
  }
  const int32_t number = TextToInt(digits);
  // A negative number shows nothing; cast to 16 bits, -1 would ask for prompt 65535.
  if (number < 0) return;
  // The prompt's own text is not expanded again.
  out += door_.language.LanguageText(static_cast<uint16_t>(number));
}

void DisplayCodes::AppendCtrlK(uint8_t letter, std::string& out) { out += CtrlKText(letter, true); }

void DisplayCodes::AppendCtrlF(uint8_t letter, std::string& out) { out += CtrlFText(letter); }

void DisplayCodes::ExpandControl(uint8_t ch, std::string& out) {
  switch (ch) {
    case 1:
      door_.keys.WaitForKeyIn("\r");
      return;
    case kCtrlF:
      // Nothing is shown yet. Pending() is now true, which routes the next character to
      // ExpandPending, even one that would otherwise act as a control byte.
      collecting_ = Collecting::kCtrlF;
      return;
    case 7:
      door_.port.SendChar(7);  // the caller's bell; the sysop's screen stays quiet
      return;
    case kCtrlK:
      collecting_ = Collecting::kCtrlK;
      return;
    case 12:
      door_.ClearScreen();
      return;
    case 23:
      door_.keys.IdleDelay(1000);
      return;
    case 26:
      return;
    default:
      out += static_cast<char>(ch);
      return;
  }
}

std::string DisplayCodes::PairText(uint8_t lead, uint8_t letter) {
  // Letters are folded just as ExpandPending folds them, so the text measured for centring matches
  // the text shown later. The Ctrl-F table needs no act flag, as it only looks values up.
  if (lead == kCtrlK) return CtrlKText(UpCaseChar(letter), false);
  if (lead == kCtrlF) return CtrlFText(AsciiUpCaseChar(letter));
  return {};
}

std::string DisplayCodes::YesNo(bool set) {
  return door_.language.LanguageText(set ? prompt::kOn : prompt::kOff);
}

std::string DisplayCodes::MessageBaseValue(U16Field field) {
  const std::string dir = AddBackslash(door_.session.Config.Get(config::MessageBaseDirectory));
  auto file = door_.files().Open(dir + "MsgInfo.Bbs", OpenMode::kRead, Share::kDenyWrite);
  if (!file) return "0";
  ByteImage<kMessageInfoSize> info;
  // A file too short for the whole record counts as no record, so a partly filled buffer is never
  // shown as a number.
  if (file->Read(info.bytes.data(), kMessageInfoSize) < kMessageInfoSize) return "0";
  return IntToText(info.Get(field));
}

std::string DisplayCodes::UserCount() {
  const std::string dir = AddBackslash(door_.session.Config.Get(config::MessageBaseDirectory));
  auto file = door_.files().Open(dir + "Users.Bbs", OpenMode::kRead, Share::kDenyWrite);
  if (!file) return "0";
  // Whole records only: 10,160 bytes are 10 users, and a partial record at the end is not counted.
  // The limit is applied while the value is still unsigned.
  return NumberText(static_cast<int64_t>(
      std::min<uint64_t>(file->Size() / kUserRecordSize, std::numeric_limits<int32_t>::max())));
}

std::string DisplayCodes::DayName() {
  // Held to 0 through 6 so that the prompt number stays among the seven day names.
  const int day = std::clamp(door_.clock().Now().day_of_week, 0, 6);
  return door_.language.LanguageText(static_cast<uint16_t>(prompt::kFirstDayName + day));
}

std::string DisplayCodes::CtrlKText(uint8_t letter, bool act) {
  const DoorSession& s = door_.session;
  const ExitInfoRecord& info = s.ExitInfo;
  switch (letter) {
    // clang-format off
    case '1': return IntToText(s.User().Get(user::LastMsgArea));
    case '2': return IntToText(s.User().Get(user::LastFileArea));
    case 'A': return IntToText(info.Get(exitinfo::TotalCalls));
    case 'B': return info.Get(exitinfo::LastCaller);
    case 'C': return MessageBaseValue(msginfo::TotalMessages);
    case 'D': return MessageBaseValue(msginfo::LowMessage);
    case 'E': return MessageBaseValue(msginfo::HighMessage);
    case 'F': return IntToText(info.Get(exitinfo::PageCount));
    case 'G': return DayName();
    // A name shorter than three characters is returned whole.
    case 'S': return DayName().substr(0, 3);
    case 'H': return UserCount();
    case 'I': return TimeText(door_.clock().Now());
    case 'J': return door_.language.FormatDate(DateText(door_.clock().Now()), 0);
    case 'M': return IntToText(s.User().Get(user::MinutesUsed));
    case 'N': return "00";
    case 'O': return IntToText(info.Get(exitinfo::MinutesLeft));
    case 'P': return "00";
    case 'R': return IntToText(info.Get(exitinfo::ConnectSpeed));
    case 'V': return info.Get(exitinfo::EventStartTime);
    case 'W': return PadLeft(IntToText(s.LineNumber), 2, '0');
    // clang-format on
    case 'X':
      // A local session has no caller to hang up on, so the code then does nothing.
      if (act && !s.LocalOnly) door_.port.SetDtr(false);
      return {};
    case '[':
      if (act) Collect(Collecting::kColour);
      return {};
    case '\\':
      if (act) door_.control.ClearToEol();
      return {};
    case ']':
      if (act) Collect(Collecting::kPrompt);
      return {};
    default:
      // An unknown letter yields no text, so the code disappears from the output, lead byte
      // included.
      return {};
  }
}

std::string DisplayCodes::CtrlFText(uint8_t letter) {
  const RecordView u = door_.session.User();
  Language& lang = door_.language;
  switch (letter) {
    // clang-format off
    case 'A': return u.Get(user::Name);
    case 'B': return u.Get(user::Location);
    case 'D': return u.Get(user::DataPhone);
    case 'E': return u.Get(user::VoicePhone);
    case 'F': return lang.FormatDate(u.Get(user::LastDate), 0);
    case 'G': return u.Get(user::LastTime);
    case 'H': return FlagText(u.Get(user::FlagsA));
    case 'I': return FlagText(u.Get(user::FlagsB));
    case 'J': return FlagText(u.Get(user::FlagsC));
    case 'K': return FlagText(u.Get(user::FlagsD));
    case 'L': return IntToText(u.Get(user::Credit));
    case 'M': return IntToText(u.Get(user::MsgsPosted));
    case 'N': return IntToText(u.Get(user::HighMsgRead));
    case 'O': return IntToText(u.Get(user::Security));
    case 'P': return IntToText(u.Get(user::NumberOfCalls));
    case 'Q': return IntToText(u.Get(user::Uploads));
    case 'R': return IntToText(u.Get(user::UploadK));
    case 'S': return IntToText(u.Get(user::Downloads));
    case 'T': return IntToText(u.Get(user::DownloadK));
    case 'U': return IntToText(u.Get(user::MinutesUsed));
    case 'V': return IntToText(u.Get(user::ScreenLength));
    case 'W': return FirstWord(u.Get(user::Name));
    case 'X': return YesNo(u.Get(user::Attribute) & user::kAnsiGraphics);
    case 'Y': return YesNo(u.Get(user::Attribute) & user::kPagePausing);
    case 'Z': return YesNo(u.Get(user::Attribute) & user::kClearScreen);
    case '0': return YesNo(u.Get(user::Attribute) & user::kFullScreenEditor);
    case '1': return YesNo(u.Get(user::Attribute) & user::kQuietMode);
    case '2': return YesNo(u.Get(user::Attribute2) & user::kHotKeys);
    case '3': return u.Get(user::Handle);
    case '4': return lang.FormatDate(u.Get(user::FirstDate), 0);
    case '5': return lang.FormatDate(u.Get(user::BirthDate), 0);
    case '6': return lang.FormatDate(u.Get(user::SubDate), 0);
    case '8': return YesNo(u.Get(user::Attribute2) & user::kAvatarGraphics);
    case ';': return YesNo(u.Get(user::Attribute2) & user::kFullScreenViewer);
    // clang-format on
    case '<':
      return lang.LanguageText(
          static_cast<uint16_t>(prompt::kFirstDateFormatName + u.Get(user::DateFormat)));
    case '=':
      // Tests whether a forwarding name is set; the next code shows the name itself.
      return YesNo(!u.Get(user::ForwardTo).empty());
    case '>': {
      const std::string forward = u.Get(user::ForwardTo);
      return forward.empty() ? lang.LanguageText(prompt::kNobody) : forward;
    }
    // clang-format off
    case '?': return RatioText(u.Get(user::Downloads), u.Get(user::Uploads));
    case '@': return RatioText(u.Get(user::DownloadK), u.Get(user::UploadK));
    case '[': return IntToText(door_.session.ExitInfo.Get(exitinfo::DownloadLimit));
    case '\\': return door_.session.Language.Get(language::Name);
    case ']': return u.Get(user::Comment);
    case '$': return u.Get(user::Address1);
    case '%': return u.Get(user::Address2);
    case '&': return u.Get(user::Address3);
    // clang-format on
    case '\'': {
      const uint8_t sex = u.Get(user::Sex);
      // Values 0, 1 and 2 select prompts 651, 652 and 653; anything higher gives empty text
      // instead of an unrelated prompt.
      return sex <= 2 ? lang.LanguageText(static_cast<uint16_t>(651 + sex)) : std::string();
    }
    default:
      return {};
  }
}

}  // namespace yoxi
