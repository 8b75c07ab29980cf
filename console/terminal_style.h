#pragma once
// How a cell attribute and the cursor look on a terminal: pure mappings from the PC's
// attribute byte and cursor scan lines to terminal colours, attributes and cursor shapes.

#include <cstdint>

#include "console/console.h"

namespace brmk {

struct TerminalCapabilities {
  bool has_colours = true;
  int colour_count = 8;  // colours 8-15 (bright) exist when 16 or more
};

struct CellStyle {
  int foreground = 7, background = 0;  // terminal colour numbers 0-15
  bool bold = false, blink = false, reverse = false, underline = false;
  bool hidden = false;  // draw a space: the character would not show
  bool operator==(const CellStyle&) const = default;
};

// The PC colour order (blue = 1, red = 4) in the terminal's (red = 1, blue = 4): bits 0 and 2
// swapped.
constexpr int TerminalColour(int pc_colour) {
  return ((pc_colour & 1) << 2) | (pc_colour & 2) | ((pc_colour & 4) >> 2);
}

// With colours: bright foregrounds are colours 8-15 when there are 16 colours, else bold;
// attribute bit 7 is a bright background with 16 colours, else blink. Without colours the
// monochrome adapter's rules: background non-zero is reverse, foreground 1 on 0 is underline,
// bit 3 is bold, bit 7 blink, foreground equal to background (not bright) is hidden.
CellStyle StyleOfAttribute(std::uint8_t attribute, const TerminalCapabilities& capabilities);

enum class CursorShape { kHidden, kUnderline, kBlock };

// Hidden when not visible, outside the screen, or when the first scan line is past the last
// one; a block when the cursor starts in the upper half of its height (first <= last / 2,
// e.g. 0-7 or 0-13); an underline otherwise (6-7, 11-12, 4-7).
CursorShape ShapeOfCursor(const CursorState& cursor);

}  // namespace brmk
