// brmksm with no terminal at all, as cron runs it: a session of its own (no controlling
// terminal) and the standard streams redirected.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "brmksm/tests/small_bbs.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

using brmk::test::HeadlessRun;
using brmk::test::ProgramOptions;

class NoTerminalTest : public ::testing::Test {
 protected:
  // Runs brmksm in the node directory with `stdin_text` as its standard input.
  HeadlessRun Run(const std::vector<std::string>& arguments, const std::string& stdin_text = "") {
    std::vector<std::string> argv = {BRMKSM_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    small_bbs_.dir().WriteFile("stdin", stdin_text);
    ProgramOptions options;
    options.working_dir = small_bbs_.Host("BBS/NODE1");
    options.extra_env = {{"BRMK_DRIVES", "C=" + small_bbs_.dir().path()}, {"TERM", "xterm"}};
    options.stdin_path = small_bbs_.Host("stdin");
    options.own_session = true;
    options.timeout_seconds = 20;
    return brmk::test::RunProgram(argv, options);
  }

  test::SmallBbs small_bbs_;
};

TEST_F(NoTerminalTest, AnInteractiveStartEndsAtOnceWithOneLineOnStandardError) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"E"}}) {
    const HeadlessRun run = Run(arguments, "\x1b");
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.stderr_text,
              "brmksm: no terminal: standard input or output is not a terminal, and there is no "
              "controlling terminal (/dev/tty)\n");
    EXPECT_EQ(run.stdout_text, "");
  }
}

// A batch runs to its end with status 0 and nothing on standard error, with an empty standard
// input and with one full of keys alike. (The lone "/" below shows that those keys are never
// read.)
TEST_F(NoTerminalTest, ABatchRunsToItsEndWhateverStandardInputHolds) {
  for (const char* input : {"", "x\r\x1b\x1b"}) {
    const HeadlessRun run = Run({"/PACK/INDEX/SORT01 1/INDEX"}, input);
    EXPECT_FALSE(run.timed_out) << input;
    EXPECT_EQ(run.exit_status, 0) << input;
    EXPECT_EQ(run.stderr_text, "") << input;
  }
}

// A lone "/" waits for a key: with no terminal none can come, so it ends with a message rather
// than hanging. Were standard input taken for keys, its "x" would end the wait with status 0.
TEST_F(NoTerminalTest, ABatchThatWaitsForAKeyEndsWithAMessage) {
  const HeadlessRun run = Run({"/"}, "x");
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.stderr_text, "brmksm: waits for a key, but there is no terminal to type it on\n");
}

// A sort key out of range is passed over with the error tone and the batch goes on; the status
// says that not all of it was done, and standard error says which.
TEST_F(NoTerminalTest, ABatchWithAKeywordNotCarriedOutEndsWithAFailureStatus) {
  const HeadlessRun run = Run({"/SORT11/INDEX"});
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.stderr_text, "Sort key 11 is not 1 to 10: that sort was not done.\n");
}

// What ends the program on the screen reaches standard error, and the status tells.
TEST_F(NoTerminalTest, ABatchThatCannotOpenTheUserFilesSaysSoAndFails) {
  std::map<int, std::string> lines = test::SmallBbs::SrconfigLines();
  lines[172] = "C:\\NOWHERE\\USERS";
  small_bbs_.WriteSrconfig(lines);
  const HeadlessRun run = Run({"/INDEX"});
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.stderr_text,
            "The user file named on line 172 of SRCONFIG,\n"
            "C:\\NOWHERE\\USERS, cannot be found.\n"
            "  host path tried: " +
                small_bbs_.Host("NOWHERE/USERS") + " (BRMK_DRIVES=C=" + small_bbs_.dir().path() +
                ")\n");
}

}  // namespace
}  // namespace brmk::brmksm
