// The line chat: the sysop and the caller type into one running text, each in a colour
// of his own, with word wrap at 79 columns and the sysop's Ctrl-A capturing the chat to
// a file.
#pragma once

#include <string_view>

#include "door/chat/sysop_chat.h"

namespace yoxi {

class Door;

// Runs until the sysop's Esc (kOver) or, when the caller can use the other kind of
// chat, his Ctrl-S (kSwitchMode). Colours are tick codes.
ChatEnd LineChat(Door& door, std::string_view sysop_colour, std::string_view caller_colour);

}  // namespace yoxi
