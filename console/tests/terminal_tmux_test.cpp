// The terminal backend in a real terminal: keys typed through tmux come out as the PC codes,
// and the screen shows the CP437 glyphs in the right colours at the right cells.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "console/keys.h"
#include "tests/support/tmux_driver.h"

namespace brmk {
namespace {

using test::TerminalCell;
using test::TmuxOptions;
using test::TmuxSession;

// One key press to send and the single PC code it must produce.
struct NamedKey {
  std::vector<std::string> keys;  // tmux key names; {"-l", text} types text literally
  int code;
};

std::vector<NamedKey> KeysToCheck() {
  std::vector<NamedKey> keys = {
      {{"Enter"}, key::kEnter},
      {{"Escape"}, key::kEsc},
      {{"Tab"}, key::kTab},
      {{"BSpace"}, key::kBackspace},
      {{"C-k"}, key::kCtrlK},
      {{"Space"}, key::kSpace},
      {{"BTab"}, key::kShiftTab},
      {{"Home"}, key::kHome},
      {{"Up"}, key::kUp},
      {{"PPage"}, key::kPgUp},
      {{"Left"}, key::kLeft},
      {{"Right"}, key::kRight},
      {{"End"}, key::kEnd},
      {{"Down"}, key::kDown},
      {{"NPage"}, key::kPgDn},
      {{"IC"}, key::kIns},
      {{"DC"}, key::kDel},
      {{"C-Left"}, key::kCtrlLeft},
      {{"C-Right"}, key::kCtrlRight},
      {{"C-End"}, key::kCtrlEnd},
      {{"C-NPage"}, key::kCtrlPgDn},
      {{"C-PPage"}, key::kCtrlPgUp},
      {{"C-Home"}, key::kCtrlHome},
      {{"C-Up"}, key::kCtrlUp},
      {{"C-Down"}, key::kCtrlDown},
      {{"F11"}, key::kF11},
      {{"F12"}, key::kF12},
      {{"C-c"}, key::kCtrlC},
      {{"C-r"}, key::kCtrlR},
      {{"C-t"}, key::kCtrlT},
      {{"C-u"}, key::kCtrlU},
      {{"C-y"}, key::kCtrlY},
      {{"a"}, 97},
      {{"Z"}, 90},
      {{"7"}, 55},
      {{"M-A"}, key::kAltA},
      {{"M-O"}, key::kAltO},
      {{"M-1"}, key::kAlt1},
      {{"M-0"}, key::kAlt0},
      {{"-l", "\xC3\xA9"}, 130},
      {{"-l", "\xE2\x96\x91"}, 176},
  };
  for (int n = 1; n <= 10; ++n) {
    const std::string f = "F" + std::to_string(n);
    keys.push_back({{f}, key::FunctionKey(n)});
    keys.push_back({{"S-" + f}, key::ShiftFunctionKey(n)});
    keys.push_back({{"C-" + f}, key::CtrlFunctionKey(n)});
    keys.push_back({{"M-" + f}, key::AltFunctionKey(n)});
  }
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    keys.push_back({{std::string("M-") + letter}, key::AltLetter(letter)});
  }
  return keys;
}

// Used in failure messages, to tell which key went wrong.
std::string Join(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    text += word + " ";
  }
  return text;
}

// Sends one key at a time and waits for its numbered line before the next, so a lost or doubled
// key is reported at the key that caused it and not further on.
TEST(TerminalInTmux, EveryKeyGivesItsPcCode) {
  TmuxSession session({BRMK_KEYCODES_PATH});
  ASSERT_TRUE(session.Started());
  ASSERT_TRUE(session.WaitForText("Key codes")) << session.Capture();
  int count = 0;
  for (const NamedKey& named : KeysToCheck()) {
    // Counted before sending, so the first key is expected as #001.
    ++count;
    // The "-l" entry is only a marker here: the text behind it goes through SendText, and the
    // marker itself is not sent.
    if (named.keys[0] == "-l") {
      ASSERT_TRUE(session.SendText(named.keys[1]));
    } else {
      ASSERT_TRUE(session.SendKeys(named.keys)) << Join(named.keys);
    }
    char number[16];
    std::snprintf(number, sizeof number, "#%03d ", count);
    ASSERT_TRUE(session.WaitForText(number)) << Join(named.keys) << "\n" << session.Capture();
    char expected[32];
    // The whole row must match, number and code: "a" is the 33rd key, so its row reads "#033 97".
    std::snprintf(expected, sizeof expected, "#%03d %d", count, named.code);
    // The newest key is on row 3; anything else there means one key gave several codes.
    EXPECT_EQ(session.CaptureRow(3), expected) << Join(named.keys);
  }
  // Ctrl-Y is also one of the keys checked above, where a single press is only reported. Two
  // presses in a row end the program.
  ASSERT_TRUE(session.SendKeys({"C-y"}));
  ASSERT_TRUE(session.SendKeys({"C-y"}));
  int status = -1;
  ASSERT_TRUE(session.WaitForExit(&status));
  EXPECT_EQ(status, 0);
}

