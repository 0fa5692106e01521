// The report's three switches: from the control file ZEB.CTL in the system directory
// when it opens, otherwise from the command-line words.
//
//   ZEB.CTL line starts with      words (first / second)    switch
//   OUTBOUND=YES (any case)       O / O                     OutboundHistory
//   INBOUND=YES                   I / I                     InboundHistory
//   MESSAGE=YES                   M / -                     MessageOffer
//                                 ALL / -                   all three
#pragma once

#include <string>
#include <vector>

namespace yoxi {
class Door;
}

namespace zeb {

struct ReportState;

struct Switches {
  bool InboundHistory = false;
  bool OutboundHistory = false;
  bool MessageOffer = false;
  bool operator==(const Switches&) const = default;
};

// The switches the lines of a control file turn on.
Switches SwitchesFromControlLines(const std::vector<std::string>& lines);
// The switches the command-line words turn on.
Switches SwitchesFromWords(const std::vector<std::string>& words);

// Where the switches came from, for the installation check.
struct SwitchSource {
  bool control_file = false;  // ZEB.CTL opened (else the words decided)
  std::string path;           // the control file looked for, as resolved on the host
};

// Reads ZEB.CTL in the system directory, or the words when it does not open.
Switches ReadSwitches(yoxi::Door& door, const std::vector<std::string>& words,
                      SwitchSource* source = nullptr);
void ApplySwitches(const Switches& switches, ReportState& state);

}  // namespace zeb
