// brmknode in a real terminal: tmux at 80 x 25, keys sent, the screen captured.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "brmknode/tests/node_info_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_driver.h"

namespace brmk::brmknode {
namespace {

using test::Node;
using test::TmuxOptions;
using test::TmuxSession;

class BrmknodeInTmux : public ::testing::Test {
 protected:
  TmuxOptions Options() const {
    TmuxOptions options;
    options.working_directory = dir_.path();
    // The file's directory serves as drive C, and /bin/sh stands in as the command interpreter
    // that runs the batch file.
    options.environment = {"BRMK_DRIVES=C=" + dir_.path(), "COMSPEC=/bin/sh"};
    return options;
  }
  void WriteNodeInfo(const std::vector<Node>& nodes, int hour, int minute, int second) {
    dir_.WriteFile("NODEINFO.DAT", test::NodeInfoBytes(nodes));
    // The time is set explicitly because the monitor looks for changes in the time stamp, and the
    // tests must decide whether it differs.
    ASSERT_TRUE(test::SetLocalFileTime(dir_.Path("NODEINFO.DAT"), hour, minute, second));
  }

  test::TempDir dir_;
};

TEST_F(BrmknodeInTmux, ShowsNodesFollowsTheFileAndRunsNodeBatch) {
  std::vector<Node> nodes = test::NumberedNodes(14);
  // Both texts are longer than their columns, so the line must cut them to 21 and 20 characters,
  // and the negative chat number must show as 3.
  nodes[1] = {6, -3, "ABCDEFGHIJKLMNOPQRSTUVWXY", "Springfield, Illinois US"};
  WriteNodeInfo(nodes, 11, 0, 0);
  // The mixed case shows that NODE.BAT is found whatever the case of its name on disk. The script
  // is shell text that writes its two arguments to a file.
  dir_.WriteFile("Node.Bat", "echo \"$1 $2\" > args.txt\n");
  TmuxSession session({BRMKNODE_PATH, "c:\\nodeinfo.dat"}, Options());
  ASSERT_TRUE(session.Started());
  ASSERT_TRUE(session.WaitForText("Brenmark Node Monitor Utility")) << session.Capture();
  // Node 1 is on row 9, so node 2 is on row 10.
  EXPECT_EQ(session.CaptureRow(10),
            " │ │   2  Chatting (Node 3)     ABCDEFGHIJKLMNOPQRSTU  Springfield, Illinoi │ │");
  EXPECT_NE(session.CaptureRow(6).find("Nodeinfo Reads: 1"), std::string::npos);
  EXPECT_NE(session.CaptureRow(23).find("Use ↑ ↓ or PgUp/PgDn to move, <ENTER> Selects"),
            std::string::npos);

  // A node changes on disk: the next poll, at most 2 seconds on, shows it.
  nodes[0].user = "Changed On Disk";
  // Two seconds is the smallest step sure to be noticed: the sum goes from 11 to 13, while
  // 11:00:01 would still give 11.
  WriteNodeInfo(nodes, 11, 0, 2);
  EXPECT_TRUE(session.WaitForText("Changed On Disk")) << session.Capture();
  EXPECT_NE(session.CaptureRow(6).find("Nodeinfo Reads: 2"), std::string::npos);

  // ENTER on node 12 runs NODE.BAT NODE12 12 and comes back to the monitor.
  std::vector<std::string> downs(11, "Down");
  ASSERT_TRUE(session.SendKeys(downs));
  ASSERT_TRUE(session.SendKeys({"Enter"}));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The script leaves nothing on the screen to wait for, so its output file is polled, for 10
  // seconds at most.
  while (dir_.ReadFile("args.txt").empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(dir_.ReadFile("args.txt"), "NODE12 12\n");
  EXPECT_TRUE(session.WaitForText("Brenmark Node Monitor Utility")) << session.Capture();

  ASSERT_TRUE(session.SendKeys({"Escape"}));
  int status = -1;
  ASSERT_TRUE(session.WaitForExit(&status));
  EXPECT_EQ(status, 0);
}

TEST_F(BrmknodeInTmux, FileOfWrongLengthGivesTheErrorScreen) {
  // One byte more than a record: long enough to pass the minimum, so it is the remainder that gets
  // the file refused.
  dir_.WriteFile("NODEINFO.DAT", std::string(129, 'x'));
  // A shell shows the status once the monitor has ended, and waits for a line.
  TmuxSession session(
      {"/bin/sh", "-c", "\"$0\" nodeinfo.dat; echo \"ended with $?\"; read line", BRMKNODE_PATH},
      Options());
  ASSERT_TRUE(session.Started());
  ASSERT_TRUE(session.WaitForText("Incorrect NODEINFO.DAT.dat file")) << session.Capture();
  // The name was typed in small letters and appears in capitals, as Start converts it.
  EXPECT_EQ(session.CaptureRow(9),
            " Ensure `NODEINFO.DAT' exists and is formatted with 128 byte records!");
  EXPECT_EQ(session.CaptureRow(13), "                    Press a Key");
  ASSERT_TRUE(session.SendKeys({"x"}));
  EXPECT_TRUE(session.WaitForText("ended with 1")) << session.Capture();
  // The reason appears after the error screen has gone, as the closing message left on the
  // restored command line.
  EXPECT_TRUE(session.WaitForText(
      "brmknode: NODEINFO.DAT is 129 bytes long, not a whole number of 128-byte records"))
      << session.Capture();
  ASSERT_TRUE(session.SendKeys({"Enter"}));
  EXPECT_TRUE(session.WaitForExit());
}

TEST_F(BrmknodeInTmux, AFileMovedOverNodeinfoIsShown) {
  std::vector<Node> nodes = test::NumberedNodes(3);
  WriteNodeInfo(nodes, 11, 0, 0);
  TmuxSession session({BRMKNODE_PATH, "nodeinfo.dat"}, Options());
  ASSERT_TRUE(session.Started());
  ASSERT_TRUE(session.WaitForText("Nodeinfo Reads: 1")) << session.Capture();

  // The new file has the old one's time stamp: only its being another file tells.
  nodes[2].user = "Moved Into Place";
  // Written under another name first, so that the move swaps in a complete file under the watched
  // name in one step.
  dir_.WriteFile("NODEINFO.NEW", test::NodeInfoBytes(nodes));
  ASSERT_TRUE(test::SetLocalFileTime(dir_.Path("NODEINFO.NEW"), 11, 0, 0));
  const std::string mv =
      "mv '" + dir_.Path("NODEINFO.NEW") + "' '" + dir_.Path("NODEINFO.DAT") + "'";
  ASSERT_EQ(std::system(mv.c_str()), 0);
  ASSERT_TRUE(session.WaitForText("Moved Into Place")) << session.Capture();
  // The counter goes up although both stamps give the sum 11, because a replaced file is counted
  // as a read.
  EXPECT_NE(session.CaptureRow(6).find("Nodeinfo Reads: 2"), std::string::npos);

  ASSERT_TRUE(session.SendKeys({"Escape"}));
  int status = -1;
  ASSERT_TRUE(session.WaitForExit(&status));
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace brmk::brmknode
