// Placeholder until node messages arrive.
#include "door/chat/node_messages.h"

namespace yoxi {

void NodeMessages::SendNodeMessage(uint8_t) {}
void NodeMessages::ShowNodeMessages() {}

}  // namespace yoxi
