/*
 * Checks reading characters and attributes back from video memory, and printing that leaves
 * attributes alone, including positions off the screen.
 */
#include "console/ui/screen_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "tests/support/headless_driver.h"

namespace brmk {
namespace {

TEST(ScreenCells, ReadsRowsBackAsVideoMemoryHoldsThem) {
  test::HeadlessSession session;
  PrintAt("\xC9\xCD name", 7, 3, 0x1E);
  PaintBox(7, 5, 7, 6, 0x70);
  EXPECT_EQ(CharacterAt(7, 3), 0xC9);
  EXPECT_EQ(AttributeAt(7, 3), 0x1E);
  EXPECT_EQ(RowText(7, 3, 9), "\xC9\xCD name");
  // Column 2 still has the start attribute 0x07; PaintBox recoloured only columns 5 and 6, so 0x1E
  // returns at column 7.
  EXPECT_EQ(RowAttributes(7, 2, 7),
            (std::vector<std::uint8_t>{0x07, 0x1E, 0x1E, 0x70, 0x70, 0x1E}));
  EXPECT_EQ(RowText(7).size(), 80u);
  EXPECT_EQ(RowText(7, 78, 200), "   ");  // cut to the row
  EXPECT_EQ(RowText(26), "");
  EXPECT_EQ(RowAttributes(0), std::vector<std::uint8_t>{});
  EXPECT_EQ(CharacterAt(1, 81), 0);
  EXPECT_EQ(AttributeAt(0, 1), 0);
}

TEST(ScreenCells, PrintKeepingAttributesWritesOnlyCharactersAndStopsAtTheRowEnd) {
  test::HeadlessSession session;
  PaintBox(18, 41, 18, 45, 0x71);
  PaintBox(18, 46, 18, 80, 0x1F);
  // The ten characters fill columns 41 to 50, across the attribute change between 45 and 46.
  PrintKeepingAttributes(" 12 of 300", 18, 41);
  EXPECT_EQ(RowText(18, 41, 50), " 12 of 300");
  EXPECT_EQ(AttributeAt(18, 45), 0x71);
  EXPECT_EQ(AttributeAt(18, 46), 0x1F);
  // Only columns 77 to 80 are left, so "ef" is dropped and row 19 stays blank.
  PrintKeepingAttributes("abcdef", 18, 77);
  EXPECT_EQ(RowText(18, 77, 80), "abcd");
  EXPECT_EQ(RowText(19, 1, 2), "  ");
}

}  // namespace
}  // namespace brmk
