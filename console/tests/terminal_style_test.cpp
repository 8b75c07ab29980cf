/*
 * Checks how PC text attributes and the PC cursor are turned into what a terminal can show. Colour
 * numbers are tested alone first, then whole attribute bytes under three kinds of terminal, then
 * the cursor's position and scan lines. Each test runs a table through one loop, so a new case is
 * one more row.
 */
#include "console/terminal_style.h"

#include <gtest/gtest.h>

namespace brmk {
namespace {

TEST(TerminalStyle, SwapsRedAndBlue) {
  // Bits 0 and 2 trade places, because the PC keeps blue in bit 0 and red in bit 2 and the
  // terminal has them reversed: 1 becomes 4 and 3 becomes 6, while 2 and 5 stay.
  const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int colour = 0; colour < 8; ++colour) {
    EXPECT_EQ(TerminalColour(colour), expected[colour]) << colour;
  }
}

struct StyleCase {
  std::uint8_t attribute;
  TerminalCapabilities capabilities;
  CellStyle style;
};

TEST(TerminalStyle, MapsAttributes) {
  const TerminalCapabilities sixteen{true, 256};
  const TerminalCapabilities eight{true, 8};
  const TerminalCapabilities mono{false, 0};
  auto colours = [](int foreground, int background, bool bold = false, bool blink = false) {
    CellStyle style;
    style.foreground = foreground;
    style.background = background;
    style.bold = bold;
    style.blink = blink;
    return style;
  };
  // Leaves the colours at the defaults of CellStyle, which the monochrome rows then expect.
  auto plain = [](bool bold, bool blink, bool reverse, bool underline, bool hidden) {
    CellStyle style;
    style.bold = bold;
    style.blink = blink;
    style.reverse = reverse;
    style.underline = underline;
    style.hidden = hidden;
    return style;
  };
  // With bright colours available, 0x4E splits into background 4, which becomes 1, and foreground
  // 14, which is 6 plus the bright bit and becomes 3 + 8 = 11.
  const StyleCase cases[] = {
      {0x07, sixteen, colours(7, 0)},
      {0x1F, sixteen, colours(15, 4)},           // white on blue
      {0x4E, sixteen, colours(11, 1)},           // yellow on red
      {0x71, sixteen, colours(4, 7)},            // blue on grey
      {0x9E, sixteen, colours(11, 12)},          // bit 7: bright blue background
      {0x1F, eight, colours(7, 4, true)},        // bright as bold
      {0x9E, eight, colours(3, 4, true, true)},  // bit 7 as blink
      {0x07, mono, plain(false, false, false, false, false)},
      {0x70, mono, plain(false, false, true, false, false)},
      {0x0F, mono, plain(true, false, false, false, false)},
      {0x01, mono, plain(false, false, false, true, false)},
      {0x00, mono, plain(false, false, false, false, true)},
      {0x87, mono, plain(false, true, false, false, false)},
      {0x08, mono, plain(true, false, false, false, false)},
  };
  for (const StyleCase& row : cases) {
    EXPECT_EQ(StyleOfAttribute(row.attribute, row.capabilities), row.style)
        << std::hex << static_cast<int>(row.attribute) << " colours "
        << row.capabilities.colour_count;
  }
}

TEST(TerminalStyle, ShapesTheCursor) {
  struct Case {
    CursorState cursor;
    CursorShape shape;
  };
  const Case cases[] = {
      {{1, 1, true, 6, 7}, CursorShape::kUnderline},   {{25, 80, true, 0, 7}, CursorShape::kBlock},
      {{1, 1, true, 11, 12}, CursorShape::kUnderline}, {{1, 1, true, 0, 13}, CursorShape::kBlock},
      {{1, 1, true, 4, 7}, CursorShape::kUnderline},   {{1, 1, true, 3, 7}, CursorShape::kBlock},
      {{1, 1, false, 6, 7}, CursorShape::kHidden},     {{1, 1, true, 8, 7}, CursorShape::kHidden},
      {{26, 1, true, 6, 7}, CursorShape::kHidden},     {{1, 81, true, 6, 7}, CursorShape::kHidden},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(ShapeOfCursor(row.cursor), row.shape)
        << row.cursor.row << "," << row.cursor.column << " " << row.cursor.visible << " "
        << row.cursor.first_scan_line << "-" << row.cursor.last_scan_line;
  }
}

}  // namespace
}  // namespace brmk
