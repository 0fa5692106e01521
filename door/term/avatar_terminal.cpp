// Received bytes on a screen: runs that start no AVATAR code go to the ANSI step whole,
// and the rest of a code being collected (a pattern's text) goes into it at once.
#include "door/term/avatar_terminal.h"

#include <array>
#include <string>

#include "platform/avatar_codes.h"

namespace yoxi {

namespace {

// The bytes that begin an AVATAR code (a table: one look per byte of a run).
constexpr std::array<bool, 256> kStartsCode = [] {
  std::array<bool, 256> starts{};
  for (int ch = 0; ch < 256; ++ch) starts[ch] = StartsAvatarCode(static_cast<uint8_t>(ch));
  return starts;
}();

}  // namespace

void DrawReceived(AvatarInterpreter& avatar, AnsiInterpreter& ansi, std::string_view bytes,
                  AvatarSource source) {
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    if (avatar.Pending()) {
      const size_t taken =
          avatar.Collect(std::string_view(bytes.data() + i, bytes.size() - i), source);
      if (taken > 0) {
        i += taken;
        continue;
      }
    } else {
      size_t end = i;
      while (end < bytes.size() && !kStartsCode[static_cast<uint8_t>(bytes[end])]) ++end;
      if (end > i) {
        ansi.Draw(std::string_view(bytes.data() + i, end - i));
        i = end;
        continue;
      }
    }
    out.clear();
    switch (avatar.AvatarStep(static_cast<uint8_t>(bytes[i++]), out, source)) {
      case AvatarResult::kText:
      case AvatarResult::kLiteral:
        ansi.Draw(out);
        break;
      case AvatarResult::kPattern:
        // Each repeat goes on from where the one before left the steps.
        for (size_t n = avatar.PatternRepeats(); n > 0; --n)
          DrawReceived(avatar, ansi, out, AvatarSource::kPattern);
        break;
      case AvatarResult::kHeld:
      case AvatarResult::kCarriedOut:
        break;
    }
  }
}

}  // namespace yoxi
