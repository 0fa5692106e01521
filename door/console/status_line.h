// The sysop's status line on the last two rows of the local screen, its ten pages, and
// the paging status (PAGESTAT.RA).
#pragma once

#include <cstdint>
#include <string>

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
  void RefreshStatusLine();
  bool PagingAllowed();
  void SetPagingMode(int mode);
  // The page sound rings the sysop's bell (there is no tone of a given frequency).
  void PageSound(int frequency);
  void PageSoundOff();

  uint8_t StatusColour() const;
  uint8_t WantsChatColour() const;

 private:
  // Draws text at a 0-based column of a screen row 24 or 25 in the colour.
  void Draw(int column, int row, const std::string& text, uint8_t colour);
  int ReadPagingMode();

  Door& door_;
  int drawn_minutes_ = -1;
  int drawn_wants_chat_ = -1;
  uint32_t clock_tick_ = 0;
};

// Whether the paging hours allow a page now: the times are HH:MM texts compared as
// texts; a period from start to end that runs past midnight (or start = end) allows
// the time after start or before end.
bool WithinPagingHours(const std::string& start, const std::string& end, const std::string& now);

}  // namespace yoxi
