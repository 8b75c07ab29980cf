/*
 * Checks the test that lets a function go ahead only when no node has a user, against a small BBS
 * on disk and a headless screen. Each case writes a node file or injects a file error, then calls
 * Run, which records the result, the elapsed ticks, the tones and the screen. Quiet passes and
 * refusals with a message are both covered, along with the restoring of the screen underneath.
 */
#include "brmksm/bbs/all_nodes_down.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brmksm/menu/main_menu.h"
#include "brmksm/program/program_state.h"
#include "brmksm/tests/small_bbs.h"
#include "common/clock.h"
#include "common/files.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

namespace b = brmk::builders;

class AllNodesDownTest : public ::testing::Test {
 protected:
  void SetUp() override { small_bbs_.LoadIntoProgram(); }
  // An injected fault would otherwise still be active in the next test if an assertion ended this
  // one early.
  void TearDown() override { ClearFaults(); }

  void WriteNodes(const std::vector<b::NodeRecord>& nodes) {
    small_bbs_.dir().WriteBytes("BBS/BKSYS/NODEINFO.DAT", b::NodeInfo(nodes));
  }

  // Runs the test over the main menu screen; `screen_during` gets the screen while the
  // message shows (when there is one).
  bool Run(int display_kind = 7, std::string* screen_during = nullptr) {
    // Set before the menu is drawn, so that the program's flag and the session's display kind
    // agree; kind 6 is the monochrome one.
    Program().monochrome = display_kind == 6;
    brmk::test::HeadlessSession session("{dump}", display_kind);
    bool result = false;
    std::string before;
    session.Run([&] {
      ShowMainMenuImage();
      before = session.Screen();
      const std::int64_t start = TickCount();
      result = AllNodesDown();
      ticks_ = TickCount() - start;
    });
    EXPECT_EQ(session.Screen(), before) << "the screen under the message came back";
    tones_ = session.Tones().size();
    // Without a dump the caller's string stays as it was.
    if (screen_during != nullptr && !session.Dumps().empty()) {
      *screen_during = session.Dumps().front();
    }
    return result;
  }

  test::SmallBbs small_bbs_;
  std::int64_t ticks_ = 0;
  std::size_t tones_ = 0;
};

TEST_F(AllNodesDownTest, BlankOrNulNamesMeanEveryNodeIsDown) {
  std::vector<b::NodeRecord> nodes(4);
  nodes[1].user_name = "";  // blanks
  b::Bytes bytes = b::NodeInfo(nodes);
  // Records are 128 bytes with the name at offset 6, so this is byte 262, the first name character
  // of record 2.
  bytes[128 * 2 + 6] = 0;    // NUL
  bytes[128 * 3 + 6] = 32;   // blank
  bytes[128 * 3 + 7] = 'X';  // only the first character counts
  small_bbs_.dir().WriteBytes("BBS/BKSYS/NODEINFO.DAT", bytes);
  EXPECT_TRUE(Run());
  EXPECT_TRUE(Program().all_nodes_down);
  EXPECT_EQ(tones_, 0u);
  EXPECT_EQ(ticks_, 0);
}

TEST_F(AllNodesDownTest, ANameInAnyRecordRefusesWithTheMessage) {
  // First, middle and last of four records, so a scan that starts late or stops early is caught.
  for (const int node : {0, 1, 3}) {
    std::vector<b::NodeRecord> nodes(4);
    nodes[static_cast<std::size_t>(node)].user_name = "!";  // code 33, the lowest that counts
    WriteNodes(nodes);
    std::string during;
    EXPECT_FALSE(Run(7, &during)) << "record " << node;
    EXPECT_FALSE(Program().all_nodes_down);
    EXPECT_EQ(tones_, 4u) << "the error tone";
    EXPECT_GE(ticks_, 54) << "record " << node;
    const brmk::test::ScreenDump dump = brmk::test::ParseScreenDump(during);
    EXPECT_EQ(dump.TextAt(13, 15, 50), " ALL Nodes must be down to perform this function! ");
    EXPECT_EQ(dump.AttrAt(13, 15), "74");
    // The coloured area reaches one row and two columns beyond the frame, whose corners are at row
    // 12, column 14 and row 14, column 66.
    EXPECT_EQ(dump.AttrAt(11, 12), "5E");
    EXPECT_EQ(dump.AttrAt(15, 68), "5E");
    EXPECT_EQ(dump.TextAt(12, 14, 1), "╒");
    EXPECT_EQ(dump.TextAt(14, 66, 1), "╛");
    EXPECT_EQ(dump.TextAt(13, 14, 1), "│");
  }
}

TEST_F(AllNodesDownTest, TheMonochromeMessageUsesItsOwnAttributes) {
  std::vector<b::NodeRecord> nodes(2);
  nodes[1].user_name = "MARY";
  WriteNodes(nodes);
  std::string during;
  EXPECT_FALSE(Run(6, &during));
  const brmk::test::ScreenDump dump = brmk::test::ParseScreenDump(during);
  EXPECT_EQ(dump.AttrAt(13, 15), "0F");
  EXPECT_EQ(dump.AttrAt(12, 14), "70");
}

TEST_F(AllNodesDownTest, AMissingOrEmptyFilePassesAnUnreadableOneRefuses) {
  WriteNodes({});
  EXPECT_TRUE(Run());

  std::filesystem::remove(small_bbs_.Host("BBS/BKSYS/NODEINFO.DAT"));
  EXPECT_TRUE(Run());
  EXPECT_EQ(tones_, 0u);

  // These nodes have no user names, so the refusal below can only come from the failed read.
  WriteNodes(std::vector<b::NodeRecord>(2));
  InjectFault("read", 57);
  EXPECT_FALSE(Run());
  EXPECT_EQ(tones_, 4u);
  // Removes the read fault, leaving the open failure as the sole cause of the next refusal. Unlike
  // a missing file, one that exists but cannot be opened must refuse.
  ClearFaults();

  InjectFault("open", 75);
  EXPECT_FALSE(Run());
}

}  // namespace
}  // namespace brmk::brmksm
