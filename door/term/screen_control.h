// Screen control: colours, cursor moves and clears on both screens at once, with the
// shortest ANSI or AVATAR sequence for the caller's terminal (nothing but ordinary
// characters for a plain one).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/pc_colours.h"

namespace yoxi {

class Door;

class ScreenControl {
 public:
  explicit ScreenControl(Door& door) : door_(door) {}

  uint8_t CurrentAttr = 7;  // the attribute wanted now (the local screen writes with it)
  uint8_t RemoteAttr = 7;   // the attribute the caller's terminal has

  // Rows the door may use: 25 with the status line off, otherwise 23.
  int ScreenRows() const;

  void UpdateColour();
  void SetForeground(uint8_t colour);  // 16-31: the colour with blink
  void SetBackground(uint8_t colour);
  void LowIntensity();
  void HighIntensity();
  void MoveCursor(int column, int row);  // 1-based
  void ClearScreen();
  void ClearToEol();
  void RepeatChar(uint8_t ch, int count);
  // Straight into the video memory (0-based), nothing sent; a row beyond 24 is a
  // run-time failure (255).
  void FastWrite(int column, int row, std::string_view text);
  int WhereX() const;
  int WhereY() const;

  // Whether the caller's cursor stands on the local cursor's row. It does from every clear
  // of both screens until the local window, shorter than the caller's screen, scrolls at its
  // bottom (his cursor moves on down instead, a row or two as far as his screen goes), and
  // then the door moves his cursor only relative to where it is.
  bool CallerRowsShared() const;
  // From now on the caller's rows are the local ones again: both screens were cleared, or
  // the caller's screen scrolled the window's rows with the local window.
  void ShareRows();

 private:
  // Whether LibraryStarted is set and output is not suspended.
  bool Active() const;
  void Send(std::string_view bytes);
  // The shortest exact move of the caller's cursor from (cx, cy) to (x, y) by relative
  // moves only, for when his rows are not the local ones.
  std::string RelativeAnsiMove(int cx, int cy, int x, int y) const;
  std::string RelativeAvatarMove(int cx, int cy, int x, int y) const;
  Door& door_;
  uint64_t rows_shared_at_ = 0;  // the local screen's short-window scrolls at the last clear
};

}  // namespace yoxi
