#include "door/editor/edit_user_screen.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>

#include "door/door.h"
#include "door/editor/edit_user_frames.h"
#include "door/editor/field_editors.h"
#include "door/editor/password_checksum.h"
#include "door/session/time_watch.h"
#include "door/term/text.h"
#include "platform/pc_keys.h"

namespace yoxi {

namespace {

constexpr uint8_t kEnter = 13;
constexpr uint8_t kPasswordMask = '*';
constexpr int kPasswordWidth = 14;
// In the password box: where the answer to its question is taken, and the entry's row.
constexpr int kPasswordAnswerColumn = 39;
constexpr int kPasswordEntryColumn = 13;
constexpr int kPasswordRow = 5;

// How a field of the main page is edited.
enum class Kind : uint8_t {
  kText,         // EditText; size: the stored width, width: the width edited
  kPassword,     // Enter opens the password box
  kWord,         // EditWord
  kNumber,       // EditNumber (32-bit signed)
  kByte,         // EditByte
  kChar,         // EditChar
  kFlagSet,      // EditFlagString
  kDatePart,     // EditDatePart; size: the text's width, width: the part 1-3
  kMinutesLeft,  // EditWord on the call's time remaining (not in the user record)
  kSex,          // Space steps 0, 1, 2
  kDateFormat,   // Space steps 1-4
  kFlagsPage,    // Enter opens the flags page
};

struct MainField {
  Kind kind;
  int column;
  int row;
  size_t offset;  // in the caller's user record
  int size = 0;
  int width = 0;
  int32_t minimum = 0;
  int32_t maximum = 0;
};

constexpr int32_t kCount = 9999999;  // the counters' largest value on the form
// More time left than this would read as time gone below 0 and end the call.
constexpr int32_t kMostMinutes = TimeWatch::kMostMinutesLeft;

// The 54 fields of the main page, in the order Tab goes through them.
constexpr MainField kMainFields[] = {
    {Kind::kText, 13, 2, user::Name.offset, 35, 35},                       // 1
    {Kind::kText, 13, 3, user::Handle.offset, 35, 35},                     // 2
    {Kind::kText, 13, 4, user::Location.offset, 25, 25},                   // 3
    {Kind::kPassword, 13, 5, user::PasswordCrc.offset},                    // 4
    {Kind::kWord, 13, 6, user::Security.offset, 0, 0, 0, 64000},           // 5
    {Kind::kText, 13, 7, user::VoicePhone.offset, 15, 15},                 // 6
    {Kind::kText, 13, 8, user::DataPhone.offset, 15, 15},                  // 7
    {Kind::kFlagSet, 13, 9, user::FlagsA.offset},                          // 8
    {Kind::kFlagSet, 13, 10, user::FlagsB.offset},                         // 9
    {Kind::kFlagSet, 13, 11, user::FlagsC.offset},                         // 10
    {Kind::kFlagSet, 13, 12, user::FlagsD.offset},                         // 11
    {Kind::kNumber, 13, 13, user::Credit.offset, 0, 0, 0, kCount},         // 12
    {Kind::kNumber, 13, 14, user::Pending.offset, 0, 0, 0, kCount},        // 13
    {Kind::kWord, 13, 15, user::Group.offset, 0, 0, 0, 65535},             // 14
    {Kind::kSex, 13, 16, user::Sex.offset},                                // 15
    {Kind::kText, 11, 18, user::ForwardTo.offset, 35, 35},                 // 16
    {Kind::kText, 11, 19, user::Address1.offset, 50, 50},                  // 17
    {Kind::kText, 11, 20, user::Address2.offset, 50, 50},                  // 18
    {Kind::kText, 11, 21, user::Address3.offset, 50, 50},                  // 19
    {Kind::kText, 11, 22, user::Comment.offset, 80, 66},                   // 20
    {Kind::kDatePart, 41, 6, user::LastTime.offset, 5, 1},                 // 21
    {Kind::kDatePart, 41, 6, user::LastTime.offset, 5, 2},                 // 22
    {Kind::kDatePart, 41, 7, user::LastDate.offset, 8, 1},                 // 23
    {Kind::kDatePart, 41, 7, user::LastDate.offset, 8, 2},                 // 24
    {Kind::kDatePart, 41, 7, user::LastDate.offset, 8, 3},                 // 25
    {Kind::kDatePart, 41, 8, user::FirstDate.offset, 8, 1},                // 26
    {Kind::kDatePart, 41, 8, user::FirstDate.offset, 8, 2},                // 27
    {Kind::kDatePart, 41, 8, user::FirstDate.offset, 8, 3},                // 28
    {Kind::kDatePart, 41, 9, user::SubDate.offset, 8, 1},                  // 29
    {Kind::kDatePart, 41, 9, user::SubDate.offset, 8, 2},                  // 30
    {Kind::kDatePart, 41, 9, user::SubDate.offset, 8, 3},                  // 31
    {Kind::kDatePart, 41, 10, user::BirthDate.offset, 8, 1},               // 32
    {Kind::kDatePart, 41, 10, user::BirthDate.offset, 8, 2},               // 33
    {Kind::kDatePart, 41, 10, user::BirthDate.offset, 8, 3},               // 34
    {Kind::kMinutesLeft, 44, 11, 0, 0, 0, 0, kMostMinutes},                // 35
    {Kind::kWord, 44, 12, user::ScreenLength.offset, 0, 0, 10, 66},        // 36
    {Kind::kByte, 44, 13, user::LastPwdChange.offset, 0, 0, 0, 255},       // 37
    {Kind::kByte, 44, 14, user::LastDobCheck.offset, 0, 0, 0, 255},        // 38
    {Kind::kDateFormat, 44, 15, user::DateFormat.offset},                  // 39
    {Kind::kFlagsPage, 72, 2, user::Attribute.offset},                     // 40
    {Kind::kNumber, 72, 3, user::Uploads.offset, 0, 0, 0, kCount},         // 41
    {Kind::kNumber, 72, 4, user::Downloads.offset, 0, 0, 0, kCount},       // 42
    {Kind::kNumber, 72, 5, user::UploadK.offset, 0, 0, 0, kCount},         // 43
    {Kind::kNumber, 72, 6, user::DownloadK.offset, 0, 0, 0, kCount},       // 44
    {Kind::kNumber, 72, 7, user::TodayK.offset, 0, 0, 0, kCount},          // 45
    {Kind::kWord, 72, 8, user::MsgsPosted.offset, 0, 0, 0, 65535},         // 46
    {Kind::kNumber, 72, 9, user::HighMsgRead.offset, 0, 0, 0, kCount},     // 47
    {Kind::kNumber, 72, 10, user::NumberOfCalls.offset, 0, 0, 0, kCount},  // 48
    {Kind::kWord, 72, 11, user::LastMsgArea.offset, 0, 0, 0, 200},         // 49
    {Kind::kWord, 72, 12, user::LastFileArea.offset, 0, 0, 0, 65535},      // 50
    {Kind::kWord, 72, 13, user::LastFileGroup.offset, 0, 0, 0, 65535},     // 51
    {Kind::kWord, 72, 14, user::LastMsgGroup.offset, 0, 0, 0, 65535},      // 52
    {Kind::kChar, 72, 15, user::Protocol.offset},                          // 53
    {Kind::kByte, 72, 16, user::LanguageNumber.offset, 0, 0, 0, 255},      // 54
};
constexpr int kMainFieldCount = static_cast<int>(std::size(kMainFields));
static_assert(kMainFieldCount == 54, "the main page has 54 fields");

// The flags page: each flag's row, and its bit in Attribute or Attribute2, answered Y or
// N in column 74.
struct FlagField {
  int row;
  size_t offset;
  int bit;
};
constexpr int kFlagColumn = 74;
constexpr FlagField kFlagFields[] = {
    {3, user::Attribute.offset, 0},    // 101 Deleted
    {4, user::Attribute.offset, 1},    // 102 Clear screen
    {5, user::Attribute.offset, 2},    // 103 Page pausing
    {6, user::Attribute.offset, 3},    // 104 ANSI graphics
    {7, user::Attribute2.offset, 1},   // 105 AVATAR graphics
    {8, user::Attribute.offset, 4},    // 106 No-kill
    {9, user::Attribute.offset, 5},    // 107 Xfer priority
    {10, user::Attribute.offset, 6},   // 108 Full screen editor
    {11, user::Attribute.offset, 7},   // 109 Quiet mode
    {12, user::Attribute2.offset, 0},  // 110 Hot-keys
    {13, user::Attribute2.offset, 2},  // 111 Full screen viewer
    {14, user::Attribute2.offset, 3},  // 112 Hidden
    {15, user::Attribute2.offset, 4},  // 113 Page priority
    {16, user::Attribute2.offset, 5},  // 114 No new echomail
    {17, user::Attribute2.offset, 6},  // 115 Guest
    {18, user::Attribute2.offset, 7},  // 116 Post bill
};
constexpr int kFirstFlag = 101;
constexpr int kLastFlag = kFirstFlag + static_cast<int>(std::size(kFlagFields)) - 1;
constexpr int kFieldAfterFlags = 41;  // where Esc on the flags page goes

std::string SexText(uint8_t sex) {
  switch (sex) {
    case 1:
      return "Male   ";
    case 2:
      return "Female ";
    default:
      return "Unknown";
  }
}

std::string DateFormatText(uint8_t format) {
  constexpr const char* kTexts[] = {"DD-MM-YY ", "MM-DD-YY ", "YY-MM-DD ", "DD-Mmm-YY"};
  // Another value shows as blanks: the field still shows where the cursor is.
  return format >= 1 && format <= 4 ? kTexts[format - 1] : "         ";
}

uint8_t NextSex(uint8_t sex) { return sex >= 2 ? 0 : static_cast<uint8_t>(sex + 1); }
uint8_t NextDateFormat(uint8_t format) {
  return format >= 4 ? 1 : static_cast<uint8_t>(format + 1);
}

bool MovesOn(uint8_t key) {
  switch (key) {
    case field_key::kEnter:
    case field_key::kTab:
    case field_key::kDown:
    case field_key::kRightAtEnd:
    case field_key::kFieldFull:
    case field_key::kYes:
    case field_key::kNo:
      return true;
    default:
      return false;
  }
}

bool MovesBack(uint8_t key) {
  return key == field_key::kUp || key == field_key::kShiftTab || key == field_key::kLeftAtStart;
}

// The user record's bytes the time watch changes while the form is up (the minutes used
// today): they belong to the call like the time remaining, so they count for no change
// and are not put back.
constexpr size_t kMinutesUsedOffset = user::MinutesUsed.offset;
constexpr size_t kMinutesUsedWidth = 2;

using UserBytes = std::array<uint8_t, kUserRecordSize>;
using ExtendedBytes = std::array<uint8_t, exitinfo::kExtendedUserSize>;

// The form, from Alt-E to the last key. What it changes of the door (the screen, the
// output to the caller, the hotkeys, the status line) is put back on every way out; a
// way out other than the sysop's Esc also puts the record back as it was.
class UserEditorForm {
 public:
  explicit UserEditorForm(Door& door);
  ~UserEditorForm();
  UserEditorForm(const UserEditorForm&) = delete;
  UserEditorForm& operator=(const UserEditorForm&) = delete;

