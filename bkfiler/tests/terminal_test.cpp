// bkfiler in a real terminal (tmux, 80 x 25), handed over from brmksm and back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bkfiler/tests/file_list_fixture.h"
#include "bkfiler/tests/filer_bbs.h"
#include "common/text.h"
#include "tests/support/dir_builders.h"
#include "tests/support/headless_driver.h"
#include "tests/support/tmux_driver.h"

namespace brmk::bkfiler {
namespace {

using brmk::test::TmuxOptions;
using brmk::test::TmuxSession;

// The test tells the two programs apart by their prompts. Brmksm shows "Press <ENTER> to Select or
// <ESC> to Exit", which does not contain bkfiler's "Press <ESC> to Exit", so a wait for one cannot
// be met by the other's screen.
TEST(BkfilerTerminal, BrmksmHandsOverToBkfilerAndEscHandsBack) {
  test::FilerBbs bbs;
  TmuxOptions options;
  options.working_directory = bbs.Host("BBS/NODE1");
  // Each program finds the other on PATH.
  const std::string path = std::filesystem::path(BKFILER_PATH).parent_path().string() + ":" +
                           std::filesystem::path(BRMKSM_PATH).parent_path().string() + ":" +
                           std::getenv("PATH");
  // Drive C and the configuration directory both lie under the test's own directory, so the run
  // does not depend on the settings of the user who starts it.
  options.environment = {"BRMK_DRIVES=C=" + bbs.dir().path(), "PATH=" + path,
                         "XDG_CONFIG_HOME=" + bbs.Host("config")};
  // The shell prints the exit status after the program has ended, and cat then keeps the pane
  // open. Without it the session could close before "ENDED 0" is captured.
  TmuxSession tmux(
      {"/bin/sh", "-c", std::string("'") + BRMKSM_PATH + "'; echo \"ENDED $?\"; exec cat"},
      options);
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitForText("Press <ENTER> to Select or <ESC> to Exit")) << tmux.Capture();

