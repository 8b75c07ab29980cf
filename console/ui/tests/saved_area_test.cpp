/*
 * Checks what a SavedScreenArea puts back, and when: at the end of its scope, on an early call, or
 * not at all when an exception unwinds through it. Each test draws a pattern, scribbles over the
 * whole screen while the area is alive, and compares video memory with a copy taken earlier. The
 * pattern has to be on the screen before the area is constructed, since that is the state it is
 * expected to return.
 */
#include "console/ui/saved_area.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "tests/support/headless_driver.h"

namespace brmk {
namespace {

// A screen in which every cell differs, and a cursor that is not the console's start cursor.
void DrawPattern() {
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string text;
    for (int column = 1; column <= kScreenColumns; ++column) {
      // The remainder, 0 to 89, gives characters from '!' to 'z', never a blank, so a cell that
      // Scribble cleared cannot pass for a restored one. Row 1, column 1 gives 8, which is ')'.
      text += static_cast<char>('!' + (row * 7 + column) % 90);
    }
    // Rows 1 to 25 get attributes 5 to 125 in steps of 5, which skips Scribble's 0x4E (78).
    PrintAt(text, row, 1, row * 5 % 256);
  }
  Locate(9, 33, false, 2, 5);
}

// Changes every cell and all five cursor fields from what DrawPattern set, so a field that is not
// put back shows up in the comparison.
void Scribble() {
  ClearBox(1, 1, kScreenRows, kScreenColumns, 0x4E);
  Locate(25, 80, true, 0, 7);
}

void ExpectCursor(const CursorState& expected) {
  EXPECT_EQ(Cursor().row, expected.row);
  EXPECT_EQ(Cursor().column, expected.column);
  EXPECT_EQ(Cursor().visible, expected.visible);
  EXPECT_EQ(Cursor().first_scan_line, expected.first_scan_line);
  EXPECT_EQ(Cursor().last_scan_line, expected.last_scan_line);
}

TEST(SavedScreenArea, PutsTheCellsAndTheCursorBackWhenItGoesOutOfScope) {
  test::HeadlessSession session;
  DrawPattern();
  const VideoMemory before = Video();
  const CursorState cursor = Cursor();
  {
    SavedScreenArea area;
    Scribble();
  }
  EXPECT_EQ(Video(), before);
  ExpectCursor(cursor);
}

TEST(SavedScreenArea, PutsBackOnlyItsRectangle) {
  test::HeadlessSession session;
  DrawPattern();
  const VideoMemory before = Video();
  {
    SavedScreenArea area({11, 12, 15, 68});
    Scribble();
  }
  const VideoMemory& after = Video();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const bool inside = row >= 11 && row <= 15 && column >= 12 && column <= 68;
      // A cell takes two bytes, character then attribute, and a row 160. Row 11, column 12 is at
      // 10 * 160 + 11 * 2 = 1622.
      const std::size_t cell =
          static_cast<std::size_t>(row - 1) * 160 + static_cast<std::size_t>(column - 1) * 2;
      if (inside) {
        EXPECT_EQ(after[cell], before[cell]) << row << "," << column;
        EXPECT_EQ(after[cell + 1], before[cell + 1]) << row << "," << column;
      } else {
        EXPECT_EQ(after[cell], ' ') << row << "," << column;
        EXPECT_EQ(after[cell + 1], 0x4E) << row << "," << column;
      }
    }
  }
}

TEST(SavedScreenArea, PutBackEarlyIsNotPutBackAgain) {
  test::HeadlessSession session;
  DrawPattern();
  const VideoMemory before = Video();
  VideoMemory drawn_after;
  {
    SavedScreenArea area;
    Scribble();
    area.Restore();
    EXPECT_EQ(Video(), before);
    // Marks the screen after the early restore; a second restore at the end of the scope would
    // wipe this text out.
    PrintAt("after", 1, 1, 0x07);
    drawn_after = Video();
  }
  EXPECT_EQ(Video(), drawn_after);
}

TEST(SavedScreenArea, AnExceptionUnwindingThroughItLeavesTheScreenToBeLookedAt) {
  test::HeadlessSession session;
  DrawPattern();
  VideoMemory drawn;
  try {
    // The throw destroys the area before the catch body runs, while `drawn`, declared outside the
    // try, survives for the comparison.
    SavedScreenArea area;
    Scribble();
    drawn = Video();
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(Video(), drawn);
}

TEST(SavedScreenArea, CanLeaveTheCursorAlone) {
  test::HeadlessSession session;
  DrawPattern();
  const VideoMemory before = Video();
  {
    SavedScreenArea area(kWholeScreen, SavedCursor::kLeftAlone);
    Scribble();
  }
  EXPECT_EQ(Video(), before);
  ExpectCursor({25, 80, true, 0, 7});
}

TEST(SavedScreenArea, ForTheCommandLineTheCursorGoesOneRowUpAndShows) {
  test::HeadlessSession session;
  // Row 9 must become 8; row 1 has no row above it and stays 1.
  for (const int row : {9, 1}) {
    DrawPattern();
    Locate(row, 33);
    const VideoMemory before = Video();
    SavedScreenArea area;
    Scribble();
    area.RestoreForCommandLine();
    EXPECT_EQ(Video(), before);
    EXPECT_EQ(Cursor().row, row == 1 ? 1 : row - 1);
    EXPECT_EQ(Cursor().column, 33);
    EXPECT_TRUE(Cursor().visible);
  }
}

}  // namespace
}  // namespace brmk
