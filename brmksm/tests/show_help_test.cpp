// The help viewer on the headless console: its frame, the page of a context, and F1 in the
// fields of the screens, which come back as they were.
#include "brmksm/help/show_help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brmksm/edit_users/edit_users.h"
#include "brmksm/help/help_file_format.h"
#include "brmksm/program/program_state.h"
#include "brmksm/tests/edit_users_bbs.h"
#include "console/console.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

namespace b = brmk::builders;

// The help viewer runs inside the test process here, on a headless session fed with scripted keys.
// RunHelp puts a small encoded help file into the global program state, fills the screen with a
// known background, shows one context and returns the dumps, the final screen and the cursor. The
// last two tests press F1 in the real user form instead, over a test BBS, to check which page each
// field asks for. As the program state is shared by all tests in the process, RunHelp resets it
// before and after.
constexpr char kTwentyCharacters[] = "A TITLE OF TWENTY CH";

// A frame glyph takes several bytes in UTF-8, so the fill constructor of std::string, which
// repeats a single char, cannot build these rows.
std::string Repeated(const char* glyph, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += glyph;
  }
  return text;
}

// Only contexts 2 and 3 have an entry, and 3 has a title without lines. Tests that need a missing
// page rely on the other numbers being absent.
HelpFiles TestHelp() {
  const HelpFileBytes files = EncodeHelpFiles(
      {{2, kTwentyCharacters, {"The first line.", "The second line."}}, {3, "TITLE ONLY", {}}});
  return {files.index, files.text};
}

struct HelpRun {
  // True if the script ran out while the code still wanted a key, false if the code returned by
  // itself.
  bool waited = false;
  std::vector<brmk::test::ScreenDump> dumps;
  brmk::test::ScreenDump screen;
  CursorState cursor;
};

// Shows the help of `context` over a screen of dots with the cursor at row 3, column 7; the
// script's {dump} steps record it.
HelpRun RunHelp(int context, const std::string& script, int display_kind = 7) {
  brmk::test::HeadlessSession session(script, display_kind);
  ResetProgram();
  Program().help = TestHelp();
  Program().monochrome = display_kind == 6;
  HelpRun run;
  run.waited = session.Run([context] {
    // Dots in attribute 17 fill the screen, so any cell the viewer fails to put back differs in
    // its character or its colour.
    for (int row = 1; row <= kScreenRows; ++row) {
      PrintAt(std::string(kScreenColumns, '.'), row, 1, 0x17);
    }
    Locate(3, 7, true, 6, 7);
    ShowHelp(context);
  });
  for (const std::string& dump : session.Dumps()) {
    run.dumps.push_back(brmk::test::ParseScreenDump(dump));
  }
  run.screen = session.Parsed();
  run.cursor = Cursor();
  ResetProgram();
  return run;
}

TEST(ShowHelp, ShowsThePageInItsFrameUntilEscAndPutsTheScreenBack) {
  // The keys before {dump} must do nothing: the page is still up when the dump is taken, and a
  // second F1 does not open another help.
  const HelpRun run = RunHelp(2, "x{Enter}{F1}{dump}{Esc}");
  EXPECT_FALSE(run.waited) << "Esc ended the help, and only Esc";
  ASSERT_EQ(run.dumps.size(), 1u);
  const brmk::test::ScreenDump& help = run.dumps[0];
  EXPECT_EQ(help.TextAt(2, 30, 21), "USER FILE EDITOR HELP");
  EXPECT_EQ(help.AttrAt(2, 30), "1E");
  EXPECT_EQ(help.AttrAt(1, 28), "1D") << "the title box";
  EXPECT_EQ(help.TextAt(4, 6, 1), "┌");
  EXPECT_EQ(help.TextAt(4, 29, 27), Repeated("─", 27));
  EXPECT_EQ(help.AttrAt(4, 29), "08");
  // A title of 20 characters: a blank at column 29, the title from column 30, its shadow.
  EXPECT_EQ(help.TextAt(6, 29, 22), std::string(" ") + kTwentyCharacters + " ");
  EXPECT_EQ(help.AttrAt(6, 29), "30");
  // Shadows lie one cell right and one row down. The title field covers columns 29 to 50, so its
  // shadow is at column 51 and, in row 7, in columns 30 to 51; the button's 20 cells from column
  // 31 have theirs from column 32.
  EXPECT_EQ(help.TextAt(6, 51, 1), "▄");
  EXPECT_EQ(help.TextAt(7, 30, 22), Repeated("▀", 22));
  EXPECT_EQ(help.TextAt(22, 32, 20), Repeated("▀", 20));
  EXPECT_EQ(help.TextAt(8, 10, 15), "The first line.");
  EXPECT_EQ(help.TextAt(9, 10, 16), "The second line.");
  EXPECT_EQ(help.AttrAt(8, 10), "70");
  EXPECT_EQ(help.TextAt(10, 10, 62), std::string(62, ' '));
  EXPECT_EQ(help.TextAt(21, 31, 20), " <ESC> to Quit Help ");
  EXPECT_EQ(help.AttrAt(21, 31), "2E");
  // Column 38 is the first letter of "to": the button shows the key's name in 2E and the words
  // after it in 20.
  EXPECT_EQ(help.AttrAt(21, 38), "20");
  EXPECT_EQ(help.AttrAt(4, 75), "70");

  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(run.screen.Text(row), std::string(kScreenColumns, '.')) << row;
  }
  EXPECT_EQ(run.screen.AttrAt(12, 40), "17");
  EXPECT_EQ(run.cursor.row, 3);
  EXPECT_EQ(run.cursor.column, 7);
  EXPECT_TRUE(run.cursor.visible);
}