  void Run();

 private:
  RecordView User() { return door_.session.User(); }
  MutableBytes Extended() {
    return door_.session.ExitInfo.span().subspan(exitinfo::kExtendedUserOffset,
                                                 exitinfo::kExtendedUserSize);
  }
  void DrawMainPage();
  void DrawValue(const MainField& f);
  void RunMainField(const MainField& f);
  void RunFlag(const FlagField& f);
  void Toggle(const MainField& f, const std::function<std::string(uint8_t)>& text,
              const std::function<uint8_t(uint8_t)>& next);
  void PasswordBox();
  bool Changed();
  void PutRecordBack();
  void GiveDoorBack();

  Door& door_;
  FieldEditors editors_;
  bool left_ = false;  // the form was left with Esc and the door given back

  // Remembered on entry.
  bool output_suspended_;
  bool hotkeys_suspended_;
  bool tick_codes_;
  std::function<void()> up_key_;
  std::function<void()> down_key_;
  UserBytes user_backup_{};
  ExtendedBytes extended_backup_{};
  VideoMemory screen_;
  int column_;
  int row_;  // on the screen
  uint8_t attr_;
  int page_;
};

UserEditorForm::UserEditorForm(Door& door)
    : door_(door),
      editors_(door),
      output_suspended_(door.session.RemoteOutputSuspended),
      hotkeys_suspended_(door.session.HotkeysSuspended),
      tick_codes_(door.session.TickCodesEnabled),
      screen_(door.screen.video),
      column_(door.screen.WhereX()),
      row_(door.screen.ScreenRow()),
      attr_(door.control.CurrentAttr),
      page_(door.session.ExitInfo.Get(exitinfo::StatusPage)) {
  DoorSession& s = door_.session;
  // The caller neither sees the form nor is read from while it is up; back-ticks are
  // typed and shown as they are.
  s.RemoteOutputSuspended = true;
  s.HotkeysSuspended = true;
  s.TickCodesEnabled = false;
  up_key_ = std::exchange(door_.hotkeys.Actions[scan::kUp], nullptr);
  down_key_ = std::exchange(door_.hotkeys.Actions[scan::kDown], nullptr);

  std::ranges::copy(User().bytes(), user_backup_.begin());
  std::ranges::copy(Extended(), extended_backup_.begin());
  // The form has the whole screen.
  door_.status.Show(StatusLine::kNoStatusLine, StatusLine::Redraw::kIfChanged);
}

UserEditorForm::~UserEditorForm() {
  if (left_) return;
  // The door ends while the form is up: nothing the sysop did not confirm reaches the
  // BBS, and the status line's page is written back as it was.
  PutRecordBack();
  GiveDoorBack();
  door_.session.ExitInfo.Set(exitinfo::StatusPage, static_cast<uint8_t>(page_));
}

void UserEditorForm::PutRecordBack() {
  RecordView user = User();
  const int16_t minutes_used = user.Get(user::MinutesUsed);
  std::ranges::copy(user_backup_, user.bytes().begin());
  user.Set(user::MinutesUsed, minutes_used);
  std::ranges::copy(extended_backup_, Extended().begin());
}

void UserEditorForm::GiveDoorBack() {
  DoorSession& s = door_.session;
  door_.screen.video = screen_;
  door_.screen.GotoXY(column_, row_ - door_.screen.WindowTop() + 1);
  door_.control.CurrentAttr = attr_;
  s.RemoteOutputSuspended = output_suspended_;
  s.HotkeysSuspended = hotkeys_suspended_;
  s.TickCodesEnabled = tick_codes_;
  door_.hotkeys.Actions[scan::kUp] = up_key_;
  door_.hotkeys.Actions[scan::kDown] = down_key_;
}

bool UserEditorForm::Changed() {
  const ConstBytes user = User().bytes();
  for (size_t i = 0; i < kUserRecordSize; ++i) {
    const bool minutes_used = i >= kMinutesUsedOffset && i < kMinutesUsedOffset + kMinutesUsedWidth;
    if (!minutes_used && user[i] != user_backup_[i]) return true;
  }
  return !std::ranges::equal(Extended(), extended_backup_);
}

void UserEditorForm::DrawValue(const MainField& f) {
  RecordView user = User();
  std::string text;
  switch (f.kind) {
    case Kind::kText:
      text = FieldText(user.View(TextField{f.offset, static_cast<size_t>(f.size)}),
                       static_cast<size_t>(f.width));
      break;
    case Kind::kWord:
      text = std::to_string(user.Get(U16Field{f.offset}));
      break;
    case Kind::kNumber:
      text = std::to_string(user.Get(I32Field{f.offset}));
      break;
    case Kind::kByte:
      text = std::to_string(user.Get(U8Field{f.offset}));
      break;
    case Kind::kMinutesLeft:
      text = std::to_string(door_.session.ExitInfo.Get(exitinfo::MinutesLeft));
      break;
    case Kind::kChar: {
      const uint8_t ch = user.Get(U8Field{f.offset});
      if (ch != 0) text = FieldText(std::string(1, static_cast<char>(ch)), 1);
      break;
    }
    case Kind::kFlagSet:
      text = FlagString(user.Get(U8Field{f.offset}));
      break;
    case Kind::kDatePart:
      if (f.width != 1) return;  // the whole text is drawn once, for its first part
      text = FieldText(user.View(TextField{f.offset, static_cast<size_t>(f.size)}),
                       static_cast<size_t>(f.size));
      break;
    case Kind::kSex:
      text = SexText(user.Get(U8Field{f.offset}));
      break;
    case Kind::kDateFormat:
      text = DateFormatText(user.Get(U8Field{f.offset}));
      break;
    case Kind::kPassword:
    case Kind::kFlagsPage:
      return;  // the frame's own words stand there
  }
  if (f.maximum > 0) text = text.substr(0, static_cast<size_t>(NumberWidth(f.maximum)));
  editors_.WriteAt(f.column, f.row, text);
}

void UserEditorForm::DrawMainPage() {
  MainFramePicture().Draw(door_.screen.video);
  editors_.RestingColours();
  for (const MainField& f : kMainFields) DrawValue(f);
}

// Edits the value stored in the field, and stores it back only when the sysop changed
// it (a value the time watch changes meanwhile, or a damaged one, stays as it is).
template <typename Field, typename Edit>
void EditStored(RecordView record, Field field, Edit edit) {
  auto value = record.Get(field);
  const auto old = value;
  edit(value);
  if (value != old) record.Set(field, value);
}
// A text field's old value is kept on the stack (a field holds at most 255 characters).
template <typename Edit>
void EditStored(RecordView record, TextField field, Edit edit) {
  std::string value = record.Get(field);
  std::array<char, 255> old_chars;
  const std::string_view old(old_chars.data(), value.copy(old_chars.data(), old_chars.size()));
  edit(value);
  if (value != old) record.Set(field, value);
}

void UserEditorForm::RunMainField(const MainField& f) {
  FieldEditors& e = editors_;
  RecordView user = User();
  const int c = f.column;
  const int r = f.row;
  switch (f.kind) {
    case Kind::kText:
      EditStored(user, TextField{f.offset, static_cast<size_t>(f.size)},
                 [&](std::string& v) { e.EditText(c, r, v, f.width); });
      break;
    case Kind::kWord:
      EditStored(user, U16Field{f.offset}, [&](uint16_t& v) {
        e.EditWord(c, r, v, static_cast<uint16_t>(f.minimum), static_cast<uint16_t>(f.maximum));
      });
      break;
    case Kind::kNumber:
      EditStored(user, I32Field{f.offset},
                 [&](int32_t& v) { e.EditNumber(c, r, v, f.minimum, f.maximum); });
      break;
    case Kind::kByte:
      EditStored(user, U8Field{f.offset}, [&](uint8_t& v) {
        e.EditByte(c, r, v, static_cast<uint8_t>(f.minimum), static_cast<uint8_t>(f.maximum));
      });
      break;
    case Kind::kChar:
      EditStored(user, U8Field{f.offset}, [&](uint8_t& v) { e.EditChar(c, r, v); });
      break;
    case Kind::kFlagSet:
      EditStored(user, U8Field{f.offset}, [&](uint8_t& v) { e.EditFlagString(c, r, v); });
      break;
    case Kind::kDatePart:
      EditStored(user, TextField{f.offset, static_cast<size_t>(f.size)},
                 [&](std::string& v) { e.EditDatePart(c, r, v, f.width); });
      break;
    case Kind::kMinutesLeft: {
      // A value of the call: it counts from now on, whatever the answer on leaving.
      DoorSession& s = door_.session;
      const uint16_t old = s.ExitInfo.Get(exitinfo::MinutesLeft);
      uint16_t minutes = old;
      e.EditWord(c, r, minutes, static_cast<uint16_t>(f.minimum), static_cast<uint16_t>(f.maximum));
      if (minutes != old) s.ExitInfo.Set(exitinfo::MinutesLeft, minutes);
      break;
    }
    case Kind::kSex:
      Toggle(f, SexText, NextSex);
      break;
    case Kind::kDateFormat:
      Toggle(f, DateFormatText, NextDateFormat);
      break;
    case Kind::kPassword:
      e.WaitFieldKey(c, r, false, false);
      if (e.LastFieldKey == field_key::kEnter) {
        PasswordBox();
        e.LastFieldKey = field_key::kEnter;
      }
      break;
    case Kind::kFlagsPage:
      e.WaitFieldKey(c, r, false, false);
      break;
  }
}

void UserEditorForm::Toggle(const MainField& f, const std::function<std::string(uint8_t)>& text,
                            const std::function<uint8_t(uint8_t)>& next) {
  const U8Field field{f.offset};
  const uint8_t old = User().Get(field);
  uint8_t value = old;
  for (;;) {
    editors_.EditingColours();
    editors_.WriteAt(f.column, f.row, text(value));
    editors_.WaitFieldKey(f.column, f.row, true, false);
    if (editors_.LastFieldKey != field_key::kSpace) break;
    value = next(value);
  }
  editors_.RestingColours();
  editors_.WriteAt(f.column, f.row, text(value));
  door_.control.MoveCursor(f.column, f.row);
  if (value != old) User().Set(field, value);
}

void UserEditorForm::RunFlag(const FlagField& f) {
  EditStored(User(), U8Field{f.offset},
             [&](uint8_t& v) { editors_.EditFlagBit(kFlagColumn, f.row, v, f.bit); });
}

void UserEditorForm::PasswordBox() {
  const VideoMemory under = door_.screen.video;
  PasswordFramePicture().Draw(door_.screen.video);
  door_.control.MoveCursor(kPasswordAnswerColumn, kPasswordRow);
  uint8_t key = 0;
  do {
    key = UpCaseChar(door_.keys.ReadKey());
    if (key == 0) door_.keys.ReadKey();  // an extended key's scan code: no answer
  } while (key != kEnter && key != field_key::kEsc && key != 'N' && key != 'Y');

  if (key == 'Y') {
    editors_.EditingColours();
    editors_.WriteAt(kPasswordEntryColumn, kPasswordRow, "New password : ");
    // Shown masked, and typed anew every time: the password is never on the screen.
    std::string entry;
    LineEditor& line = door_.editor;
    const uint8_t saved_mask = std::exchange(line.EditMaskChar, kPasswordMask);
    CharSet exit;
    exit.set(kEnter);
    exit.set(field_key::kEsc);
    uint8_t result = 0;
    try {
      result = line.EditLine(entry, kPasswordWidth, CharRange(32, 255), exit, kFieldFill);
    } catch (...) {
      line.EditMaskChar = saved_mask;
      throw;
    }
    line.EditMaskChar = saved_mask;
    if (result != field_key::kEsc) User().Set(user::PasswordCrc, PasswordChecksum(entry));
    std::fill(entry.begin(), entry.end(), '\0');
    editors_.RestingColours();
  }
  door_.screen.video = under;
}

void UserEditorForm::Run() {
  DrawMainPage();
  int current = 1;
  VideoMemory main_page;  // under the flags page while it is up
  for (;;) {
    const bool flags_page = current >= kFirstFlag;
    if (flags_page) {
      RunFlag(kFlagFields[current - kFirstFlag]);
    } else {
      const MainField& f = kMainFields[current - 1];
      RunMainField(f);
      if (f.kind == Kind::kFlagsPage && editors_.LastFieldKey == field_key::kEnter) {
        main_page = door_.screen.video;
        FlagsFramePicture().Draw(door_.screen.video);
        const ConstBytes user = User().bytes();
        for (const FlagField& flag : kFlagFields) {
          editors_.ShowFlagBit(kFlagColumn, flag.row, GetU8(user, flag.offset), flag.bit);
        }
        current = kFirstFlag;
        continue;
      }
    }
    const uint8_t key = editors_.LastFieldKey;
    const int first = flags_page ? kFirstFlag : 1;
    const int last = flags_page ? kLastFlag : kMainFieldCount;
    if (key == field_key::kEsc) {
      if (!flags_page) break;
      door_.screen.video = main_page;
      current = kFieldAfterFlags;
    } else if (MovesOn(key)) {
      current = current == last ? first : current + 1;
    } else if (MovesBack(key)) {
      current = current == first ? last : current - 1;
    }
  }

  GiveDoorBack();
  if (Changed() && !AskSaveChanges(door_)) PutRecordBack();
  left_ = true;
  door_.status.Show(page_, StatusLine::Redraw::kIfChanged);
}

}  // namespace

void EditUserScreen(Door& door) {
  UserEditorForm form(door);
  form.Run();
}

bool AskSaveChanges(Door& door) {
  door.status.PageSoundOff();
  VideoMemory& video = door.screen.video;
  // The two rows the question takes, put back afterwards.
  std::array<Cell, 2 * kScreenColumns> under{};
  for (int c = 0; c < kScreenColumns; ++c) {
    under[c] = video.at(c, kScreenRows - 2);
    under[kScreenColumns + c] = video.at(c, kScreenRows - 1);
  }
  ScreenControl& control = door.control;
  const uint8_t attr = control.CurrentAttr;
  control.CurrentAttr = door.status.StatusColour();
  control.FastWrite(0, kScreenRows - 2,
                    PadRight(CentreText("Save changes (Y/n)", kScreenColumns), kScreenColumns));
  control.FastWrite(0, kScreenRows - 1, std::string(kScreenColumns, ' '));
  control.CurrentAttr = attr;

  // The sysop's keys typed right behind the Esc that left the form were taken into the
  // door's queue with it: they are the answer first. Without a keyboard nothing can be
  // answered: the changes are kept, as with Enter.
  const auto next_key = [&door] {
    KeyQueue& queued = door.keys.LocalKeys;
    if (queued.empty()) return door.keys.ReadLocalKey(kEnter);
    return queued.Take();
  };
  uint8_t key = 0;
  do {
    key = UpCaseChar(next_key());
    if (key == 0) next_key();  // an extended key's scan code
  } while (key != kEnter && key != 'Y' && key != 'N');

  for (int c = 0; c < kScreenColumns; ++c) {
    video.at(c, kScreenRows - 2) = under[c];
    video.at(c, kScreenRows - 1) = under[kScreenColumns + c];
  }
  return key != 'N';
}

}  // namespace yoxi
