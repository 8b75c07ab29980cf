// Teletype output: control characters, wrapping, scrolling and ANSI sequences.
#include <gtest/gtest.h>

#include "console/console.h"
#include "tests/support/headless_driver.h"

namespace brmk {
namespace {

using test::HeadlessSession;

int AttrAt(int row, int column) {
  return Video()[(row - 1) * 160 + (column - 1) * 2 + 1];
}

TEST(Teletype, ClsFillsInTheColourAndHomesTheCursor) {
  ResetConsole();
  Locate(7, 7);
  SetColor(14, 1);
  EXPECT_EQ(TeletypeAttribute(), 0x1E);
  Cls();
  EXPECT_EQ(AttrAt(1, 1), 0x1E);
  EXPECT_EQ(AttrAt(25, 80), 0x1E);
  EXPECT_EQ(Cursor().row, 1);
  EXPECT_EQ(Cursor().column, 1);
}

TEST(Teletype, ControlCharactersMoveTheCursor) {
  HeadlessSession session;
  WriteTeletype("abc\rX\n\bY\tZ");
  EXPECT_EQ(session.Text(1).substr(0, 3), "Xbc");
  // LF keeps the column (2), BS goes back to 1, the tab runs to column 9.
  EXPECT_EQ(session.Text(2).substr(0, 10), "Y       Z ");
  EXPECT_EQ(Cursor().row, 2);
  EXPECT_EQ(Cursor().column, 10);
  WriteTeletype("\a");
  ASSERT_EQ(session.Tones().size(), 1u);
}

TEST(Teletype, WrapsAtColumn80AndScrollsAtRow25) {
  HeadlessSession session;
  SetColor(7, 1);
  WriteTeletype(std::string(79, 'a') + "bc");
  EXPECT_EQ(session.Text(1), std::string(79, 'a') + "b");
  EXPECT_EQ(session.Text(2).substr(0, 2), "c ");
  Locate(25, 1);
  WriteTeletype("last line\r\nnew");
  EXPECT_EQ(session.Text(24).substr(0, 9), "last line");
  EXPECT_EQ(session.Text(25).substr(0, 4), "new ");
  EXPECT_EQ(session.Text(1).substr(0, 2), "c ");  // the first row scrolled away
  EXPECT_EQ(AttrAt(25, 80), 0x17);                // the new row is blank in the teletype colour
  EXPECT_EQ(Cursor().row, 25);
  EXPECT_EQ(Cursor().column, 4);
  Locate(25, 80);
  WriteTeletype("z");  // writing the last cell scrolls as well
  EXPECT_EQ(session.Text(24).substr(79), "z");
  EXPECT_EQ(Cursor().row, 25);
  EXPECT_EQ(Cursor().column, 1);
}

TEST(Teletype, AnsiColoursAndCursorMoves) {
  struct Case {
    const char* sequence;
    int attribute;
  };
  // ANSI colour numbers are red 1, green 2, yellow 3, blue 4; the PC order swaps red and blue.
  const std::vector<Case> cases = {
      {"\x1b[0m", 0x07},           {"\x1b[m", 0x07},      {"\x1b[1m", 0x0F},
      {"\x1b[1;33;44m", 0x1E},     {"\x1b[31m", 0x04},    {"\x1b[5;32m", 0x82},
      {"\x1b[0;1;5;37;41m", 0xCF}, {"\x1b[36;40m", 0x03}, {"\x1b[7m", 0x70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence + 1);
    HeadlessSession session;
    WriteTeletype(std::string(c.sequence) + "X");
    EXPECT_EQ(session.Text(1).substr(0, 2), "X ");
    EXPECT_EQ(AttrAt(1, 1), c.attribute);
  }

  HeadlessSession session;
  WriteTeletype("abcdef\x1b[3DX\x1b[DY");
  EXPECT_EQ(session.Text(1).substr(0, 6), "abcYef");
  WriteTeletype("\x1b[5;10Hat");
  EXPECT_EQ(session.Parsed().TextAt(5, 10, 2), "at");
  WriteTeletype("\x1b[2J");
  EXPECT_EQ(session.Text(5), std::string(80, ' '));
  EXPECT_EQ(Cursor().row, 1);
  WriteTeletype("\x1b[1");  // a sequence split between two writes
  WriteTeletype(";31mR");
  EXPECT_EQ(session.Text(1).substr(0, 1), "R");
  EXPECT_EQ(AttrAt(1, 1), 0x0C);
}

}  // namespace
}  // namespace brmk
