// Every program on the demo BBS, as the README tells to run it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "tests/support/headless_driver.h"
#include "tests/support/temp_dir.h"

namespace brmk {
namespace {

// Gives each test its own freshly built demo BBS in a temporary directory, so that no test sees
// files another one has changed.
class DemoTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running on a half-built BBS.
  void SetUp() override {
    ASSERT_EQ(std::system((std::string(DEMO_BBS_PATH) + " '" + dir_.path() + "'").c_str()), 0);
  }
  // C: stands for the temporary directory, so C:\BRMK\BRMKTEXT is BRMK/BRMKTEXT below it. The
  // program starts inside BRMK, where files it names without a directory end up.
  test::HeadlessRun Run(const std::string& program, const std::string& argument,
                        const std::string& script) const {
    return test::RunHeadless({program, argument}, script, dir_.Path("BRMK"),
                             {{"BRMK_DRIVES", "C=" + dir_.path()}, {"COMSPEC", "/bin/sh"}});
  }

  test::TempDir dir_;
};

TEST_F(DemoTest, BkcrcIndexesTheMessagesOfEverySig) {
  int total = 0;
  for (const char* sig : {"0000", "0001", "0002", "0003"}) {
    const test::HeadlessRun run =
        Run(BKCRC_PATH, "C:\\BRMK\\SIGS\\SIG" + std::string(sig) + ".@@@", "");
    EXPECT_EQ(run.exit_status, 0) << sig;
    const std::size_t at = run.stdout_text.find("Mesages Processed: ");
    ASSERT_NE(at, std::string::npos) << run.stdout_text;
    // The label is 19 characters long, so atoi starts at the first character after it and stops at
    // the first non-digit.
    const int count = std::atoi(run.stdout_text.c_str() + at + 19);
    EXPECT_GT(count, 0) << sig;
    // The index holds 4 bytes for each message, 48 for 12 messages. All four runs share this file,
    // so the size fits only if each run replaces the previous index.
    EXPECT_EQ(dir_.ReadFile("BRMK/bkcrc.dat").size(), 4u * static_cast<std::size_t>(count)) << sig;
    total += count;
  }
  EXPECT_GT(total, 40);
}

TEST_F(DemoTest, BrmknodeShowsTheCallersAndNodeBatchSaysSomething) {
  // Runs the builder again over the directory from SetUp, this time with --callers, before the
  // callers are looked for on the screen.
  ASSERT_EQ(std::system((std::string(DEMO_BBS_PATH) + " --callers '" + dir_.path() + "'").c_str()),
            0);
  const test::HeadlessRun run =
      Run(BRMKNODE_PATH, "C:\\BRMK\\BKSYS\\NODEINFO.DAT", "{dump}{Down}{Enter}{Esc}");
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_FALSE(run.dumps.empty());
  // The dump is taken before Down and Enter, so it shows the list as first drawn; those keys then
  // start the batch for node 2.
  const test::ScreenDump screen = test::ParseScreenDump(run.dumps[0]);
  EXPECT_TRUE(screen.Contains("MARY JOHNSON"));
  EXPECT_TRUE(screen.Contains("KEVIN NGUYEN"));
  EXPECT_NE(run.stdout_text.find("NODE.BAT was started for node 2 (first parameter: NODE2)"),
            std::string::npos)
      << run.stdout_text;
}

TEST_F(DemoTest, MkbktextEditsThePromptTexts) {
  // Esc is the only key sent, so the demo BBS must already hold the prompt file.
  const test::HeadlessRun run = Run(MKBKTEXT_PATH, "C:\\BRMK\\BRMKTEXT", "{dump}{Esc}");
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_FALSE(run.dumps.empty());
  EXPECT_TRUE(test::ParseScreenDump(run.dumps[0]).Contains("Editing: C:\\BRMK\\BRMKTEXT"));
}

}  // namespace
}  // namespace brmk
