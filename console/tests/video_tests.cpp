// Video memory operations: the image decoder, attribute arithmetic, boxes and rectangles.
#include <gtest/gtest.h>

#include <vector>

#include "console/console.h"

namespace brmk {
namespace {

// Fills the screen with "." in attribute 42 so that untouched cells can be told.
void FillScreen() {
  // The reset also puts the cursor back to its defaults, so no test inherits the position left by
  // another.
  ResetConsole();
  VideoMemory& video = MutableVideo();
  for (int offset = 0; offset < kVideoBytes; offset += 2) {
    video[offset] = '.';
    video[offset + 1] = 0x42;
  }
}

// Rows and columns count from 1 and a row takes 160 bytes, so row 2, column 1 is byte 160. The
// arithmetic is repeated here on purpose of independence from the offsets the drawing code
// computes, and there is no range check.
int CharAt(int row, int column) {
  return Video()[(row - 1) * 160 + (column - 1) * 2];
}
// The attribute is the byte right after the character.
int AttrAt(int row, int column) {
  return Video()[(row - 1) * 160 + (column - 1) * 2 + 1];
}

struct Cell {
  int row, column, character, attribute;
};

// `destination` is a byte offset into video memory, not a cell number. `expected` lists only the
// cells worth checking; the '.' entries show where the decoder must have stopped.
struct DecoderCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  int destination;
  std::vector<Cell> expected;
  int length = -1;  // -1: all of `bytes`
};

// Runs each byte sequence on a freshly filled screen. For example {27, 14, 'A', 20, 'B'} starts at
// attribute 0x00, 27 sets the blink bit (0x80), 14 sets the foreground (0x8E) and 20 sets
// background 4 (0xCE), so A is written in 0x8E and B in 0xCE.
TEST(ShowImage, EveryByteCode) {
  // Run counts are stored one too low: {26, 81, '#'} writes 82 cells, which from the start of row
  // 2 fill that row and two cells of row 3.
  const std::vector<DecoderCase> cases = {
      {"characters in attribute 00, then untouched",
       {'A', 200},
       0,
       {{1, 1, 'A', 0x00}, {1, 2, 200, 0x00}, {1, 3, '.', 0x42}}},
      {"foreground", {14, 'A'}, 0, {{1, 1, 'A', 0x0E}}},
      {"background 16 after foreground 14 keeps the foreground",
       {14, 16, 'A'},
       0,
       {{1, 1, 'A', 0x0E}}},
      {"background then foreground",
       {17, 14, 'A', 23, 'B'},
       0,
       {{1, 1, 'A', 0x1E}, {1, 2, 'B', 0x7E}}},
      {"colour codes keep the blink bit",
       {27, 14, 'A', 20, 'B'},
       0,
       {{1, 1, 'A', 0x8E}, {1, 2, 'B', 0xCE}}},
      {"27 toggles blink", {27, 'A', 27, 'B'}, 0, {{1, 1, 'A', 0x80}, {1, 2, 'B', 0x00}}},
      {"new line returns to the line start",
       {'A', 'B', 24, 'C', 24, 24, 'D'},
       RowOffset(3) + 10,
       {{3, 6, 'A', 0},
        {3, 7, 'B', 0},
        {4, 6, 'C', 0},
        {6, 6, 'D', 0},
        {4, 5, '.', 0x42},
        {4, 7, '.', 0x42}}},
      {"25 0 writes one space",
       {7, 25, 0, 'x'},
       0,
       {{1, 1, ' ', 0x07}, {1, 2, 'x', 0x07}, {1, 3, '.', 0x42}}},
      {"25 n writes n + 1 spaces", {25, 4, 'x'}, 0, {{1, 5, ' ', 0}, {1, 6, 'x', 0}}},
      {"26 0 c writes c once", {26, 0, 'z', 'x'}, 0, {{1, 1, 'z', 0}, {1, 2, 'x', 0}}},
      {"26 n c writes any code n + 1 times",
       {26, 2, 1, 26, 0, 25},
       0,
       {{1, 1, 1, 0}, {1, 3, 1, 0}, {1, 4, 25, 0}, {1, 5, '.', 0x42}}},
      {"28 to 31 are ignored", {28, 29, 30, 31, 'A'}, 0, {{1, 1, 'A', 0}, {1, 2, '.', 0x42}}},
      {"a row runs on into the next without a new line",
       {26, 81, '#'},
       RowOffset(2),
       {{2, 80, '#', 0}, {3, 1, '#', 0}, {3, 2, '#', 0}, {3, 3, '.', 0x42}}},
      {"decoding stops after the stored length",
       {'A', 'B', 'C'},
       0,
       {{1, 1, 'A', 0}, {1, 2, 'B', 0}, {1, 3, '.', 0x42}},
       2},
      {"a run whose count lies past the length writes nothing",
       {'A', 25, 9},
       0,
       {{1, 1, 'A', 0}, {1, 2, '.', 0x42}},
       2},
      {"writes past the end of video memory are dropped",
       {26, 200, '#'},
       RowOffset(25),
       {{25, 1, '#', 0}, {25, 80, '#', 0}, {24, 80, '.', 0x42}}},
  };
  for (const DecoderCase& c : cases) {
    SCOPED_TRACE(c.name);
    FillScreen();
    // Where a case gives its own length, `bytes` holds more than that, so a decoder reading too
    // far would show up as a wrong cell.
    const ScreenImage image{static_cast<std::uint16_t>(c.length < 0 ? c.bytes.size() : c.length),
                            80, 1, c.bytes.data()};
    ShowImage(image, c.destination);
    for (const Cell& cell : c.expected) {
      EXPECT_EQ(CharAt(cell.row, cell.column), cell.character)
          << "row " << cell.row << " column " << cell.column;
      EXPECT_EQ(AttrAt(cell.row, cell.column), cell.attribute)
          << "row " << cell.row << " column " << cell.column;
    }
  }
}

TEST(ShowImage, EmptyImageChangesNothing) {
  FillScreen();
  // A copy, because Video() returns a reference to the live memory and would otherwise be compared
  // with itself.
  const VideoMemory before = Video();
  ShowImage(ScreenImage{0, 0, 0, nullptr}, 0);
  EXPECT_EQ(Video(), before);
}

TEST(Attributes, ColourPairArithmetic) {
  struct Case {
    int foreground, background, attribute;
  };
  // Foreground 30 is 14 with the blink flag, so 30 on 1 gives 0x80 + 0x10 + 0x0E = 0x9E.
  // Background 9 loses its fourth bit and becomes 1.
  const std::vector<Case> cases = {
      {15, 1, 0x1F}, {1, 7, 0x71},  {14, 4, 0x4E},
      {7, 0, 0x07},  {30, 1, 0x9E},                // foreground 16-31 sets blink
      {31, 7, 0xFF}, {16, 0, 0x80}, {7, 9, 0x17},  // the background keeps 3 bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColourAttribute(c.foreground, c.background), c.attribute)
        << c.foreground << " on " << c.background;
  }
}

TEST(PrintAt, WritesTextInOneAttributeWithoutMovingTheCursor) {
  FillScreen();
  // A place away from the text below, so a PrintAt that moved the cursor would be noticed.
  // PrintAtCursor writes here later.
  Locate(10, 10);
  PrintAt("Hi\xC9", 3, 79, 0x1F);
  EXPECT_EQ(CharAt(3, 79), 'H');
  EXPECT_EQ(CharAt(3, 80), 'i');
  EXPECT_EQ(CharAt(4, 1), 0xC9);  // runs on into the next row
  EXPECT_EQ(AttrAt(4, 1), 0x1F);
  EXPECT_EQ(CharAt(4, 2), '.');
  EXPECT_EQ(Cursor().row, 10);
  EXPECT_EQ(Cursor().column, 10);

  // Only "ta" fits, in columns 79 and 80; the rest has no row to run on into.
  PrintAt("tail", 25, 79, 0x07);  // cut at the end of the screen
  EXPECT_EQ(CharAt(25, 80), 'a');

  PrintAtCursor("C", 0x4E);
  EXPECT_EQ(CharAt(10, 10), 'C');
  EXPECT_EQ(AttrAt(10, 10), 0x4E);
}

TEST(PaintAndClear, PaintBoxKeepsCharactersClearBoxFFKeepsAttributes) {
  FillScreen();
  PrintAt("abc", 2, 2, 0x07);
  // The box ends at column 3, so the "c" in column 4 keeps its old attribute.
  PaintBox(2, 2, 3, 3, 0x70);
  EXPECT_EQ(CharAt(2, 2), 'a');
  EXPECT_EQ(AttrAt(2, 2), 0x70);
  EXPECT_EQ(AttrAt(3, 3), 0x70);
  EXPECT_EQ(AttrAt(2, 4), 0x07);  // outside the box
  EXPECT_EQ(AttrAt(4, 2), 0x42);

  // 0xFF is not stored as an attribute but tells ClearBox to leave the attributes alone, so the
  // 0x70 painted above must survive.
  ClearBox(2, 2, 2, 3, 0xFF);
  EXPECT_EQ(CharAt(2, 2), ' ');
  EXPECT_EQ(AttrAt(2, 2), 0x70);
  EXPECT_EQ(CharAt(2, 4), 'c');

  ClearBox(1, 1, 1, 80, 0x1F);
  EXPECT_EQ(CharAt(1, 80), ' ');
  EXPECT_EQ(AttrAt(1, 80), 0x1F);
  EXPECT_EQ(AttrAt(2, 1), 0x42);
}

// Checks the four corners, a cell next to a corner on the horizontal lines, cells on both sides,
// and then the neighbours just inside and outside, which must still hold the filler.
TEST(DrawBox, EveryStyleDrawsItsOutlineAndLeavesTheInside) {
  struct Case {
    int style;
    int top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
  };
  const std::vector<Case> cases = {
      {1, 0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},  // ┌┐└┘─│
      {2, 0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},  // ╔╗╚╝═║
      {3, 0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},  // ╒╕╘╛═│
      {4, 0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA},  // ╓╖╙╜─║
      {219, 219, 219, 219, 219, 219, 219},      // any other code draws in that character
      {'*', '*', '*', '*', '*', '*', '*'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    FillScreen();
    DrawBox(5, 10, 9, 30, c.style, 0x1E);
    EXPECT_EQ(CharAt(5, 10), c.top_left);
    EXPECT_EQ(CharAt(5, 30), c.top_right);
    EXPECT_EQ(CharAt(9, 10), c.bottom_left);
    EXPECT_EQ(CharAt(9, 30), c.bottom_right);
    EXPECT_EQ(CharAt(5, 11), c.horizontal);
    EXPECT_EQ(CharAt(9, 29), c.horizontal);
    EXPECT_EQ(CharAt(6, 10), c.vertical);
    EXPECT_EQ(CharAt(8, 30), c.vertical);
    EXPECT_EQ(AttrAt(7, 30), 0x1E);
    EXPECT_EQ(CharAt(7, 20), '.');  // inside
    EXPECT_EQ(AttrAt(6, 11), 0x42);
    EXPECT_EQ(CharAt(5, 31), '.');  // outside
    EXPECT_EQ(CharAt(10, 10), '.');
  }
}

TEST(SaveRect, RestoresTheCellsItSaved) {
  FillScreen();
  PrintAt("0123456789", 4, 1, 0x17);
  PrintAt("abcdefghij", 5, 1, 0x71);
  // Both corners belong to the rectangle: 2 rows of 3 columns at 2 bytes each make 12 bytes.
  const std::vector<std::uint8_t> cells = SaveRect(4, 3, 5, 5);
  ASSERT_EQ(cells.size(), 2u * 3u * 2u);
  EXPECT_EQ(cells[0], '2');  // row by row, character then attribute
  EXPECT_EQ(cells[1], 0x17);
  // The second row starts after 3 cells of 2 bytes, at byte 6, and column 3 of "abcdefghij" is
  // "c".
  EXPECT_EQ(cells[6], 'c');
  // Taken before the clearing, as the reference for the last loop.
  const VideoMemory before = Video();
  ClearBox(1, 1, 25, 80, 0x00);
  RestoreRect(4, 3, 5, 5, cells);
  EXPECT_EQ(CharAt(4, 3), '2');
  EXPECT_EQ(CharAt(5, 5), 'e');
  EXPECT_EQ(AttrAt(5, 5), 0x71);
  EXPECT_EQ(CharAt(4, 2), ' ');  // outside the rectangle stays cleared
  EXPECT_EQ(CharAt(4, 6), ' ');
  ClearBox(4, 3, 5, 5, 0x00);
  // Restoring a second time from the same buffer must work, since RestoreRect only reads it.
  RestoreRect(4, 3, 5, 5, cells);
  for (int column = 3; column <= 5; ++column) {
    EXPECT_EQ(CharAt(4, column), before[(4 - 1) * 160 + (column - 1) * 2]);
  }
}

TEST(Locate, OmittedArgumentsKeepTheirValues) {
  ResetConsole();
  // Sets each value to something the later calls can be seen to keep.
  Locate(5, 12, false, 9, 11);
  Locate(std::nullopt, 40);
  EXPECT_EQ(Cursor().row, 5);
  EXPECT_EQ(Cursor().column, 40);
  EXPECT_FALSE(Cursor().visible);
  EXPECT_EQ(Cursor().first_scan_line, 9);
  EXPECT_EQ(Cursor().last_scan_line, 11);
  Locate(std::nullopt, std::nullopt, true);
  EXPECT_EQ(Cursor().row, 5);
  EXPECT_TRUE(Cursor().visible);
  EXPECT_EQ(Cursor().first_scan_line, 9);
  // The scan lines can change while row, column and visibility stay as they were.
  Locate(std::nullopt, std::nullopt, std::nullopt, 6, 7);
  EXPECT_EQ(Cursor().column, 40);
  EXPECT_EQ(Cursor().last_scan_line, 7);
}

}  // namespace
}  // namespace brmk
