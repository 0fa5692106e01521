/*
 * Turns control-file lines or command-line words into a Switches value and copies it into the
 * report state; the two sources are never merged, so a control file that opens but turns nothing
 * on leaves all three switches off, whatever the words say.
 */
#include "app/switches.h"

#include <optional>
#include <string_view>

#include "app/report_state.h"
#include "door/door.h"
#include "door/term/text.h"

namespace zeb {

Switches SwitchesFromControlLines(const std::vector<std::string>& lines) {
  Switches s;
  for (const std::string& raw : lines) {
    const std::string line = yoxi::UpperText(raw);
    // Only the start of the line counts: "outbound=yes ; x" matches, a leading blank does not, and
    // a later OUTBOUND=NO leaves the switch on.
    if (line.starts_with("OUTBOUND=YES")) s.OutboundHistory = true;
    if (line.starts_with("INBOUND=YES")) s.InboundHistory = true;
    if (line.starts_with("MESSAGE=YES")) s.MessageOffer = true;
  }
  return s;
}

Switches SwitchesFromWords(const std::vector<std::string>& words) {
  Switches s;
  if (!words.empty()) {
    const std::string first = yoxi::UpperText(words[0]);
    if (first == "O") s.OutboundHistory = true;
    if (first == "I") s.InboundHistory = true;
    if (first == "M") s.MessageOffer = true;
    if (first == "ALL") s = {true, true, true};
  }
  // The second word adds to the first, so "I O" gives both histories; M or ALL has no effect here.
  if (words.size() >= 2) {
    const std::string second = yoxi::UpperText(words[1]);
    if (second == "O") s.OutboundHistory = true;
    if (second == "I") s.InboundHistory = true;
  }
  return s;
}

Switches ReadSwitches(yoxi::Door& door, const std::vector<std::string>& words,
                      SwitchSource* source) {
  const std::string name = door.session.SystemPath + "ZEB.CTL";
  // Filled in before the open, so the caller learns the path even when the words decide.
  if (source != nullptr) source->path = door.files().Resolve(name).host_path;
  auto file = door.files().Open(name, yoxi::OpenMode::kRead, yoxi::Share::kDenyNone);
  if (!file) return SwitchesFromWords(words);
  if (source != nullptr) source->control_file = true;
  std::vector<std::string> lines;
  while (std::optional<std::string> line = file->ReadLine(yoxi::kMaxText)) lines.push_back(*line);
  return SwitchesFromControlLines(lines);
}

void ApplySwitches(const Switches& switches, ReportState& state) {
  // Plain assignment: a switch that is off also clears what the state held.
  state.InboundHistory = switches.InboundHistory;
  state.OutboundHistory = switches.OutboundHistory;
  state.MessageOffer = switches.MessageOffer;
}

}  // namespace zeb
