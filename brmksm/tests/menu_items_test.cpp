// Main-menu items E, H and K, and the editors-only command line, through the whole program on
// the headless console.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "brmksm/tests/small_bbs.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

using brmk::test::HeadlessRun;
using brmk::test::ScreenDump;

// Runs the built program as a process of its own, so these tests see only what a user would: the
// screen, the exit status, standard error and the files left behind.
class MenuItemsTest : public ::testing::Test {
 protected:
  // The environment is taken by value because drive C is added to it, replacing any BRMK_DRIVES
  // the caller passed. The wait put before the script lets the first screen come up before keys
  // arrive.
  HeadlessRun Run(const std::vector<std::string>& arguments, const std::string& script,
                  std::map<std::string, std::string> env = {}) {
    std::vector<std::string> argv = {BRMKSM_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    env["BRMK_DRIVES"] = "C=" + small_bbs_.dir().path();
    return brmk::test::RunHeadless(argv, "{wait 1}" + script, small_bbs_.Host("BBS/NODE1"), env);
  }

  test::SmallBbs small_bbs_;
};

TEST_F(MenuItemsTest, ItemsEHAndKOpenTheirScreensAndEscComesBack) {
  struct Case {
    const char* keys;
    int row, column;
    const char* text;
  };
  // Item E needs two Escs to get back to the main menu, the other two need one. The first dump in
  // the keys catches the item's screen.
  const std::vector<Case> cases = {
      {"e{wait 1}{dump}{Esc}{wait 1}{Esc}{wait 1}", 18, 8, "Path/Filename of Text Editor:"},
      {"h{wait 1}{dump}{Esc}{wait 1}", 6, 33, "Print User Records"},
      {"k{wait 1}{dump}{Esc}{wait 1}", 1, 28, "Select a SIG to Configure"},
  };
  for (const Case& c : cases) {
    const HeadlessRun run = Run({}, std::string(c.keys) + "{dump}{Esc}");
    EXPECT_EQ(run.exit_status, 0) << c.keys << run.stderr_text;
    // The script asks for two dumps and a third is expected besides them. Indexes 0 and 1 are the
    // scripted ones: the item's screen, then the main menu.
    ASSERT_EQ(run.dumps.size(), 3u) << c.keys;
    const ScreenDump screen = brmk::test::ParseScreenDump(run.dumps[0]);
    EXPECT_EQ(screen.TextAt(c.row, c.column, static_cast<int>(std::string(c.text).size())), c.text)
        << c.keys;
    EXPECT_TRUE(brmk::test::ParseScreenDump(run.dumps[1]).Contains("Brenmark SysOp Maintenance"))
        << c.keys << ": back at the main menu";
  }
}

TEST_F(MenuItemsTest, EditorsOnlyModeEndsTheProgramAfterSavingThePaths) {
  // An empty file is enough, as only its presence matters. The path is typed in lower case without
  // an extension, yet it is saved as C:\TOOLS\TD.EXE.
  small_bbs_.dir().WriteFile("TOOLS/TD.EXE", "");
  const HeadlessRun run = Run({"e"}, "{Enter}{wait 1}c:\\tools\\td{Enter}{wait 1}");
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  // The blank first line is the first path, which the opening Enter left empty.
  EXPECT_EQ(small_bbs_.dir().ReadFile("BBS/BRMKSM.CFG"), "\r\nC:\\TOOLS\\TD.EXE\r\n");
  EXPECT_FALSE(run.Final().Contains("Path/Filename")) << "the exit sequence cleared the screen";
}

TEST_F(MenuItemsTest, APrinterFailureIsRepeatedOnStandardErrorAtTheEnd) {
  // The second Enter of the run answers the failure message, and Esc then leaves the main menu.
  // The status stays 0: a printer failure does not make the program fail.
  const HeadlessRun run =
      Run({}, "h{wait 1}{PgDn}{wait 20}{Enter}{wait 1}{Esc}", {{"BRMK_LPT1", "|/nonexistent/lp"}});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_NE(run.stderr_text.find("Nothing printed: LPT1 cannot be opened (Device unavailable)."),
            std::string::npos)
      << run.stderr_text;
}

}  // namespace
}  // namespace brmk::brmksm
