#include "brmksm/program/hand_over.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "brmksm/bbs/user_files.h"
#include "brmksm/menu/main_menu.h"
#include "brmksm/program/exit_sequence.h"
#include "brmksm/program/program_state.h"
#include "brmksm/tests/small_bbs.h"
#include "console/console.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

std::vector<int> Keys(const std::string& text) {
  return {text.begin(), text.end()};
}

class EndingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    small_bbs_.LoadIntoProgram();
    Program().start_directory = "C:\\BBS\\NODE1";
  }
  std::string Cwd() const { return std::filesystem::current_path().string(); }

  test::SmallBbs small_bbs_;
};

TEST_F(EndingTest, TheHandOverTypesTheProgramEnterAndInbrmkFromTheStartDirectory) {
  brmk::test::HeadlessSession session;
  Flow flow;
  session.Run([&] {
    ShowMainMenuImage();
    flow = HandOver("BKFILER");
  });
  EXPECT_EQ(flow.next, Next::kEnd);
  EXPECT_EQ(flow.exit_status, 0);
  EXPECT_EQ(TypeAheadQueue(), Keys("BKFILER\rINBRMK"));
  EXPECT_EQ(Cwd(), small_bbs_.Host("BBS/NODE1"));
  // What the command interpreter echoes next is black on black, on a cleared screen.
  EXPECT_EQ(TeletypeAttribute(), 0x00);
  EXPECT_EQ(session.Text(2), std::string(80, ' '));
}

TEST_F(EndingTest, TheExitSequenceClosesTheFilesAndLeavesAVisibleCursorAtRow3) {
  brmk::test::HeadlessSession session;
  session.Run([&] {
    ASSERT_EQ(OpenUserFiles().next, Next::kMainMenu);
    ShowMainMenuImage();
    Locate(std::nullopt, std::nullopt, false, 9, 11);
    ExitSequence();
  });
  EXPECT_EQ(Program().user_files.users, kNoHandle);
  EXPECT_EQ(Cwd(), small_bbs_.Host("BBS/NODE1"));
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(session.Text(row), std::string(80, ' ')) << row;
  }
  EXPECT_EQ(Cursor().row, 3);
  EXPECT_EQ(Cursor().column, 1);
  EXPECT_TRUE(Cursor().visible);
  EXPECT_EQ(Cursor().first_scan_line, 11);
  EXPECT_EQ(Cursor().last_scan_line, 13);
  EXPECT_EQ(TeletypeAttribute(), 0x07);
}

}  // namespace
}  // namespace brmk::brmksm