  ASSERT_TRUE(tmux.SendKeys({"g"}));
  ASSERT_TRUE(tmux.WaitForText("Brenmark File Utility")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitForText("Press <ESC> to Exit")) << tmux.Capture();
  EXPECT_NE(tmux.CaptureRow(6).find("[A]    Edit DIR Files"), std::string::npos) << tmux.Capture();

  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  ASSERT_TRUE(tmux.WaitForText("Press <ENTER> to Select or <ESC> to Exit")) << tmux.Capture();
  // The title on row 2 confirms that the menu is brmksm's own again after the hand-back.
  EXPECT_NE(tmux.CaptureRow(2).find("Brenmark SysOp Maintenance"), std::string::npos)
      << tmux.Capture();

  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  EXPECT_TRUE(tmux.WaitForText("ENDED 0")) << tmux.Capture();
}

TEST(BkfilerTerminal, AnEditAndACopyReachTheFilesByteForByte) {
  test::FilerBbs bbs;
  // The content holds 0x1A, the DOS end-of-file character, followed by CR LF. A copy made in text
  // fashion could stop at the first or alter the others.
  bbs.Write("BBS/DL/CD/ZEBRA.ZIP", "zebra bytes\x1a\r\n");
  // Read before the program starts, because the copy adds to this file and the check at the end
  // needs the text it had.
  const std::string other_before = bbs.Read("BBS/FILES/OTHER.DIR");
  TmuxOptions options;
  options.working_directory = bbs.Host("BBS/NODE1");
  options.environment = {"BRMK_DRIVES=C=" + bbs.dir().path(),
                         "XDG_CONFIG_HOME=" + bbs.Host("config")};
  TmuxSession tmux(
      {"/bin/sh", "-c", std::string("'") + BKFILER_PATH + "'; echo \"ENDED $?\"; exec cat"},
      options);
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitForText("Press <ESC> to Exit")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendKeys({"a"}));
  ASSERT_TRUE(tmux.WaitForText("Select a Conference")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  ASSERT_TRUE(tmux.WaitForText("Select a DIR File")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  ASSERT_TRUE(tmux.WaitForText("Include files found on disk")) << tmux.Capture();
  // Files found on disk are declined. Entries made from them would end up in UTILS.DIR and break
  // the exact comparison below.
  ASSERT_TRUE(tmux.SendKeys({"n"}));
  ASSERT_TRUE(tmux.WaitForText("F1=Help")) << tmux.Capture();
  // Down moves from the first line of ZEBRA.ZIP to its continuation line, and End puts the cursor
  // behind the text, so " edited" is appended there.
  ASSERT_TRUE(tmux.SendKeys({"Down", "End"}));
  ASSERT_TRUE(tmux.SendText(" edited"));
  ASSERT_TRUE(tmux.WaitForText("more about ZEBRA.ZIP edited")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendKeys({"F4", "2", "Enter", "1", "Enter"}));
  ASSERT_TRUE(tmux.WaitForText("Copy")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  // Leaving the list asks before anything is made permanent. The file checks below depend on the
  // "y" that answers this.
  ASSERT_TRUE(tmux.WaitForText("Make these permanent?")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendKeys({"y"}));
  ASSERT_TRUE(tmux.WaitForText("Select a Conference")) << tmux.Capture();
  // One Escape leaves the conference list for the main menu, and the next one ends the program.
  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  ASSERT_TRUE(tmux.WaitForText("Press <ESC> to Exit")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  EXPECT_TRUE(tmux.WaitForText("ENDED 0")) << tmux.Capture();

  // The edited entry, stored as the 79 columns of its rows, is in both DIR files.
  const std::vector<test::DirEntryText> entries = test::FilerBbs::Entries();
  const auto row = [](const std::string& line) { return FittedText(line, 79) + "\r\n"; };
  // The entry is two rows, each 79 columns and CR LF, so 81 bytes a row and 162 in all.
  const std::string edited = row(builders::DirFileLine("ZEBRA.ZIP", "1200", "05-01-03", "Zebra")) +
                             row(builders::DirContinuationLine("more about ZEBRA.ZIP edited"));
  const std::vector<test::DirEntryText> by_name = test::FilerBbs::EntriesByName();
  // The saved file has its entries in name order, with the edited ZEBRA.ZIP last, while the backup
  // checked below keeps the order and text from before the edit.
  EXPECT_EQ(bbs.Read("BBS/FILES/UTILS.DIR"),
            test::FilerBbs::DirText({by_name[0], by_name[1]}) + edited);
  // The copied entry comes after the untouched old text, and it carries the edit made just before
  // the copy.
  EXPECT_EQ(bbs.Read("BBS/FILES/OTHER.DIR"), other_before + edited);
  EXPECT_EQ(bbs.Read("BBS/DL/OTHER/ZEBRA.ZIP"), "zebra bytes\x1a\r\n");
  EXPECT_EQ(bbs.Read("BBS/FILES/UTILS.BAK"), test::FilerBbs::DirText(entries));
}

// The file list written from a terminal is the one written without any (as cron runs it).
TEST(BkfilerTerminal, TheFileListFromATerminalIsTheListWrittenWithoutOne) {
  test::FilerBbs bbs;
  test::WriteListFixture(bbs);
  TmuxOptions options;
  options.working_directory = bbs.Host("BBS/NODE1");
  options.environment = {"BRMK_DRIVES=C=" + bbs.dir().path(),
                         "XDG_CONFIG_HOME=" + bbs.Host("config")};
  // The program path is in single quotes for the shell, and the list arguments follow outside
  // them.
  TmuxSession tmux({"/bin/sh", "-c",
                    std::string("'") + BKFILER_PATH +
                        "' /LIST FROMTERM.TXT 0-2/2/; echo \"ENDED $?\"; exec cat"},
                   options);
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitForText("ENDED 0")) << tmux.Capture();
  const std::string from_terminal = bbs.Read("BBS/NODE1/FROMTERM.TXT");
  // Checked against the fixture as well, since two lists that are wrong in the same way would
  // still equal each other.
  EXPECT_TRUE(test::MatchesListFixture(from_terminal)) << from_terminal;

  brmk::test::ProgramOptions batch;
  batch.working_dir = bbs.Host("BBS/NODE1");
  // The same drive and configuration settings as in the terminal run, so that the terminal is the
  // only difference.
  batch.extra_env = {{"BRMK_DRIVES", "C=" + bbs.dir().path()},
                     {"XDG_CONFIG_HOME", bbs.Host("config")}};
  // A session of its own detaches the program from the terminal the tests may have been started
  // in.
  batch.own_session = true;
  const brmk::test::HeadlessRun run =
      brmk::test::RunProgram({BKFILER_PATH, "/LIST", "BATCH.TXT", "0-2/2/"}, batch);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const std::string without_terminal = bbs.Read("BBS/NODE1/BATCH.TXT");
  // The same bytes, but for the time of day on the second line.
  const auto without_date = [](const std::string& list) {
    // Cuts out the text of the second line but keeps its line end: "A\r\nB\r\nC" gives second = 3
    // and the result "A\r\n\r\nC".
    const std::size_t second = list.find("\r\n") + 2;
    return list.substr(0, second) + list.substr(list.find("\r\n", second));
  };
  EXPECT_EQ(without_date(without_terminal), without_date(from_terminal));
}

}  // namespace
}  // namespace brmk::bkfiler
