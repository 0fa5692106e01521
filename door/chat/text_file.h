// Showing a prepared text file to the caller (a bulletin, a notice, an ANSI screen):
// the variant for his terminal (NAME.AVT, NAME.ANS or NAME.ASC), a more prompt every
// screenful when asked for, and stop keys that end the display early. The file goes
// through the door output, so its display codes, AVATAR and ANSI are shown on the local
// screen too: the sysop sees what the caller sees.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yoxi {

class Door;

// What ShowTextFile gives back; any other value is the stop key that ended the display.
namespace shown {
inline constexpr uint8_t kToTheEnd = 0;
inline constexpr uint8_t kNoFile = 1;    // nothing was shown
inline constexpr uint8_t kNoAtMore = 2;  // the caller answered no at a more prompt
}  // namespace shown

// Shows the file name: a name with a directory or an extension in it is opened as it
// is; a bare name is looked for as NAME.AVT (AVATAR callers), NAME.ANS (ANSI callers)
// and NAME.ASC, in the language's text directory, the door's directory, the current
// directory and the BBS's text directory, then as the bare name. Names are matched
// without regard to case. With more_prompt the caller is asked every screenful (a
// screen length of 0 or 1 means no prompt); stop_keys end the display when pressed.
uint8_t ShowTextFile(Door& door, std::string_view name, std::string_view stop_keys,
                     bool more_prompt);

// The stop keys for the output from now on; the caller gets what was sent first.
void SetStopKeys(Door& door, std::string_view keys);
// Whether the output is to stop: with no stop keys, whether any key is waiting; with
// stop keys, whether one of them has been pressed (it is left for TakeStopKey; any
// other key is dropped).
bool StopKeyPressed(Door& door);
// Waits for the stop key, takes it, throws away output not yet sent and ends the stop.
uint8_t TakeStopKey(Door& door);

// The names ShowTextFile tries for name in this session, in order: name alone when it
// has a directory or an extension, otherwise the variants in the four directories.
std::vector<std::string> TextFileNames(const Door& door, std::string_view name);

// The names tried for a bare name, in order (directories already ending in their
// separator, or empty for the current directory).
std::vector<std::string> TextFileCandidates(std::string_view name,
                                            const std::vector<std::string>& directories,
                                            bool avatar, bool ansi);

// The more prompt's count of rows and columns over the bytes of a file, as a terminal
// of 80 columns moves over them.
class ScreenfulCounter {
 public:
  explicit ScreenfulCounter(int screen_length) : screen_length_(screen_length) {}
  // How many of the bytes fit before the screen is full (all of them when it is not).
  size_t Walk(std::string_view bytes);
  bool Full() const { return row_ >= screen_length_; }
  // The caller asked for another screenful.
  void NextScreen() { row_ = 1; }
  int row() const { return row_; }
  int column() const { return column_; }

 private:
  int screen_length_;
  int row_ = 1;
  int column_ = 1;
};

}  // namespace yoxi
