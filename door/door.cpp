#include "door/door.h"

namespace yoxi {

Door::Door(const Platform& p)
    : platform(p),
      port(*this),
      control(*this),
      display(*this),
      output(*this),
      keys(*this),
      watch(*this),
      status(*this),
      hotkeys(*this),
      language(*this),
      log(*this),
      editor(*this),
      messages(*this),
      chat(*this) {
  hotkeys.Actions[scan::kAltC] = [this] { chat.StartChat(); };
}

void Door::PresentConsole() {
  if (platform.console == nullptr) return;
  for (int bells = screen.TakeBells(); bells > 0; --bells) platform.console->Bell();
  platform.console->Present(screen.video, screen.WhereX() - 1,
                            screen.WhereY() - 1 + screen.WindowTop() - 1);
}

}  // namespace yoxi
