// The sysop's status line on the last two rows of the local screen, its ten pages, and
// the paging status (PAGESTAT.RA).
#pragma once

#include <cstdint>
#include <string>

namespace yoxi {

class Door;

class StatusLine {
 public:
  explicit StatusLine(Door& door) : door_(door) {}

  // 1-10 select a page, 11-20 the page p - 10 redrawn even when it is shown.
  void ShowStatusPage(int p);
  void RefreshStatusLine();
  bool PagingAllowed();
  void SetPagingMode(int mode);
  void PageSound(int frequency);
  void PageSoundOff();

 private:
  Door& door_;
  int drawn_minutes_ = -1;
  int drawn_wants_chat_ = -1;
  uint32_t clock_tick_ = 0;
};

}  // namespace yoxi
