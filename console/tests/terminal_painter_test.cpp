// What the terminal painter writes, on terminal descriptions made for the test (so that every
// byte is known) and on real ones.

#include "console/terminal_painter.h"

#include <gtest/gtest.h>

#include <string>

namespace brmk {
namespace {

// An ANSI terminal with 16 colours whose last column wraps at once.
TerminalStrings TestTerminal() {
  TerminalStrings strings;
  strings.move_cursor = "\x1b[%i%p1%d;%p2%dH";
  strings.clear_all = "\x1b[H\x1b[2J";
  strings.attributes_off = "\x1b[m";
  strings.ansi_foreground = "\x1b[3%p1%dm";
  strings.ansi_background = "\x1b[4%p1%dm";
  strings.bold = "\x1b[1m";
  strings.hide_cursor = "\x1b[?25l";
  strings.show_cursor = "\x1b[?25h";
  strings.margins_off = "\x1b[?7l";
  strings.margins_on = "\x1b[?7h";
  strings.colours = 16;
  strings.wraps_at_margin = true;
  return strings;
}

VideoMemory Blank(std::uint8_t attribute) {
  VideoMemory video;
  for (int offset = 0; offset < kVideoBytes; offset += 2) {
    video[offset] = ' ';
    video[offset + 1] = attribute;
  }
  return video;
}

void Put(VideoMemory& video, int row, int column, char character) {
  const int offset = (row - 1) * 160 + (column - 1) * 2;
  video[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(character);
}

TEST(TerminalPainter, ATypedCharacterCostsItselfAloneAndTheAttributesAreNotResetAfterIt) {
  TerminalPainter painter(TestTerminal());
  VideoMemory video = Blank(0x71);
  CursorState cursor;
  cursor.row = 10;
  cursor.column = 20;
  std::string out;
  painter.Paint(video, cursor, 30, out);
  // Set once for the whole screen, and left in force at the end of the update.
  EXPECT_EQ(out.find("\x1b[34m\x1b[47m"), out.rfind("\x1b[34m\x1b[47m"));
  EXPECT_TRUE(out.ends_with("\x1b[10;20H\x1b[?25h")) << out;

  for (const char typed : std::string("CITY")) {
    Put(video, cursor.row, cursor.column, typed);
    ++cursor.column;
    out.clear();
    painter.Paint(video, cursor, 30, out);
    EXPECT_EQ(out, std::string(1, typed));
  }
  out.clear();
  painter.Paint(video, cursor, 30, out);
  EXPECT_EQ(out, "");
  EXPECT_TRUE(painter.Shows(video, cursor));
}

TEST(TerminalPainter, NearbyChangesOnARowRewriteTheCellsBetweenAndFarOnesMoveTheCursor) {
  TerminalPainter painter(TestTerminal());
  VideoMemory video = Blank(0x07);
  CursorState cursor;
  cursor.visible = false;
  std::string out;
  painter.Paint(video, cursor, 30, out);
  Put(video, 5, 10, 'a');
  Put(video, 5, 13, 'b');  // two unchanged blanks between: shorter than a cursor move
  Put(video, 5, 70, 'c');
  out.clear();
  painter.Paint(video, cursor, 30, out);
  EXPECT_EQ(out, "\x1b[5;10Ha  b\x1b[5;70Hc");
}

TEST(TerminalPainter, TheLastCellOfALast25thRowIsWrittenWithTheMarginsOff) {
  TerminalPainter painter(TestTerminal());
  VideoMemory video = Blank(0x07);
  CursorState cursor;
  cursor.visible = false;
  std::string out;
  painter.Paint(video, cursor, 25, out);
  EXPECT_NE(out.find("\x1b[?7l \x1b[?7h"), std::string::npos);
  // On a taller terminal row 25 is not the last: nothing scrolls.
  TerminalPainter taller(TestTerminal());
  out.clear();
  taller.Paint(video, cursor, 26, out);
  EXPECT_EQ(out.find("\x1b[?7l"), std::string::npos);
  // Without a way to turn the margins off, the cell is left alone rather than scroll the screen.
  TerminalStrings no_margins = TestTerminal();
  no_margins.margins_off.clear();
  TerminalPainter plain(no_margins);
  Put(video, 25, 80, '*');
  out.clear();
  plain.Paint(video, cursor, 25, out);
  EXPECT_EQ(out.find('*'), std::string::npos);
}

TEST(TerminalPainter, RealTerminalTypesLoadAndPaintWithoutPadding) {
  for (const char* type : {"xterm-256color", "vt100", "linux", "screen"}) {
    TerminalStrings strings;
    std::string refusal;
    ASSERT_TRUE(LoadTerminalStrings(type, -1, strings, refusal)) << type << ": " << refusal;
    TerminalPainter painter(strings);
    std::string out;
    painter.Acquire(25, out);
    VideoMemory video = Blank(0x1F);
    Put(video, 1, 1, 'X');
    painter.Paint(video, CursorState{}, 25, out);
    painter.Release(25, out);
    EXPECT_EQ(out.find("$<"), std::string::npos) << type;
    EXPECT_NE(out.find('X'), std::string::npos) << type;
  }
}

TEST(TerminalPainter, TerminalsThatCannotPlaceTheCursorAreRefused) {
  const struct {
    const char* type;
    const char* refusal;
  } cases[] = {
      {"dumb", "TERM=dumb cannot address the cursor"},
      {"no-such-terminal", "unknown terminal type TERM=no-such-terminal"},
  };
  for (const auto& c : cases) {
    TerminalStrings strings;
    std::string refusal;
    EXPECT_FALSE(LoadTerminalStrings(c.type, -1, strings, refusal)) << c.type;
    EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
  }
}

}  // namespace
}  // namespace brmk
