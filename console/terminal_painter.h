#pragma once
// What the terminal backend writes: the terminfo strings of a terminal type, and the painter
// that turns a change of video memory and cursor into the bytes that show it.
//
// The painter keeps what the terminal shows (cells, attributes in force, cursor) and writes
// only what differs. Unlike a curses refresh it does not put the terminal's attributes back to
// normal after each update: the next update sets the attributes of what it draws anyway, and
// typing into a field then costs the typed character alone. The attributes are put back when
// the terminal is handed to another program or left for good.

#include <array>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/terminal_style.h"

namespace brmk {

// The capabilities of a terminal type that the painter uses, "" where the type has none.
struct TerminalStrings {
  std::string move_cursor;                       // cup, two parameters: row and column from 0
  std::string clear_all;                         // clear
  std::string attributes_off;                    // sgr0
  std::string ansi_foreground, ansi_background;  // setaf/setab (ANSI colour order)
  std::string pc_foreground, pc_background;      // setf/setb (PC colour order)
  std::string bold, blink, reverse, underline;
  std::string hide_cursor, show_cursor, show_block_cursor;  // civis, cnorm, cvvis
  std::string cursor_shape, reset_shape;                    // Ss (one parameter) and Se
  std::string alternate_screen_on, alternate_screen_off;    // smcup/rmcup
  std::string scroll_region;                                // csr, two parameters
  std::string margins_off, margins_on;                      // rmam/smam
  std::string insert_off;                                   // rmir
  std::string bell_sound;                                   // bel
  int colours = 0;
  bool wraps_at_margin = false;  // am: writing the last column wraps
  bool wrap_waits = false;       // xenl: ...only with the next character
  bool is_hard_copy = false;     // hc
};

// Reads the terminfo entry of `terminal_type` (nullptr: TERM) for the terminal on `fd`. False
// when there is none, with the reason in `refusal`; also false (and the reason) when the type
// cannot address the cursor, so that no screen can be drawn on it (TERM=dumb).
bool LoadTerminalStrings(const char* terminal_type, int fd, TerminalStrings& strings,
                         std::string& refusal);

// Colours when the type has 8 or more and can set them.
TerminalCapabilities CapabilitiesOf(const TerminalStrings& strings);

// The window-size control sequence of xterm-compatible terminals: "resize to height x width" (rows,
// columns).
std::string WindowSizeRequest(int height, int width);

class TerminalPainter {
 public:
  explicit TerminalPainter(const TerminalStrings& strings);

  // Appends to `out` what takes the terminal from its present picture to `video` and `cursor`.
  // `terminal_rows` is the terminal's height (the 80 x 25 area is at the top left).
  void Paint(const VideoMemory& video, const CursorState& cursor, int terminal_rows,
             std::string& out);
  // Appends a cleared terminal with the `notice` lines centred on it and the cursor hidden (the
  // notice of a terminal that is too small); the next Paint draws every cell.
  void PaintNotice(const std::vector<std::string>& notice, int terminal_rows, int terminal_columns,
                   std::string& out);
  // Appends what starts the screen: the alternate screen, a full scroll region, insert mode
  // off. The next Paint clears the terminal and draws every cell.
  void Acquire(int terminal_rows, std::string& out);
  // Appends what gives the terminal back as it was: attributes normal, the terminal's own
  // cursor, at the bottom left, the normal screen. The next Paint after Acquire draws anew.
  void Release(int terminal_rows, std::string& out);
  // The terminal may have been written over: the next Paint clears it and draws every cell.
  void Invalidate() { valid_ = false; }

  // True when the last Paint showed `video` and `cursor` (nothing would be written).
  bool Shows(const VideoMemory& video, const CursorState& cursor) const;

 private:
  struct Position {
    int row = -1, column = -1;  // 0-based; -1 unknown
  };

  void MoveTo(int row, int column, const VideoMemory& video, std::string& out);
  // The attributes the terminal has in force while it shows a cell of `style`.
  CellStyle InForce(CellStyle style) const;
  void SetStyle(const CellStyle& style, std::string& out);
  void ApplyCursor(const CursorState& cursor, std::string& out);

  TerminalStrings strings_;
  TerminalCapabilities capabilities_;
  std::array<std::string, 256> glyphs_;                    // UTF-8 of each CP437 code
  std::array<std::string, 16> foregrounds_, backgrounds_;  // the colour strings, by colour

  bool valid_ = false;  // the terminal shows shown_ and shown_cursor_
  VideoMemory shown_{};
  CursorState shown_cursor_;
  Position at_;  // where the terminal's cursor is
  bool style_known_ = false;
  CellStyle style_;         // the attributes in force; colour -1 the terminal's default
  int shape_ = -1;          // the CursorShape applied, -1 unknown
  bool shape_set_ = false;  // Ss was sent: Se puts the terminal's own shape back
};

}  // namespace brmk
