/*
 * Keeps the fallback English texts in a constant table sorted by prompt number and finds them by
 * binary search. Language::AppendLanguageText turns to it when no prompt file is open, the number
 * is out of range or the stored text comes out empty. The views handed out point at string
 * literals, so they stay valid for the whole run.
 */
#include "door/session/prompts.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace yoxi {

namespace {

// The library's own English texts, for the prompts it needs when no .RAL file supplies
// one.
constexpr std::pair<uint16_t, std::string_view> kBuiltInTexts[] = {
    {1, "Y Yes"},
    {2, "N No"},
    {37, "Sorry, but your access to this system has been suspended by the sysop."},
    {40, "minutes"},
    {64, "Sorry, daily time limit exceeded -- call back tomorrow."},
    {65, "WARNING -- Time remaining:"},
    {66, "* User Inactivity Timeout, Disconnecting *"},
    {67, "You are about to be disconnected for inactivity!"},
    {68, "YN= Continue? [Yes/no/=]"},
    {69, "Sysop breaking in for a chat:"},
    {71, "Sysop chat mode ended"},
    {98, "Choose a user (enter the line number): "},
    {99, "Sorry, there isn't anyone on that line"},
    {100, "doesn't wish to be disturbed."},
    {102, "Message to"},
    {104, "Aborted."},
    {105, "Processing..."},
    {106, "Message sent"},
    {117, "ON "},
    {118, "OFF"},
    {168, "Callers On-Line to"},
    {169, "Name                         Line   BaudRate   Status     Location"},
    {170, "Browsing"},
    {171, "File Xfer"},
    {172, "Messages"},
    {173, "Door"},
    {174, "Sysop Chat"},
    {175, "Quest'naire"},
    {251, "Sunday"},
    {252, "Monday"},
    {253, "Tuesday"},
    {254, "Wednesday"},
    {255, "Thursday"},
    {256, "Friday"},
    {257, "Saturday"},
    {258, "Press (Enter) to continue:"},
    {384, "Jan"},
    {385, "Feb"},
    {386, "Mar"},
    {387, "Apr"},
    {388, "May"},
    {389, "Jun"},
    {390, "Jul"},
    {391, "Aug"},
    {392, "Sep"},
    {393, "Oct"},
    {394, "Nov"},
    {395, "Dec"},
    {477, "DD-MM-YY"},
    {478, "MM-DD-YY"},
    {479, "YY-MM-DD"},
    {480, "DD-Mmm-YY"},
    {489, "Nobody"},
};

// The table is in prompt order, so a text is found by halving it.
constexpr bool InPromptOrder() {
  // Equal neighbours fail as well as falling ones, so a second entry for 37 stops the build just
  // as a misplaced one does.
  for (size_t i = 1; i < std::size(kBuiltInTexts); ++i)
    if (kBuiltInTexts[i - 1].first >= kBuiltInTexts[i].first) return false;
  return true;
}
static_assert(InPromptOrder(), "the built-in texts go in prompt order");

}  // namespace

std::string_view BuiltInText(uint16_t n) {
  // Gives the first entry whose number is not below n: 40 finds its own entry, 72 lands on 98, and
  // 490 runs off the end.
  const auto* it = std::lower_bound(std::begin(kBuiltInTexts), std::end(kBuiltInTexts), n,
                                    [](const auto& entry, uint16_t k) { return entry.first < k; });
  // The end test has to come first, since the end iterator must not be dereferenced. The number is
  // then compared because the search may stop at a later prompt: 72 stops at 98 and so gives the
  // empty text.
  return it != std::end(kBuiltInTexts) && it->first == n ? it->second : std::string_view();
}

}  // namespace yoxi
