/*
 * Composes the words of the status pages from the user record, the EXITINFO record and the
 * session; it draws nothing and keeps no state. BuildStatusPage picks the page's builder, which
 * fills two rows from left to right, with Pad and Cut holding the columns in place, and then pads
 * both to full width. StatusLine draws the result and later overwrites the minutes, the chat mark
 * and the clock at fixed columns of its own, so those parts of CallSummary and SystemAndEvent can
 * move only together with its constants. FoldedCallSummary is page 1 squeezed into one row.
 */
#include "door/console/status_pages.h"

#include <algorithm>
#include <string>

#include "door/door.h"
#include "door/term/text.h"
#include "platform/link.h"
#include "platform/version.h"

namespace yoxi {

namespace {

constexpr size_t kWidth = StatusText::kWidth;
constexpr uint8_t kDateFormatDdMmmYy = 4;

// to_string promotes a byte to int, so an age of 34 comes out as "34" and not as the character
// with that code.
template <typename N>
std::string Number(N value) {
  return std::to_string(value);
}

// Centred on the 80-column line: 40 - (length div 2) blanks in front.
std::string Centred(const std::string& text) {
  // Integer division sends the odd column to the right: texts of 10 and 11 characters both get 35
  // blanks.
  return std::string(40 - text.size() / 2, ' ') + text;
}

StatusPageText CallSummary(Door& door, bool paging_allowed) {
  DoorSession& s = door.session;
  const RecordView u = s.User();
  StatusPageText text;
  StatusText& line1 = text.line1;
  line1 += u.View(user::Name);
  line1 += " from ";
  line1 += u.View(user::Location);
  line1 += " at ";
  line1 += Number(s.ExitInfo.Get(exitinfo::ConnectSpeed));
  if (s.ExitInfo.Get(exitinfo::ErrorFreeConnect)) {
    line1 += '/';
    line1 += s.Modem.View(modem::ErrorCorrectionName);
  }
  line1 += " bps";
  if (s.ExitInfo.Get(exitinfo::IemsiSession)) {
    // A long name or location gives way to the mark: the text ends by column 50 and "[EMSI]" fills
    // 51 to 56, just before the cut at 57 below.
    line1.Cut(50);
    line1.Pad(51);
    line1 += "[EMSI]";
  }
  line1.Cut(57);
  line1.Pad(58);
  line1 += paging_allowed ? "[PAGE ON]" : "[PAGE OFF]";
  line1.Pad(69);
  line1 += "[Line:";
  line1 += PadLeft(Number(s.LineNumber), 2);
  line1 += ']';

  StatusText& line2 = text.line2;
  line2 += "Security: ";
  // The fixed width of five keeps the minutes at column 22, where RedrawMinutes overwrites them,
  // whether the level is 5 or 65535.
  line2 += PadRight(Number(u.Get(user::Security)), 5);
  line2 += " Time: ";
  line2 += Number(s.ExitInfo.Get(exitinfo::MinutesLeft));
  line2 += " mins ";
  if (s.ExitInfo.Get(exitinfo::SysopNext)) {
    line2.Pad(38);
    line2 += "[SN]";
  }
  if (s.RemoteAnsi) {
    line2.Pad(43);
    line2 += "[ANSI]";
  }
  if (s.RemoteAvatar) {
    line2.Pad(50);
    line2 += "[AVT]";
  }
  // Columns 56 to 67 stay blank for "[WANTS CHAT]", which StatusLine draws over this row in a
  // colour of its own.
  line2.Pad(69);
  line2 += "[F9]=Help";
  return text;
}

}  // namespace

// Shorter labels and a name cut to 25 characters make room for the facts of both rows. The paging
// mark sits at kFoldedWantsChatColumn because FoldForConsole lays the chat mark over it.
StatusText FoldedCallSummary(Door& door, bool paging_allowed) {
  DoorSession& s = door.session;
  const RecordView u = s.User();
  StatusText row = u.View(user::Name);
  row.Cut(25);
  row.Pad(26);
  row += "[Line:";
  row += PadLeft(Number(s.LineNumber), 2);
  row += ']';
  row.Pad(36);
  row += "Sec: ";
  row += Number(u.Get(user::Security));
  row.Pad(46);
  row += "Time: ";
  row += Number(s.ExitInfo.Get(exitinfo::MinutesLeft));
  row += " mins";
  row.Pad(kFoldedWantsChatColumn);
  row += paging_allowed ? "[PAGE ON]" : "[PAGE OFF]";
  if (s.ExitInfo.Get(exitinfo::SysopNext)) {
    row.Pad(76);
    row += "[SN]";
  }
  return row;
}

namespace {

// A phone number in the first 22 of the 29 columns before the second column of page 2.
StatusText PhoneColumn(std::string_view label, std::string_view phone) {
  StatusText column = label;
  column += phone;
  // The label takes 8 columns, so a phone of up to 14 characters leaves the next text at column
  // 22; a longer one pushes it right, to 29 at the furthest.
  column.Pad(22);
  column.Cut(29);
  return column;
}

StatusPageText Phones(Door& door) {
  const RecordView u = door.session.User();
  Language& l = door.language;
  StatusPageText text{PhoneColumn("Voice#: ", u.View(user::VoicePhone)),
                      PhoneColumn("Data #: ", u.View(user::DataPhone))};
  StatusText& line1 = text.line1;
  line1 += "Last Call    : ";
  line1 += u.View(user::LastTime);
  line1 += " on ";
  line1 += l.FormatDate(u.View(user::LastDate), kDateFormatDdMmmYy);
  line1 += "  First Call : ";
  line1 += l.FormatDate(u.View(user::FirstDate), kDateFormatDdMmmYy);
  StatusText& line2 = text.line2;
  line2 += "Times Called : ";
  line2 += Number(u.Get(user::NumberOfCalls));
  // Worked out from the birth date and today's date at each drawing, so it does not depend on a
  // stored age.
  const uint8_t age = AgeFromBirthDate(u.View(user::BirthDate), door.clock().Now());
  line2.Pad(47);
  line2 += "Age : ";
  line2 += Number(age);
  line2.Pad(58);
  line2 += "Birthdate : ";
  line2 += l.FormatDate(u.View(user::BirthDate), kDateFormatDdMmmYy);
  return text;
}

StatusPageText Transfers(Door& door) {
  const RecordView u = door.session.User();
  StatusPageText text;
  StatusText& line1 = text.line1;
  // "0k, 0 files": the kilobytes and the files of one way.
  const auto transfers = [&line1](auto kilobytes, auto files) {
    line1 += Number(kilobytes);
    line1 += "k, ";
    line1 += Number(files);
    line1 += " files";
  };
  line1 += "UpLoads: ";
  transfers(u.Get(user::UploadK), u.Get(user::Uploads));
  line1.Pad(32);
  line1 += "Downloads: ";
  transfers(u.Get(user::DownloadK), u.Get(user::Downloads));
  StatusText& line2 = text.line2;
  line2 += "Flags: (A):";
  line2 += FlagText(u.Get(user::FlagsA));
  line2 += "  (B):";
  line2 += FlagText(u.Get(user::FlagsB));
  line2 += "  (C):";
  line2 += FlagText(u.Get(user::FlagsC));
  line2 += "  (D):";
  line2 += FlagText(u.Get(user::FlagsD));
  // The character set the caller's terminal gets (none on a local call).
  if (const Link* link = door.port.link()) {
    const Link::Charset set = link->CallerCharset();
    line2.Pad(64);
    line2 += "Charset: ";
    // A character set that is neither of the two is shown as "?".
    line2 += set == Link::Charset::kUtf8 ? "UTF-8" : set == Link::Charset::kCp437 ? "CP437" : "?";
  }
  return text;
}

StatusPageText SystemAndEvent(Door& door) {
  DoorSession& s = door.session;
  StatusPageText text;
  StatusText& line1 = text.line1;
  line1 += "Last Caller: ";
  line1 += s.ExitInfo.View(exitinfo::LastCaller);
  line1 += "    Total System Calls : ";
  line1 += Number(s.ExitInfo.Get(exitinfo::TotalCalls));
  // Column 67 is StatusLine's kClockColumn: RedrawClock writes the same twelve characters,
  // "[Time:HH:MM]", over these.
  line1.Pad(67);
  line1 += "[Time:";
  line1 += TimeText(door.clock().Now());
  line1 += ']';
  StatusText& line2 = text.line2;
  // Any status other than 1 counts as no event, whatever start time and error level the record
  // still holds.
  if (s.ExitInfo.Get(exitinfo::EventStatus) == 1) {
    line2 += "Next Event: ";
    line2 += s.ExitInfo.View(exitinfo::EventStartTime);
    line2 += ", errlvl: ";
    line2 += Number(s.ExitInfo.Get(exitinfo::EventErrorLevel));
  } else {
    line2 += "Next Event: none, errlvl: 0";
  }
  // Trimmed first, so a comment of nothing but blanks adds no empty ", Com: ".
  const std::string_view comment = TrimmedView(s.User().View(user::Comment));
  if (!comment.empty()) {
    line2 += ", Com: ";
    line2 += comment;
  }
  return text;
}

StatusPageText MessagesAndLanguage(Door& door) {
  DoorSession& s = door.session;
  const RecordView u = s.User();
  const std::string_view language_name = s.Language.View(language::Name);
  StatusPageText text;
  StatusText& line1 = text.line1;
  line1 += "Msgs posted    : ";
  line1 += Number(u.Get(user::MsgsPosted));
  line1.Pad(29);
  line1 += "Highread : ";
  line1 += Number(u.Get(user::HighMsgRead));
  // Right-aligned to end before column 65: a name of 7 characters starts at 58. The cast keeps the
  // subtraction signed, so a name longer than 65 gives a negative width and not a huge one.
  line1.Pad(65 - static_cast<int>(language_name.size()));
  line1 += language_name;
  line1.Pad(67);
  line1 += "Group : ";
  line1 += Number(u.Get(user::Group));
  StatusText& line2 = text.line2;
  line2 += "Netmail credit : ";
  line2 += Number(u.Get(user::Credit));
  line2.Pad(29);
  line2 += "Handle   : ";
  line2 += u.View(user::Handle);
  return text;
}

StatusPageText IemsiTerminal(Door& door) {
  DoorSession& s = door.session;
  if (!s.ExitInfo.Get(exitinfo::IemsiSession)) return {"No IEMSI session established.", ""};
  std::string software = s.ExitInfo.Get(exitinfo::IemsiSoftware);
  std::string serial;
  // The last word of the software name is its serial number.
  const size_t blank = software.rfind(' ');
  // "Term 2 1234" splits into "Term 2 " and "1234". A name without a blank stays whole and the
  // serial number is left empty.
  if (blank != std::string::npos) {
    serial = software.substr(blank + 1);
    software.resize(blank + 1);
  }
  const std::string requests = s.ExitInfo.Get(exitinfo::IemsiRequests);
  StatusPageText text{"Remote is using " + software, "Serial number " + serial};
  // Right-aligned to end before column 79: nine characters of requests start at column 70.
  text.line2.Pad(79 - static_cast<int>(requests.size()));
  text.line2 += requests;
  return text;
}

StatusPageText Help() {
  // \x18 and \x19 are the up and down arrows of code page 437. The "-" after them also ends the
  // escape; a hex digit there would be read as part of it.
  return {"ALT: [C]hat [E]dit [J]Dos shell [H]angup [L]ockOut [N]extOn [Q]uit to BBS",
          "     [S]ecurity [O]verride Paging  \x18-Inc Time \x19-Dec Time  [F1]-[F7]=Extra Stats"};
}

}  // namespace

// Name and description give "Name: About"; with one missing the other stands alone, and with both
// missing the text is "A door".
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
      // A blank page is still a status line: Show paints it in the status colour and keeps the
      // door to 23 rows, unlike page 10.
      text = {"   ", "   "};
      break;
    case 9:
      text = Help();
      break;
    default:
      break;
  }
  // Full-width rows make each page cover what the page before it left on the screen; an unknown
  // number gives two blank rows.
  text.line1.Pad(kWidth);
  text.line2.Pad(kWidth);
  return text;
}

}  // namespace yoxi
