#include "door/console/status_pages.h"

#include <algorithm>
#include <string>

#include "door/door.h"
#include "door/term/text.h"
#include "platform/link.h"
#include "platform/version.h"

namespace yoxi {

namespace {

constexpr size_t kWidth = 80;
constexpr uint8_t kDateFormatDdMmmYy = 4;

// Every text on the status line is cut to the width of the screen.
std::string Cut(std::string text, size_t width = kWidth) {
  if (text.size() > width) text.resize(width);
  return text;
}

// Pads to n columns without cutting, then cuts to the screen's width.
std::string PadTo(const std::string& text, int n) { return Cut(PadRight(text, n)); }

// The same two in place, for the pages drawn most (every redraw of page 1 and its fold
// on a small console), which would otherwise make a new text at every step.
void CutOn(std::string& text, size_t width = kWidth) {
  if (text.size() > width) text.resize(width);
}
void PadOn(std::string& text, int n) {
  const size_t width = static_cast<size_t>(std::max(n, 0));
  if (text.size() < width) text.append(width - text.size(), ' ');
  CutOn(text);
}

template <typename N>
std::string Number(N value) {
  return std::to_string(value);
}

// Centred on the 80-column line: 40 - (length div 2) blanks in front.
std::string Centred(const std::string& text) {
  return Cut(std::string(40 - text.size() / 2, ' ') + text);
}

StatusPageText CallSummary(Door& door, bool paging_allowed) {
  DoorSession& s = door.session;
  const RecordView u = s.User();
  StatusPageText text;
  std::string& line1 = text.line1;
  line1.reserve(2 * kWidth);
  line1 += u.Get(user::Name);
  line1 += " from ";
  line1 += u.Get(user::Location);
  line1 += " at ";
  line1 += Number(s.ExitInfo.Get(exitinfo::ConnectSpeed));
  if (s.ExitInfo.Get(exitinfo::ErrorFreeConnect)) {
    line1 += '/';
    line1 += s.Modem.Get(modem::ErrorCorrectionName);
  }
  line1 += " bps";
  CutOn(line1);
  if (s.ExitInfo.Get(exitinfo::IemsiSession)) {
    CutOn(line1, 50);
    PadOn(line1, 51);
    line1 += "[EMSI]";
  }
  CutOn(line1, 57);
  PadOn(line1, 58);
  line1 += paging_allowed ? "[PAGE ON]" : "[PAGE OFF]";
  PadOn(line1, 69);
  line1 += "[Line:";
  line1 += PadLeft(Number(s.LineNumber), 2);
  line1 += ']';

  std::string& line2 = text.line2;
  line2.reserve(2 * kWidth);
  line2 += "Security: ";
  line2 += PadRight(Number(u.Get(user::Security)), 5);
  line2 += " Time: ";
  line2 += Number(s.ExitInfo.Get(exitinfo::MinutesLeft));
  line2 += " mins ";
  if (s.ExitInfo.Get(exitinfo::SysopNext)) {
    PadOn(line2, 38);
    line2 += "[SN]";
  }
  if (s.RemoteAnsi) {
    PadOn(line2, 43);
    line2 += "[ANSI]";
  }
  if (s.RemoteAvatar) {
    PadOn(line2, 50);
    line2 += "[AVT]";
  }
  PadOn(line2, 69);
  line2 += "[F9]=Help";
  return text;
}

}  // namespace

std::string FoldedCallSummary(Door& door, bool paging_allowed) {
  DoorSession& s = door.session;
  const RecordView u = s.User();
  std::string row = u.Get(user::Name);
  row.reserve(2 * kWidth);
  CutOn(row, 25);
  PadOn(row, 26);
  row += "[Line:";
  row += PadLeft(Number(s.LineNumber), 2);
  row += ']';
  PadOn(row, 36);
  row += "Sec: ";
  row += Number(u.Get(user::Security));
  PadOn(row, 46);
  row += "Time: ";
  row += Number(s.ExitInfo.Get(exitinfo::MinutesLeft));
  row += " mins";
  PadOn(row, kFoldedWantsChatColumn);
  row += paging_allowed ? "[PAGE ON]" : "[PAGE OFF]";
  if (s.ExitInfo.Get(exitinfo::SysopNext)) {
    PadOn(row, 76);
    row += "[SN]";
  }
  CutOn(row);
  return row;
}

namespace {

StatusPageText Phones(Door& door) {
  const RecordView u = door.session.User();
  Language& l = door.language;
  const std::string line1 =
      Cut(PadTo("Voice#: " + u.Get(user::VoicePhone), 22), 29) +
      "Last Call    : " + u.Get(user::LastTime) + " on " +
      l.FormatDate(u.Get(user::LastDate), kDateFormatDdMmmYy) +
      "  First Call : " + l.FormatDate(u.Get(user::FirstDate), kDateFormatDdMmmYy);
  std::string line2 = Cut(PadTo("Data #: " + u.Get(user::DataPhone), 22), 29) +
                      "Times Called : " + Number(u.Get(user::NumberOfCalls));
  const uint8_t age = AgeFromBirthDate(u.Get(user::BirthDate), door.clock().Now());
  line2 = PadTo(line2, 47) + "Age : " + Number(age);
  line2 =
      PadTo(line2, 58) + "Birthdate : " + l.FormatDate(u.Get(user::BirthDate), kDateFormatDdMmmYy);
  return {Cut(line1), Cut(line2)};
}

StatusPageText Transfers(Door& door) {
  const RecordView u = door.session.User();
  std::string line1 =
      "UpLoads: " + Number(u.Get(user::UploadK)) + "k, " + Number(u.Get(user::Uploads)) + " files";
  line1 = PadTo(line1, 32) + "Downloads: " + Number(u.Get(user::DownloadK)) + "k, " +
          Number(u.Get(user::Downloads)) + " files";
  std::string line2 =
      "Flags: (A):" + FlagText(u.Get(user::FlagsA)) + "  (B):" + FlagText(u.Get(user::FlagsB)) +
      "  (C):" + FlagText(u.Get(user::FlagsC)) + "  (D):" + FlagText(u.Get(user::FlagsD));
  // The character set the caller's terminal gets (none on a local call).
  if (const Link* link = door.port.link()) {
    const Link::Charset set = link->CallerCharset();
    line2 = PadTo(line2, 64) + "Charset: " +
            (set == Link::Charset::kUtf8    ? "UTF-8"
             : set == Link::Charset::kCp437 ? "CP437"
                                            : "?");
  }
  return {Cut(line1), Cut(line2)};
}

StatusPageText SystemAndEvent(Door& door) {
  DoorSession& s = door.session;
  std::string line1 = "Last Caller: " + s.ExitInfo.Get(exitinfo::LastCaller) +
                      "    Total System Calls : " + Number(s.ExitInfo.Get(exitinfo::TotalCalls));
  line1 = PadTo(Cut(line1), 67) + "[Time:" + TimeText(door.clock().Now()) + "]";
  std::string line2 = "Next Event: none, errlvl: 0";
  if (s.ExitInfo.Get(exitinfo::EventStatus) == 1) {
    line2 = "Next Event: " + s.ExitInfo.Get(exitinfo::EventStartTime) +
            ", errlvl: " + Number(s.ExitInfo.Get(exitinfo::EventErrorLevel));
  }
  const std::string comment = Trim(s.User().Get(user::Comment));
  if (!comment.empty()) line2 += ", Com: " + comment;
  return {Cut(line1), Cut(line2)};
}

StatusPageText MessagesAndLanguage(Door& door) {
  DoorSession& s = door.session;
  const RecordView u = s.User();
  const std::string language_name = s.Language.Get(language::Name);
  std::string line1 = "Msgs posted    : " + Number(u.Get(user::MsgsPosted));
  line1 = PadTo(line1, 29) + "Highread : " + Number(u.Get(user::HighMsgRead));
  line1 = PadTo(line1, 65 - static_cast<int>(language_name.size())) + language_name;
  line1 = PadTo(line1, 67) + "Group : " + Number(u.Get(user::Group));
  std::string line2 = "Netmail credit : " + Number(u.Get(user::Credit));
  line2 = PadTo(line2, 29) + "Handle   : " + u.Get(user::Handle);
  return {Cut(line1), Cut(line2)};
}

StatusPageText IemsiTerminal(Door& door) {
  DoorSession& s = door.session;
  if (!s.ExitInfo.Get(exitinfo::IemsiSession)) return {"No IEMSI session established.", ""};
  std::string software = s.ExitInfo.Get(exitinfo::IemsiSoftware);
  std::string serial;
  // The last word of the software name is its serial number.
  const size_t blank = software.rfind(' ');
  if (blank != std::string::npos) {
    serial = software.substr(blank + 1);
    software.resize(blank + 1);
  }
  const std::string requests = s.ExitInfo.Get(exitinfo::IemsiRequests);
  const std::string line2 =
      PadTo("Serial number " + serial, 79 - static_cast<int>(requests.size())) + requests;
  return {Cut("Remote is using " + software), Cut(line2)};
}

StatusPageText Help() {
  return {"ALT: [C]hat [E]dit [J]Dos shell [H]angup [L]ockOut [N]extOn [Q]uit to BBS",
          "     [S]ecurity [O]verride Paging  \x18-Inc Time \x19-Dec Time  [F1]-[F7]=Extra Stats"};
}

}  // namespace

std::string StatusAboutLine1(const DoorSession& s) {
  if (s.DoorName.empty()) return s.DoorAbout.empty() ? "A door" : s.DoorAbout;
  return s.DoorAbout.empty() ? s.DoorName : s.DoorName + ": " + s.DoorAbout;
}
std::string StatusAboutLine2() {
  return std::string("A door made with the ") + kLibraryTitle + " door kit for RA";
}

StatusPageText BuildStatusPage(Door& door, int page, bool paging_allowed) {
  StatusPageText text;
  switch (page) {
    case 1:
      text = CallSummary(door, paging_allowed);
      break;
    case 2:
      text = Phones(door);
      break;
    case 3:
      text = Transfers(door);
      break;
    case 4:
      text = SystemAndEvent(door);
      break;
    case 5:
      text = MessagesAndLanguage(door);
      break;
    case 6:
      text = {Centred(StatusAboutLine1(door.session)), Centred(StatusAboutLine2())};
      break;
    case 7:
      text = IemsiTerminal(door);
      break;
    case 8:
      text = {"   ", "   "};
      break;
    case 9:
      text = Help();
      break;
    default:
      break;
  }
  for (std::string* line : {&text.line1, &text.line2}) {
    CutOn(*line);
    PadOn(*line, kWidth);
  }
  return text;
}

}  // namespace yoxi
