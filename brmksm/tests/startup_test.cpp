/*
 * Runs StartUp inside the test process on the headless console and checks the program state it
 * leaves behind. Start resets that state and goes back to the NODE1 directory before each run,
 * because a successful start moves the process to the BBS home directory. One test can therefore
 * start the program several times with different command tails.
 */
#include "brmksm/program/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "brmksm/program/program_state.h"
#include "brmksm/tests/small_bbs.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

class StartUpTest : public ::testing::Test {
 protected:
  Flow Start(std::string_view command_tail, int display_kind = 7) {
    ResetProgram();
    std::filesystem::current_path(small_bbs_.Host("BBS/NODE1"));
    brmk::test::HeadlessSession session("", display_kind);
    // Begins as kEnd so that a StartUp which never returns, and so never assigns it, cannot pass
    // for one that went on to the main menu.
    Flow flow{Next::kEnd, -1};
    session.Run([&] { flow = StartUp(command_tail); });
    return flow;
  }

  test::SmallBbs small_bbs_;
};

TEST_F(StartUpTest, ReadsTheConfigurationAndGoesToTheHomeDirectory) {
  small_bbs_.dir().WriteFile("BBS/BRMKSM.CFG", "C:\\TOOLS\\QE.EXE\r\nC:\\TOOLS\\TD.EXE\r\n");
  ASSERT_EQ(Start("").next, Next::kMainMenu);
  const ProgramState& state = Program();
  EXPECT_EQ(state.start_directory, "C:\\BBS\\NODE1");
  EXPECT_EQ(std::filesystem::current_path().string(), small_bbs_.Host("BBS"));
  EXPECT_EQ(state.config.user_file, "C:\\BBS\\USERS");
  EXPECT_EQ(state.config.sig_count, 2);
  EXPECT_EQ(state.sig.conference_count, 3);
  EXPECT_EQ(state.user_files.record_count, 3);
  EXPECT_EQ(state.text_editor_path, "C:\\TOOLS\\QE.EXE");
  EXPECT_EQ(state.graphics_editor_path, "C:\\TOOLS\\TD.EXE");
  EXPECT_FALSE(state.monochrome);
  EXPECT_FALSE(state.batch_mode);
  EXPECT_EQ(state.program_directory.back(), '/');
}

TEST_F(StartUpTest, TakesTheModeFromTheCommandLineAndTheDisplayKind) {
  ASSERT_EQ(Start("/pack", 6).next, Next::kMainMenu);
  EXPECT_TRUE(Program().batch_mode);
  EXPECT_EQ(Program().option_string, "/PACK");
  EXPECT_TRUE(Program().monochrome);
  // This BBS has no BRMKSM.CFG unless a test writes one; start-up still succeeds and leaves the
  // editor path empty.
  EXPECT_TRUE(Program().text_editor_path.empty()) << "no BRMKSM.CFG";

  ASSERT_EQ(Start("e").next, Next::kMainMenu);
  EXPECT_TRUE(Program().editors_only);
}

}  // namespace
}  // namespace brmk::brmksm
