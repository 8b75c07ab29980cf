// brmksm in a real terminal (tmux, 80 x 25).

#include <gtest/gtest.h>

#include <string>

#include "brmksm/tests/small_bbs.h"
#include "tests/support/tmux_driver.h"

namespace brmk::brmksm {
namespace {

using brmk::test::TmuxOptions;
using brmk::test::TmuxSession;

// Runs brmksm through a shell that reports its exit status and then stays, so that what the
// program left on the terminal can be seen and the terminal tried.
std::vector<std::string> ThroughShell() {
  return {"/bin/sh", "-c", std::string("'") + BRMKSM_PATH + "'; echo \"ENDED $?\"; exec cat"};
}

// `length` glyphs of a captured row from `column` on (1-based).
std::string Glyphs(TmuxSession& tmux, int row, int column, int length) {
  const std::vector<std::vector<brmk::test::TerminalCell>> cells = tmux.CaptureCells();
  std::string text;
  for (int c = column; c < column + length; ++c) {
    text += cells.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(c - 1)).glyph;
  }
  return text;
}

TEST(BrmksmTerminal, ShowsTheMainMenuInANodeDirectoryAndEscLeavesAUsableTerminal) {
  test::SmallBbs small_bbs;
  TmuxOptions options;
  options.working_directory = small_bbs.Host("BBS/NODE1");
  options.environment = {"BRMK_DRIVES=C=" + small_bbs.dir().path()};
  TmuxSession tmux(ThroughShell(), options);
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitForText("Press <ENTER> to Select or <ESC> to Exit")) << tmux.Capture();
  EXPECT_EQ(Glyphs(tmux, 2, 26, 30), "│ Brenmark SysOp Maintenance │") << tmux.Capture();
  EXPECT_EQ(Glyphs(tmux, 6, 7, 14), "[A] Edit Users");
  EXPECT_EQ(Glyphs(tmux, 6, 42, 21), "[I] Sort User Records");
  EXPECT_EQ(Glyphs(tmux, 13, 7, 22), "[H] Print User Records");
  EXPECT_EQ(Glyphs(tmux, 8, 42, 17), "[K] SIG Selection");
  EXPECT_EQ(Glyphs(tmux, 18, 23, 35), "Use ^ v or Press a letter to Select");
  EXPECT_EQ(Glyphs(tmux, 22, 21, 40), "Press <ENTER> to Select or <ESC> to Exit");
  EXPECT_EQ(Glyphs(tmux, 4, 3, 1), "╔");
  EXPECT_EQ(Glyphs(tmux, 23, 78, 1), "╝");

  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  ASSERT_TRUE(tmux.WaitForText("ENDED 0")) << tmux.Capture();
  // The terminal is back in its ordinary mode: typed text is echoed and lines are cooked.
  ASSERT_TRUE(tmux.SendText("still usable"));
  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  EXPECT_TRUE(tmux.WaitForText("still usable\nstill usable")) << tmux.Capture();
}

TEST(BrmksmTerminal, OutsideANodeDirectoryShowsTheMessageAndEnds) {
  test::SmallBbs small_bbs;
  TmuxOptions options;
  options.working_directory = small_bbs.Host("BBS");
  TmuxSession tmux(ThroughShell(), options);
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitForText("ENDED 1")) << tmux.Capture();
  const std::string screen = tmux.Capture();
  EXPECT_NE(screen.find("You MUST start BRMKSM from a NODE directory.  Each NODE directory\n"
                        "contains a file named SRCONFIG."),
            std::string::npos)
      << screen;
}

}  // namespace
}  // namespace brmk::brmksm
