/*
 * Checks the two ways out of the program: handing the screen to another program, and the exit
 * sequence. A test loads a small BBS into the program state, runs the code under test inside a
 * headless session, and then looks at the returned flow, the screen, the cursor, the type-ahead
 * queue and the working directory. Much of that state belongs to the whole process, so the fixture
 * sets the start directory before a test body runs, and PATH is changed through an object that
 * puts it back.
 */
#include "brmksm/program/hand_over.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
#include "tests/support/screen_dump.h"

namespace brmk::brmksm {
namespace {

// Widens the characters to the int keys that the type-ahead queue is compared with, so "A\r"
// becomes {65, 13}.
std::vector<int> Keys(const std::string& text) {
  return {text.begin(), text.end()};
}

class EndingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    small_bbs_.LoadIntoProgram();
    // A DOS path on drive C. The tests expect to end up in its host counterpart, BBS/NODE1 below
    // the test's directory.
    Program().start_directory = "C:\\BBS\\NODE1";
  }
  std::string Cwd() const { return std::filesystem::current_path().string(); }

  test::SmallBbs small_bbs_;
};

// PATH names only a directory of this test for as long as the object lives.
class PathOf {
 public:
  explicit PathOf(const std::string& directory) {
    const char* old = std::getenv("PATH");
    // The value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid after the variable changes. An unset PATH comes back as an empty one.
    old_ = old == nullptr ? "" : old;
    setenv("PATH", directory.c_str(), 1);
  }
  ~PathOf() { setenv("PATH", old_.c_str(), 1); }
  // A copy would restore PATH a second time, at the end of its own life, so copying is ruled out.
  PathOf(const PathOf&) = delete;
  PathOf& operator=(const PathOf&) = delete;

 private:
  std::string old_;
};

TEST_F(EndingTest, TheHandOverTypesTheProgramEnterAndInbrmkFromTheStartDirectory) {
  // The file name is in lower case while the test asks for BKFILER, so the search has to match
  // across case.
  small_bbs_.dir().WriteFile("bin/bkfiler", "#!/bin/sh\n");
  std::filesystem::permissions(small_bbs_.Host("bin/bkfiler"), std::filesystem::perms::owner_all);
  const PathOf path(small_bbs_.Host("bin"));
  brmk::test::HeadlessSession session;
  Flow flow;
  session.Run([&] {
    ShowMainMenuImage();
    flow = HandOver("BKFILER");
  });
  EXPECT_EQ(flow.next, Next::kEnd);
  EXPECT_EQ(flow.exit_status, 0);
  // The whole queue is compared: Enter follows the program name, but none follows INBRMK.
  EXPECT_EQ(TypeAheadQueue(), Keys("BKFILER\rINBRMK"));
  EXPECT_EQ(Cwd(), small_bbs_.Host("BBS/NODE1"));
  // What the command interpreter echoes next is black on black, on a cleared screen.
  EXPECT_EQ(TeletypeAttribute(), 0x00);
  EXPECT_EQ(session.Text(2), std::string(80, ' '));
}

TEST_F(EndingTest, AProgramThatCannotBeFoundIsNamedAndTheMenuStays) {
  small_bbs_.dir().MakeDir("bin");
  const PathOf path(small_bbs_.Host("bin"));
  // Noted before the run, to show that a hand-over that fails leaves the working directory alone.
  const std::string cwd = Cwd();
  // The key comes after the error tone, so that the flush before the wait does not take it.
  brmk::test::HeadlessSession session("{wait 20}{dump}x");
  // Starts with values that the test does not expect, so a flow that is never assigned fails the
  // check on kMainMenu.
  Flow flow{Next::kEnd, -1};
  session.Run([&] {
    ShowMainMenuImage();
    flow = HandOver("BRMKCFG");
  });
  EXPECT_EQ(flow.next, Next::kMainMenu);
  EXPECT_TRUE(TypeAheadQueue().empty());
  EXPECT_EQ(Cwd(), cwd);
  ASSERT_EQ(session.Dumps().size(), 1u);
  const brmk::test::ScreenDump shown = brmk::test::ParseScreenDump(session.Dumps()[0]);
  EXPECT_NE(shown.Text(12).find(" BRMKCFG was not found beside BRMKSM or on PATH "),
            std::string::npos)
      << shown.Text(12);
  EXPECT_NE(shown.Text(14).find("Press a Key"), std::string::npos);
  EXPECT_FALSE(session.Tones().empty());
  // The key put the menu's rows back.
  EXPECT_NE(session.Text(11).find("[F] System Configuration (BRMKCFG)"), std::string::npos)
      << session.Text(11);
}

TEST_F(EndingTest, TheExitSequenceClosesTheFilesAndLeavesAVisibleCursorAtRow3) {
  brmk::test::HeadlessSession session;
  session.Run([&] {
    // ASSERT_EQ returns from the lambda only. If opening fails, the exit sequence is skipped but
    // the expectations after the run are still checked.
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
