/*
 * Maps an attribute byte and the cursor state to what a terminal can show, keeping no state.
 * StyleOfAttribute splits the byte into colours and two flag bits, then takes either the colour
 * path or the monochrome one.
 */
#include "console/terminal_style.h"

namespace brmk {

CellStyle StyleOfAttribute(std::uint8_t attribute, const TerminalCapabilities& capabilities) {
  const int foreground = attribute & 7;
  const int background = (attribute >> 4) & 7;
  const bool bright = (attribute & 8) != 0;
  const bool blink_bit = (attribute & 0x80) != 0;
  CellStyle style;
  if (capabilities.has_colours) {
    const bool sixteen = capabilities.colour_count >= 16;
    // Attribute 0x1F gives foreground 15 on 4 with sixteen colours, but bold 7 on 4 with eight.
    style.foreground = TerminalColour(foreground) + (bright && sixteen ? 8 : 0);
    style.background = TerminalColour(background) + (blink_bit && sixteen ? 8 : 0);
    style.bold = bright && !sixteen;
    style.blink = blink_bit && !sixteen;
    return style;
  }
  style.reverse = background != 0;
  style.underline = foreground == 1 && background == 0;
  style.bold = bright;
  style.blink = blink_bit;
  // Both 0x00 and 0x77 are hidden, the latter also reversed; 0x08 stays visible because its bright
  // bit is set.
  style.hidden = foreground == background && !bright;
  return style;
}

CursorShape ShapeOfCursor(const CursorState& cursor) {
  if (!cursor.visible || cursor.row < 1 || cursor.row > kScreenRows || cursor.column < 1 ||
      cursor.column > kScreenColumns || cursor.first_scan_line > cursor.last_scan_line) {
    return CursorShape::kHidden;
  }
  return cursor.first_scan_line <= cursor.last_scan_line / 2 ? CursorShape::kBlock
                                                             : CursorShape::kUnderline;
}

}  // namespace brmk
