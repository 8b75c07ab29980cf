/*
 * Runs BatchMode on option strings in a headless session and checks what it ran and how it ended.
 * The fixture loads the small BBS, and its Run helper passes operations that just note their names
 * in ran_, so nothing is really packed, indexed or sorted. Run returns the Flow and leaves the
 * tone count, the screen and whether the script ran out in members, to be read before the next Run
 * replaces them.
 */
#include "brmksm/program/batch_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brmksm/program/program_state.h"
#include "brmksm/tests/small_bbs.h"
#include "console/console.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

class BatchModeTest : public ::testing::Test {
 protected:
  void SetUp() override { small_bbs_.LoadIntoProgram(); }

  // Runs an option string with operations that record what ran ("PACK", "INDEX", "SORT 3 1").
  // `during_pack` runs inside the pack, as if the SysOp did something meanwhile.
  Flow Run(const std::string& options, const std::string& script = "",
           const std::function<void()>& during_pack = nullptr) {
    // Some tests call Run several times, so the record of the run before has to go first.
    ran_.clear();
    BatchOperations operations{
        [&] {
          ran_.push_back("PACK");
          if (during_pack) {
            during_pack();
          }
          return kBackToMenu;
        },
        [&] {
          ran_.push_back("INDEX");
          return kBackToMenu;
        },
        [&](BatchSort sort) {
          ran_.push_back("SORT " + std::to_string(sort.sort_key) + " " +
                         std::to_string(sort.order_flag));
          return kBackToMenu;
        },
    };
    brmk::test::HeadlessSession session(script);
    // These values stay if the script runs out while BatchMode still waits, since the assignment
    // in the lambda is then not reached.
    Flow flow{Next::kMainMenu, -1};
    ran_out_ = session.Run([&] { flow = BatchMode(options, operations); });
    tones_ = session.Tones().size();
    screen_ = session.Parsed();
    return flow;
  }

  test::SmallBbs small_bbs_;
  std::vector<std::string> ran_;
  std::size_t tones_ = 0;
  bool ran_out_ = false;
  brmk::test::ScreenDump screen_;
};

using Ran = std::vector<std::string>;

TEST_F(BatchModeTest, RunsTheKeywordsInOrderAndExits) {
  const struct {
    const char* options;
    Ran ran;
  } cases[] = {
      {"/PACK", {"PACK"}},
      {"/PACK/INDEX/SORT01 1", {"PACK", "INDEX", "SORT 1 1"}},
      {"//PACK", {"PACK"}},        // empty tokens before the first keyword are skipped
      {"/PACK//INDEX", {"PACK"}},  // an empty token after one ends the batch
      {"/SORT3,1", {"SORT 3 1"}},
      {"/SORT3", {"SORT 3 0"}},
      {"/SORT10", {"SORT 10 0"}},
      {"/HELLO/INDEX", {"INDEX"}},  // an unknown token is ignored
      {"/ PACK /\tINDEX", {"PACK", "INDEX"}},
  };
  for (const auto& c : cases) {
    const Flow flow = Run(c.options);
    EXPECT_EQ(ran_, c.ran) << c.options;
    EXPECT_EQ(flow.next, Next::kExit) << c.options;
    EXPECT_FALSE(ran_out_) << c.options;
    EXPECT_EQ(tones_, 0u) << c.options;
  }
}

TEST_F(BatchModeTest, ASortKeyOutsideOneToTenSoundsTheErrorToneAndGoesOn) {
  // 11 lies above the range; SORT0 and a bare SORT both give key 0, below it.
  for (const char* options : {"/SORT011/INDEX", "/SORT0/INDEX", "/SORT/INDEX"}) {
    const Flow flow = Run(options);
    EXPECT_EQ(flow.next, Next::kExit);
    // The sort was not done: the status and the closing message say so.
    EXPECT_EQ(flow.exit_status, 1) << options;
    EXPECT_EQ(ran_, Ran{"INDEX"}) << options;
    // One error tone is made of four tones, so 4 means that it sounded once.
    EXPECT_EQ(tones_, 4u) << options;
  }
}

TEST_F(BatchModeTest, ALoneSlashWaitsWithTheMenuShownUntilAKeyEndsTheProgram) {
  const Flow flow = Run("/", "{wait 100}x");
  EXPECT_TRUE(ran_.empty());
  // kEnd tells a program ended by a key from a batch that ran out of tokens, which gives kExit.
  EXPECT_EQ(flow.next, Next::kEnd);
  EXPECT_EQ(flow.exit_status, 0);
  EXPECT_EQ(screen_.TextAt(2, 28, 26), "Brenmark SysOp Maintenance");

  // Without a key it goes on waiting.
  Run("/");
  EXPECT_TRUE(ran_out_);
  EXPECT_TRUE(ran_.empty());
}

TEST_F(BatchModeTest, AKeyPressedDuringTheBatchEndsItBeforeTheNextKeyword) {
  // The key arrives while PACK runs, so PACK completes and INDEX is not started.
  const Flow flow = Run("/PACK/INDEX", "", [] { StuffKeys("x"); });
  EXPECT_EQ(ran_, Ran{"PACK"});
  EXPECT_EQ(flow.next, Next::kEnd);

  // Here the key is waiting before the batch starts, so not even PACK runs.
  EXPECT_EQ(Run("/PACK/INDEX", "x").next, Next::kEnd);
  EXPECT_TRUE(ran_.empty());
}

TEST_F(BatchModeTest, AnOperationThatEndsTheProgramEndsTheBatch) {
  // Index and sort are null, so the batch has to stop at PACK, and PACK's status 1 must come back
  // unchanged.
  BatchOperations operations{[] { return Flow{Next::kEnd, 1}; }, nullptr, nullptr};
  brmk::test::HeadlessSession session;
  Flow flow;
  session.Run([&] { flow = BatchMode("/PACK/INDEX", operations); });
  EXPECT_EQ(flow.next, Next::kEnd);
  EXPECT_EQ(flow.exit_status, 1);
}

}  // namespace
}  // namespace brmk::brmksm
