// Screen control: colours, cursor moves and clears on both screens at once, with the
// shortest ANSI or AVATAR sequence for the caller's terminal (nothing but ordinary
// characters for a plain one).
#pragma once

#include <cstdint>
#include <string_view>

#include "door/term/door_idle.h"
#include "door/term/local_screen.h"
#include "door/term/pen.h"
#include "door/term/terminal_mode.h"
#include "platform/pc_colours.h"

namespace yoxi {

class SerialPort;

class ScreenControl : public Pen {
 public:
  // writer: the door text device, for what a plain terminal is sent as text.
  ScreenControl(LocalScreen& screen, SerialPort& port, const TerminalMode& mode, TextWriter& writer)
      : screen_(screen), port_(port), mode_(mode), writer_(writer) {}

  // Rows the door may use: the local screen's window, which ends above the status line
  // while it is shown (23) and is the whole screen without it (25).
  int ScreenRows() const { return screen_.WindowBottom(); }

  void UpdateColour();
  void SetForeground(uint8_t colour);  // 16-31: the colour with blink
  void SetBackground(uint8_t colour);
  void LowIntensity();
  void HighIntensity();
  void MoveCursor(int column, int row);  // 1-based
  // Clears both screens. A plain terminal is sent the form feed only when
  // plain_clears (the caller asked for clear-screen codes); the door's own ClearScreen
  // also shows the node messages.
  void ClearScreens(bool plain_clears);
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

  // Whether both screens are driven: the library started and output not suspended
  // (otherwise only the local screen is drawn, and nothing is sent).
  bool Active() const;

 private:
  // Sends what screen control draws on the caller's terminal. A sequence sent while one
  // is open takes its place there, so the open one ends on our side too.
  void Send(std::string_view bytes);
  LocalScreen& screen_;
  SerialPort& port_;
  const TerminalMode& mode_;
  TextWriter& writer_;
  uint64_t rows_shared_at_ = 0;  // the local screen's short-window scrolls at the last clear
};

}  // namespace yoxi
