#include "door/editor/edit_user_frames.h"

namespace yoxi {

namespace {

// The colours of the frames' cells.
constexpr FrameColour kFrameColours[] = {
    {'.', 7},   // light grey on black
    {'w', 23},  // light grey on blue
    {'b', 30},  // yellow on blue
    {'y', 14},  // yellow on black
};

// The whole screen. Every label ends with its colon two columns left of its field; the
// line-edited fields show their width in fill characters, the flag sets eight "-", until
// the values are drawn over them.
// clang-format off
constexpr FrameRow kMainPicture[] = {
    {"╒═════════════════════════════════════════════════════════════════════Edit user╕"},
    {"│    Name : ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░                Flags           │"},
    {"│  Handle : ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░              Uploads : ░░░░░░░ │"},
    {"│Location : ░░░░░░░░░░░░░░░░░░░░░░░░░                        Dnloads : ░░░░░░░ │"},
    {"│Password : Not visible                                      UploadK : ░░░░░░░ │"},
    {"│Security : ░░░░░           Last time : ░░░░░                DnloadK : ░░░░░░░ │"},
    {"│   Home# : ░░░░░░░░░░░░░░░ Last date : ░░░░░░░░              TodayK : ░░░░░░░ │"},
    {"│   Data# : ░░░░░░░░░░░░░░░  1st date : ░░░░░░░░     Messages posted : ░░░░░   │"},
    {"│ A flags : --------         Sub date : ░░░░░░░░       High msg read : ░░░░░░░ │"},
    {"│ B flags : --------        Birthdate : ░░░░░░░░     Number of calls : ░░░░░░░ │"},
    {"│ C flags : --------      Time remaining : ░░░░░░      Last msg area : ░░░     │"},
    {"│ D flags : --------       Screen length : ░░░░░      Last file area : ░░░░░   │"},
    {"│  Credit : ░░░░░░░      Last pwd change : ░░░       Last file group : ░░░░░   │"},
    {"│ Pending : ░░░░░░░       Last DOB check : ░░░        Last msg group : ░░░░░   │"},
    {"│   Group : ░░░░░            Date format :                  Protocol : ░       │"},
    {"│     Sex :                                                 Language : ░░░     │"},
    {"│                                                                              │"},
    {"│ Fwd   : ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░                                  │"},
    {"│ Addr1 : ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░                   │"},
    {"│ Addr2 : ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░                   │"},
    {"│ Addr3 : ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░                   │"},
    {"│ Comnt : ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░   │"},
    {"│                                                                              │"},
    {"│       (TAB) Next field      (SHIFT-TAB) Previous field      (ESC) Exit       │",
     ".wwwwwwwbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb."},
    {"╘══════════════════════════════════════════════════════════════════════════════╛"},
};
// clang-format on

// Columns 51-76, rows 2-19: each flag's label ends with its colon in column 72, its Y or
// N stands in column 74.
// clang-format off
constexpr FrameRow kFlagsPicture[] = {
    {"╒════════════ Edit flags ╕"},
    {"│            Deleted :   │"},
    {"│       Clear screen :   │"},
    {"│       Page pausing :   │"},
    {"│      ANSI graphics :   │"},
    {"│    AVATAR graphics :   │"},
    {"│            No-kill :   │"},
    {"│      Xfer priority :   │"},
    {"│ Full screen editor :   │"},
    {"│         Quiet mode :   │"},
    {"│           Hot-keys :   │"},
    {"│ Full screen viewer :   │"},
    {"│             Hidden :   │"},
    {"│      Page priority :   │"},
    {"│    No new echomail :   │"},
    {"│              Guest :   │"},
    {"│          Post bill :   │"},
    {"╘════════════════════════╛"},
};
// clang-format on

// Columns 11-43, rows 3-7: the question of row 5, its answer taken at column 39.
// clang-format off
constexpr FrameRow kPasswordPicture[] = {
    {"╒═════════════════════ Password ╕"},
    {"│                               │"},
    {"│ Enter new password? (y,N) ░   │",
     "..bbbbbbbbbbbbbbbbbbbbbbbbbbbyyy."},
    {"│                               │"},
    {"╘═══════════════════════════════╛"},
};
// clang-format on

}  // namespace

const std::vector<uint8_t>& MainFrame() {
  static const std::vector<uint8_t> frame = EncodeFrame(kMainPicture, kFrameColours);
  return frame;
}

const std::vector<uint8_t>& FlagsFrame() {
  static const std::vector<uint8_t> frame = EncodeFrame(kFlagsPicture, kFrameColours);
  return frame;
}

const std::vector<uint8_t>& PasswordFrame() {
  static const std::vector<uint8_t> frame = EncodeFrame(kPasswordPicture, kFrameColours);
  return frame;
}

const FramePicture& MainFramePicture() {
  static const FramePicture picture(MainFrame(), kMainFrameColumn, kMainFrameRow);
  return picture;
}

const FramePicture& FlagsFramePicture() {
  static const FramePicture picture(FlagsFrame(), kFlagsFrameColumn, kFlagsFrameRow);
  return picture;
}

const FramePicture& PasswordFramePicture() {
  static const FramePicture picture(PasswordFrame(), kPasswordFrameColumn, kPasswordFrameRow);
  return picture;
}

}  // namespace yoxi
