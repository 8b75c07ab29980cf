// brmksm in a real terminal (tmux, 80 x 25).

#include <gtest/gtest.h>
#include <signal.h>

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

TEST(BrmksmTerminal, WithStandardInputFromDevNullTheKeysComeFromTheTerminal) {
  test::SmallBbs small_bbs;
  TmuxOptions options;
  options.working_directory = small_bbs.Host("BBS/NODE1");
  options.environment = {"BRMK_DRIVES=C=" + small_bbs.dir().path()};
  TmuxSession tmux({"/bin/sh", "-c",
                    std::string("'") + BRMKSM_PATH + "' < /dev/null; echo \"ENDED $?\"; exec cat"},
                   options);
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitForText("Press <ENTER> to Select or <ESC> to Exit")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  EXPECT_TRUE(tmux.WaitForText("ENDED 0")) << tmux.Capture();
}

// The hang-up of the connection and a plain kill: the terminal's modes are as they were before
// the program started, the normal screen is back with a visible cursor, and the status is
// 128 + the signal.
TEST(BrmksmTerminal, SighupAndSigtermLeaveTheTerminalAsItWas) {
  for (const int signal_number : {SIGHUP, SIGTERM}) {
    test::SmallBbs small_bbs;
    const std::string before = small_bbs.Host("stty-before");
    const std::string after = small_bbs.Host("stty-after");
    const std::string pid_file = small_bbs.Host("pid");
    TmuxOptions options;
    options.working_directory = small_bbs.Host("BBS/NODE1");
    options.environment = {"BRMK_DRIVES=C=" + small_bbs.dir().path()};
    // The shell notes the modes, starts brmksm under a pid of its own, notes the modes again.
    std::string script = "stty -a > '" + before + "'; echo before the program; ";
    script += "sh -c 'echo $$ > \"" + pid_file + "\"; exec \"$0\"' '";
    script += BRMKSM_PATH;
    script += "'; status=$?; stty -a > '" + after + "'; echo \"ENDED $status\"; exec cat";
    TmuxSession tmux({"/bin/sh", "-c", script}, options);
    ASSERT_TRUE(tmux.Started());
    ASSERT_TRUE(tmux.WaitForText("Press <ENTER> to Select or <ESC> to Exit")) << tmux.Capture();
    ASSERT_TRUE(tmux.SendKeys({"Down"}));
    const pid_t pid = std::stoi(small_bbs.dir().ReadFile("pid"));
    ASSERT_EQ(kill(pid, signal_number), 0);
    ASSERT_TRUE(tmux.WaitForText("ENDED " + std::to_string(128 + signal_number)))
        << signal_number << "\n"
        << tmux.Capture();
    const std::string stty_before = small_bbs.dir().ReadFile("stty-before");
    EXPECT_NE(stty_before.find("icanon"), std::string::npos) << stty_before;
    EXPECT_EQ(small_bbs.dir().ReadFile("stty-after"), stty_before) << signal_number;
    const std::string screen = tmux.Capture();
    EXPECT_NE(screen.find("before the program"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Brenmark SysOp Maintenance"), std::string::npos) << screen;
    EXPECT_TRUE(tmux.Cursor().visible) << signal_number;
  }
}

// A terminal type that cannot address the cursor, and one that has no description.
TEST(BrmksmTerminal, ATerminalThatCannotBeDrawnOnIsRefused) {
  const struct {
    const char* term;
    const char* message;
  } cases[] = {
      {"dumb", "brmksm: TERM=dumb cannot address the cursor"},
      {"no-such-terminal", "brmksm: unknown terminal type TERM=no-such-terminal"},
  };
  for (const auto& c : cases) {
    test::SmallBbs small_bbs;
    TmuxOptions options;
    options.working_directory = small_bbs.Host("BBS/NODE1");
    options.environment = {"BRMK_DRIVES=C=" + small_bbs.dir().path(),
                           std::string("TERM=") + c.term};
    TmuxSession tmux(ThroughShell(), options);
    ASSERT_TRUE(tmux.Started());
    ASSERT_TRUE(tmux.WaitForText("ENDED 1")) << c.term << "\n" << tmux.Capture();
    EXPECT_NE(tmux.Capture().find(c.message), std::string::npos) << tmux.Capture();
  }
}

}  // namespace
}  // namespace brmk::brmksm
