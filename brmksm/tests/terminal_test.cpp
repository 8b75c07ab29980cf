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
  return {"/bin/sh", "-c",
          std::string("'") + BRMKSM_PATH + "'; echo \"ENDED $?\"; exec cat"};
}

TEST(BrmksmTerminal, ShowsTheMainMenuInANodeDirectoryAndEscLeavesAUsableTerminal) {
  test::SmallBbs small_bbs;
  TmuxOptions options;
  options.working_directory = small_bbs.Host("BBS/NODE1");
  options.environment = {"BRMK_DRIVES=C=" + small_bbs.dir().path()};
  TmuxSession tmux(ThroughShell(), options);
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitForText("Press <ENTER> to Select or <ESC> to Exit")) << tmux.Capture();
  EXPECT_EQ(tmux.CaptureRow(2).substr(0, 57).find("Brenmark SysOp Maintenance"), 27u)
      << tmux.Capture();
  const std::string row6 = tmux.CaptureRow(6);
  EXPECT_NE(row6.find("[A] Edit Users"), std::string::npos) << tmux.Capture();
  EXPECT_NE(row6.find("[I] Sort User Records"), std::string::npos);
  EXPECT_NE(tmux.CaptureRow(18).find("Use ^ v or Press a letter to Select"), std::string::npos);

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