// The exit status of the program in the pane, whatever it is: tmux alone sometimes reports a
// dead pane without one, which read as 0 would let a failing program pass.
TEST(TerminalInTmux, TheDriverReportsEveryExitStatus) {
  for (const int expected : {0, 1, 3, 127}) {
    TmuxSession session({"/bin/sh", "-c", "sleep 0.2; exit " + std::to_string(expected)},
                        TmuxOptions{});
    int status = -1;
    ASSERT_TRUE(session.WaitForExit(&status)) << expected;
    EXPECT_EQ(status, expected);
  }
  TmuxSession killed({"/bin/sh", "-c", "sleep 0.2; kill -TERM $$"}, TmuxOptions{});
  int status = -1;
  ASSERT_TRUE(killed.WaitForExit(&status));
  EXPECT_EQ(status, 128 + 15);
}

// Takes PC positions, counted from 1, and throws through at() if the capture is smaller than
// expected. The result refers into the screen passed in, so with a temporary capture it must be
// used within the same statement.
const TerminalCell& At(const std::vector<std::vector<TerminalCell>>& screen, int row, int column) {
  return screen.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
}

TEST(TerminalInTmux, DrawsGlyphsAndColoursAtTheirCells) {
  TmuxSession session({BRMK_RENDER_SAMPLE_PATH});
  ASSERT_TRUE(session.Started());
  ASSERT_TRUE(session.WaitForText("Render sample")) << session.Capture();
  const auto screen = session.CaptureCells();

  EXPECT_EQ(session.CaptureRow(3), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");  // ╔═╗
  EXPECT_EQ(session.CaptureRow(4), "\xE2\x95\x91 \xE2\x95\x91");             // ║ ║
  EXPECT_EQ(session.CaptureRow(5), "\xE2\x95\x9A\xE2\x95\x90\xE2\x95\x9D");  // ╚═╝
  // ☺☻█░▒▓♥⌂ß
  EXPECT_EQ(session.CaptureRow(7),
            "\xE2\x98\xBA\xE2\x98\xBB\xE2\x96\x88\xE2\x96\x91\xE2\x96\x92\xE2\x96\x93"
            "\xE2\x99\xA5\xE2\x8C\x82\xC3\x9F");
  // 1F: bright white on blue; 4E: bright yellow on red; 0F: bright white on black.
  EXPECT_EQ(At(screen, 1, 1).foreground, 15);
  EXPECT_EQ(At(screen, 1, 1).background, 4);
  EXPECT_EQ(At(screen, 1, 80).background, 0);
  EXPECT_EQ(At(screen, 3, 2).foreground, 11);
  EXPECT_EQ(At(screen, 3, 2).background, 1);
  EXPECT_EQ(At(screen, 7, 3).foreground, 15);
  // Foregrounds 0-15 in the PC order, shown in the terminal's order.
  const int terminal_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int colour = 0; colour < 16; ++colour) {
    const TerminalCell& cell = At(screen, 9, colour + 1);
    EXPECT_EQ(cell.glyph, "X");
    EXPECT_EQ(cell.foreground, terminal_colour[colour & 7] + (colour & 8)) << colour;
    EXPECT_EQ(cell.background, 0) << colour;
    EXPECT_EQ(At(screen, 10, colour / 2 + 1).background, terminal_colour[colour / 2]);
  }
  // Bit 7 with 16 colours: a bright background, no blink.
  EXPECT_EQ(At(screen, 11, 1).background, 12);
  EXPECT_FALSE(At(screen, 11, 1).blink);
  EXPECT_EQ(At(screen, 25, 80).glyph, "*");
  EXPECT_EQ(At(screen, 25, 80).foreground, 0);
  EXPECT_EQ(At(screen, 25, 80).background, 7);
  const test::TerminalCursor cursor = session.Cursor();
  EXPECT_EQ(cursor.row, 12);
  EXPECT_EQ(cursor.column, 5);
  EXPECT_TRUE(cursor.visible);

  // One changed cell.
  ASSERT_TRUE(session.SendKeys({"c"}));
  ASSERT_TRUE(session.WaitForText("\xE2\x96\xA0")) << session.Capture();  // ■
  EXPECT_EQ(session.CaptureCells()[11][0].foreground, 10);

  // Smaller than 80 x 25: the notice, centred, with the size needed and the tmux hint; a key
  // typed meanwhile is dropped ("s" would hand the terminal over); back to 80 x 25: the screen
  // again.
  ASSERT_TRUE(session.Resize(60, 20));
  ASSERT_TRUE(session.WaitForText("needs 80x25")) << session.Capture();
  const std::string size_line = "Terminal needs 80x25 (now 60x20)";
  const std::string hint_line = "Make the window larger; a tmux status line takes a row.";
  EXPECT_EQ(session.CaptureRow(10), std::string((60 - size_line.size()) / 2, ' ') + size_line);
  EXPECT_EQ(session.CaptureRow(11), std::string((60 - hint_line.size()) / 2, ' ') + hint_line);
  EXPECT_EQ(session.Capture().find("Render sample"), std::string::npos);
  ASSERT_TRUE(session.SendKeys({"s"}));
  // The program reads the key while the notice is still shown.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(session.Resize(80, 25));
  ASSERT_TRUE(session.WaitForText("Render sample")) << session.Capture();
  EXPECT_EQ(session.Capture().find("needs 80x25"), std::string::npos);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(session.Capture().find("outside program"), std::string::npos) << session.Capture();
  EXPECT_EQ(session.CaptureRow(3), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");
  EXPECT_EQ(At(session.CaptureCells(), 25, 80).glyph, "*");

  // Handing the terminal to another program and taking it back redraws everything.
  ASSERT_TRUE(session.SendKeys({"s"}));
  ASSERT_TRUE(session.WaitForText("outside program")) << session.Capture();
  EXPECT_EQ(session.Capture().find("Render sample"), std::string::npos);
  ASSERT_TRUE(session.SendKeys({"Enter"}));
  ASSERT_TRUE(session.WaitForText("Render sample")) << session.Capture();
  EXPECT_EQ(session.Capture().find("outside program"), std::string::npos);
  EXPECT_EQ(session.CaptureRow(5), "\xE2\x95\x9A\xE2\x95\x90\xE2\x95\x9D");
  EXPECT_EQ(At(session.CaptureCells(), 1, 1).background, 4);
  EXPECT_EQ(session.Cursor().row, 12);

  ASSERT_TRUE(session.SendKeys({"C-y"}));
  int status = -1;
  ASSERT_TRUE(session.WaitForExit(&status));
  EXPECT_EQ(status, 0);
}

// A terminal of 8 colours: bright foregrounds are bold, bit 7 blinks.
TEST(TerminalInTmux, EightColourTerminalUsesBoldAndBlink) {
  TmuxOptions options;
  // The terminal type decides how many colours the program uses.
  options.environment = {"TERM=screen"};
  TmuxSession session({BRMK_RENDER_SAMPLE_PATH}, options);
  ASSERT_TRUE(session.Started());
  ASSERT_TRUE(session.WaitForText("Render sample")) << session.Capture();
  const auto screen = session.CaptureCells();
  // The same 0x1F that gave foreground 15 with 16 colours is now colour 7 plus bold.
  EXPECT_EQ(At(screen, 1, 1).foreground, 7);
  EXPECT_TRUE(At(screen, 1, 1).bold);
  EXPECT_EQ(At(screen, 1, 1).background, 4);
  // Background 12 of the 16-colour test splits here into colour 4 and blink.
  EXPECT_EQ(At(screen, 11, 1).background, 4);
  EXPECT_TRUE(At(screen, 11, 1).blink);
  // Column 2 holds foreground 1, whose bright bit is clear, so it must not turn bold.
  EXPECT_EQ(At(screen, 9, 2).foreground, 4);
  EXPECT_FALSE(At(screen, 9, 2).bold);
}

}  // namespace
}  // namespace brmk