TEST(ShowHelp, MonochromeIsGreyWithTheTitleAndButtonReversed) {
  const HelpRun run = RunHelp(2, "{dump}{Esc}", 6);
  ASSERT_EQ(run.dumps.size(), 1u);
  const brmk::test::ScreenDump& help = run.dumps[0];
  EXPECT_EQ(help.AttrAt(6, 29), "70");
  EXPECT_EQ(help.TextAt(7, 30, 1), " ") << "no shadow";
  EXPECT_EQ(help.AttrAt(8, 10), "0F");
  EXPECT_EQ(help.AttrAt(2, 30), "70");
  EXPECT_EQ(help.AttrAt(21, 40), "70");
  EXPECT_EQ(help.AttrAt(4, 6), "07");
  EXPECT_EQ(help.AttrAt(12, 40), "07");
}

TEST(ShowHelp, AContextWithoutAPageShowsTheFrameAndAtMostTheTitle) {
  struct Case {
    int context;
    const char* title;  // at row 6, column 10 on
  };
  // Context 1 has no entry between existing numbers, 3 has only a title, and 0 and 99 lie outside
  // the pages of the file.
  for (const Case& c : {Case{1, ""}, Case{3, "TITLE ONLY"}, Case{0, ""}, Case{99, ""}}) {
    const HelpRun run = RunHelp(c.context, "{dump}{Esc}");
    ASSERT_EQ(run.dumps.size(), 1u) << c.context;
    EXPECT_EQ(run.dumps[0].TextAt(2, 30, 21), "USER FILE EDITOR HELP") << c.context;
    EXPECT_NE(run.dumps[0].Text(6).find(c.title), std::string::npos) << c.context;
    // An empty title is found in any string, so the check above proves nothing for it; the row
    // itself must be blank.
    if (std::string(c.title).empty()) {
      EXPECT_EQ(run.dumps[0].TextAt(6, 10, 60), std::string(60, ' ')) << c.context;
    }
    EXPECT_EQ(run.dumps[0].TextAt(8, 10, 62), std::string(62, ' ')) << c.context;
  }
}

TEST(ShowHelp, F1InAFieldThenEscGoesOnInTheSameFieldWithTheScreenAsItWas) {
  test::EditUsersBbs bbs(2);
  // The three dumps are the form before F1, the help, and the form after Esc. The keys that follow
  // show that input still goes to the city field.
  brmk::test::HeadlessSession session(
      "{Down}{wait 1}{dump}{F1}{dump}{Esc}{dump}{End}X{Enter}{wait 1}{PgDn}{wait 1}");
  bbs.Load(1);
  Program().help = TestHelp();
  session.Run([] { RunUserForm(); });
  ASSERT_EQ(session.Dumps().size(), 3u);
  const brmk::test::ScreenDump before = brmk::test::ParseScreenDump(session.Dumps()[0]);
  const brmk::test::ScreenDump help = brmk::test::ParseScreenDump(session.Dumps()[1]);
  const brmk::test::ScreenDump after = brmk::test::ParseScreenDump(session.Dumps()[2]);
  EXPECT_EQ(help.TextAt(6, 30, 20), kTwentyCharacters) << "the page of the city field, 2";
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(after.Text(row), before.Text(row)) << row;
    EXPECT_EQ(after.Attrs(row), before.Attrs(row)) << row;
  }
  // The city starts at byte 25 of the record, and {End} goes behind its six characters, so the X
  // lands at byte 31.
  EXPECT_EQ(bbs.UsersRecord(1)[25 + 6], 'X') << "typed on in the city field";
}

TEST(ShowHelp, F1InTheFinanceAndConferenceScreensShowsTheirPages) {
  struct Case {
    const char* keys;
    const char* title;
  };
  for (const Case& c : {Case{"{A-f}{wait 1}{F1}{dump}{Esc}", "AMOUNT RECEIVED"},
                        Case{"{A-m}{wait 1}{Right}{wait 1}{F1}{dump}{Esc}", "CO-SYSOP"}}) {
    test::EditUsersBbs bbs(2);
    brmk::test::HeadlessSession session(c.keys);
    bbs.Load(1);
    // The file has just these two pages, so a title can appear only if the screen asked for the
    // right context: 26 in the finance screen, 22 in the conference screen after {Right}.
    const HelpFileBytes files =
        EncodeHelpFiles({{26, "AMOUNT RECEIVED", {"Money."}}, {22, "CO-SYSOP", {"Rights."}}});
    Program().help = {files.index, files.text};
    // True is expected here, unlike in RunHelp: Esc closes only the help, and the screen below is
    // still waiting for a key when the script ends.
    EXPECT_TRUE(session.Run([] { RunUserForm(); })) << c.keys;
    ASSERT_EQ(session.Dumps().size(), 1u) << c.keys;
    EXPECT_TRUE(brmk::test::ParseScreenDump(session.Dumps()[0]).Contains(c.title)) << c.keys;
  }
}

}  // namespace
}  // namespace brmk::brmksm
