// The sysop's status line on the last two rows of the local screen, its ten pages, and
// the paging status (PAGESTAT.RA).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "door/session/exit_info.h"

namespace yoxi {

class Door;

class StatusLine {
 public:
  explicit StatusLine(Door& door) : door_(door) {}

  // The page that is no status line at all (the door then has all 25 rows).
  static constexpr int kNoStatusLine = exitinfo::kNoStatusLine;

  // Whether a page already shown is drawn again.
  enum class Redraw { kIfChanged, kAlways };
  // Selects page 1-10 (another number does nothing).
  void Show(int page, Redraw redraw);
  // Draws the page shown again; a page 0 left by the BBS is no page, and the line is
  // then taken away (page 10).
  void ShowAgain();
  // A page chosen by its F-key: on a console that folds the status line into one row,
  // the key of the page shown switches between the page's two rows.
  void FunctionKeyPage(int page);
  void RefreshStatusLine();
  // A sysop's prompt drawn over the line's first row: a console that folds the status line
  // shows that row in its place until a page is shown again.
  void FoldPromptRow();
  // The ticks from now until RefreshStatusLine has something to draw that no event
  // brings: the clock of page 4, which shows minutes (0: due now; none on other pages).
  std::optional<uint32_t> TicksUntilChange(uint32_t now) const;
  bool PagingAllowed();
  void SetPagingMode(int mode);
  // The page sound rings the sysop's bell (there is no tone of a given frequency).
  void PageSound(int frequency);
  void PageSoundOff();

  uint8_t StatusColour() const;
  uint8_t WantsChatColour() const;

 private:
  // Draws text at a 0-based column of a screen row 24 or 25 in the colour.
  void Draw(int column, int row, std::string_view text, uint8_t colour);
  int ReadPagingMode();
  // What RefreshStatusLine draws when page 1's minutes or chat wish or page 4's clock
  // have changed.
  [[gnu::noinline]] void RedrawMinutes(int minutes, int wants_chat);
  [[gnu::noinline]] void RedrawClock(uint32_t now);
  // Hands the sysop's console the page folded into one row (none for page 10): page 1 in
  // a short form of its own, the others as one of their two rows.
  void FoldForConsole(int page);

  Door& door_;
  int drawn_minutes_ = -1;
  int drawn_wants_chat_ = -1;
  uint32_t clock_tick_ = 0;
  bool paging_shown_ = false;       // what page 1 shows as its paging mark
  bool folded_second_row_ = false;  // the folded row shows the page's second row
};

// Whether the paging hours allow a page now: the times are HH:MM texts compared as
// texts; a period from start to end that runs past midnight (or start = end) allows
// the time after start or before end.
bool WithinPagingHours(const std::string& start, const std::string& end, const std::string& now);

}  // namespace yoxi
