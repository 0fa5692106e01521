// The EMSI chat, for callers whose IEMSI terminal program announced chat support ("CHT"):
// the door asks the program to open its own chat window with the EMSI chat sequences,
// then passes the typed characters across, while the sysop's screen shows a split view.
//
// The sequences follow the EMSI standard (FSC-0056): "**EMSI_", a three-letter type, the
// CRC-16 (polynomial 1021h, initial value 0) of "EMSI_" and the type in four upper-case hex
// digits, and a carriage return.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "door/chat/sysop_chat.h"

namespace yoxi {

class Door;

// The CRC-16 of the EMSI standard over the bytes.
uint16_t EmsiCrc(std::string_view bytes);
// The 15 bytes of an EMSI sequence of the type ("CHT", "TCH", "ACK", "NAK").
std::string EmsiSequence(std::string_view type);

// Sends the start-chat (start set) or terminate-chat sequence and waits for the caller's
// acknowledgement: up to three sends, each waiting up to 10 seconds, a not-acknowledged
// answer sending again at once. The wait sleeps in the idle wait and keeps watching the
// carrier and the time. True when the acknowledgement came.
bool EmsiHandshake(Door& door, bool start);

// Runs until the sysop's Esc (kOver) or Ctrl-S (kSwitchMode, the line chat); kNotStarted
// when the caller's program did not acknowledge the start.
ChatEnd EmsiChat(Door& door);

}  // namespace yoxi
