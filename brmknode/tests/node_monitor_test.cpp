/*
 * Runs the node monitor on a headless console with a virtual clock and checks the screens it
 * draws. The fixture maps drives C: and D: to temporary directories and writes a NODEINFO.DAT
 * whose time stamp is set by hand, since polling goes by that stamp. Most tests start a
 * NodeMonitor inside a session, feed it keys through Press or time through run_for, and then read
 * text and attributes back by row and column. The last two tests call the polling arithmetic
 * directly, without a screen.
 */
#include "brmknode/node_monitor.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "brmknode/tests/node_info_fixture.h"
#include "common/clock.h"
#include "common/errors.h"
#include "common/files.h"
#include "console/console.h"
#include "console/keys.h"
#include "tests/support/headless_driver.h"
#include "tests/support/temp_dir.h"

namespace brmk::brmknode {
namespace {

using test::HeadlessSession;
using test::Node;
using test::ParseScreenDump;
using test::ScreenDump;

// The console kinds given to HeadlessSession; each has its own golden screen.
constexpr int kColour = 7;
constexpr int kMono = 6;

// The nodes of the golden screens: every kind of field, a 25-character name, chat -3.
const std::vector<Node> kFiveNodes = {
    {2, 0, "", ""},
    {6, -3, "ABCDEFGHIJKLMNOPQRSTUVWXY", "Springfield, Illinois US"},
    {5, 7, "Jo Smith", "Here"},
    {0, 0, "Nobody Special", "Nowhere"},
    {200, 9, "Code Two Hundred", "Somewhere"},
};

// A golden file that cannot be opened gives an empty string, so the comparison with the screen
// fails instead of passing unnoticed.
std::string Golden(const std::string& name) {
  std::ifstream in(std::string(BRMKNODE_GOLDEN_DIR) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The node numbers shown on rows 9 onward (up to the inner box's bottom line).
std::vector<int> NodesShown(const ScreenDump& screen) {
  std::vector<int> nodes;
  // Rows 9 to 21 are the thirteen node lines of a full page. The number is right-aligned in
  // columns 5-8, and stoi skips the blanks before it, so "  12" gives 12.
  for (int row = 9; row <= 21; ++row) {
    const std::string number = screen.TextAt(row, 5, 4);
    if (number.find_first_not_of(' ') == std::string::npos) {
      break;
    }
    nodes.push_back(std::stoi(number));
  }
  return nodes;
}

// The rows whose columns 6-75 are in the highlight attribute of the colour set.
std::vector<int> HighlightedRows(const ScreenDump& screen) {
  std::vector<int> rows;
  for (int row = 1; row <= 25; ++row) {
    // One cell in another attribute rules the row out, so a highlight that covers only part of a
    // line is not counted.
    bool lit = true;
    for (int column = 6; column <= 75; ++column) {
      lit = lit && screen.AttrAt(row, column) == "0E";
    }
    if (lit) {
      rows.push_back(row);
    }
  }
  return rows;
}

// Presses keys one by one, each handled by one pass of the main loop. Pre: none is ESC.
void Press(NodeMonitor& monitor, const std::vector<int>& keys) {
  for (int key : keys) {
    // A negative key stands for an extended key and goes in as two bytes, zero and then the code:
    // -80 becomes 0, 80. The braces build the string from two characters; a C string would end at
    // the zero byte.
    StuffKeys(key < 0 ? std::string{'\0', static_cast<char>(-key)}
                      : std::string(1, static_cast<char>(key)));
    // A failed assertion leaves only this helper; the calling test records the failure and goes
    // on.
    ASSERT_TRUE(monitor.Pass());
  }
}

// Runs passes of the main loop until `ticks` virtual ticks have gone by.
void run_for(NodeMonitor& monitor, std::int64_t ticks) {
  const std::int64_t start = TickCount();
  // The loop ends only when more than `ticks` have passed, so run_for(monitor, 36) covers at least
  // 37 ticks and a poll due after 36 is sure to fall inside it. It relies on the passes themselves
  // moving the virtual clock on.
  while (TickCount() - start <= ticks) {
    ASSERT_TRUE(monitor.Pass());
  }
}

// Each test runs in a temporary directory that is drive C:, with NODEINFO.DAT in it.
class NodeMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The working directory belongs to the whole process, so it is kept here for TearDown to put
    // back.
    old_dir_ = std::filesystem::current_path();
    dir_.MakeDir("d");
    // D: is a subdirectory of C:'s directory, which lets a test start the monitor from a drive
    // other than the one holding the file.
    setenv("BRMK_DRIVES", ("C=" + dir_.path() + ";D=" + dir_.Path("d")).c_str(), 1);
    std::filesystem::current_path(dir_.path());
  }
  // Leaves the temporary directory before dir_ is destroyed, which happens after TearDown.
  void TearDown() override {
    std::filesystem::current_path(old_dir_);
    unsetenv("BRMK_DRIVES");
  }
  void WriteNodeInfo(const std::vector<Node>& nodes, int hour = 10, int minute = 4,
                     int second = 20) {
    dir_.WriteFile("NodeInfo.Dat", test::NodeInfoBytes(nodes));
    // Must follow the write, because writing gives the file the current time. The default 10:04:20
    // has the sum 10 + 4 + 20 = 34, which the polling tests build on.
    ASSERT_TRUE(test::SetLocalFileTime(dir_.Path("NodeInfo.Dat"), hour, minute, second));
  }

  test::TempDir dir_;
  std::filesystem::path old_dir_;
};

TEST_F(NodeMonitorTest, FiveNodesDrawTheWholeScreenAndPagingDoesNothing) {
  WriteNodeInfo(kFiveNodes);
  struct Case {
    int kind;
    const char* golden;
  };
  for (const Case& test :
       {Case{kColour, "five_nodes_colour.txt"}, Case{kMono, "five_nodes_mono.txt"}}) {
    // The script only waits, so the keys that arrive are those sent by Press.
    HeadlessSession session("{wait 100000}", test.kind);
    session.Run([&] {
      NodeMonitor monitor;
      // The leading blanks, the tab and the lower case are deliberate: Start has to accept the
      // name as it may stand on a command line.
      ASSERT_TRUE(monitor.Start("  \tc:\\nodeinfo.dat"));
      const std::string screen = session.Screen();
      EXPECT_EQ(screen, Golden(test.golden)) << test.golden;
      // Five nodes fit in the thirteen rows, so there is no other page to go to and the whole
      // screen must stay as it was.
      Press(monitor, {key::kPgDn});
      EXPECT_EQ(session.Screen(), screen) << "PgDn with 5 nodes";
      Press(monitor, {key::kPgUp});
      EXPECT_EQ(session.Screen(), screen) << "PgUp with 5 nodes";
      EXPECT_EQ(Cursor().row, 2);
      EXPECT_EQ(Cursor().column, 56);
      EXPECT_FALSE(Cursor().visible);
    });
  }
}

TEST_F(NodeMonitorTest, BadFileGivesTheErrorScreen) {
  struct Case {
    const char* what;
    int length_bytes;  // -1: no file
  };
  // The lengths lie one byte below a record, one byte above, and between one record and two; none
  // is a multiple of 128.
  const Case cases[] = {
      {"127 bytes", 127}, {"129 bytes", 129}, {"200 bytes", 200}, {"missing", -1}};
  for (const Case& test : cases) {
    // Clears away the file of the case before, so that the "missing" case really has none.
    // Removing a file that is not there is no error.
    std::filesystem::remove(dir_.Path("NodeInfo.Dat"));
    if (test.length_bytes >= 0) {
      dir_.WriteFile("NodeInfo.Dat", std::string(static_cast<std::size_t>(test.length_bytes), 'x'));
    }
    // The dump is taken while the error screen waits for a key, and the x then ends the wait.
    // Afterwards the screen is already restored, so the checks below need the dump.
    HeadlessSession session("{dump}x");
    EXPECT_FALSE(session.Run([] { EXPECT_EQ(RunNodeMonitor("nodeinfo.dat"), 1); })) << test.what;
    ASSERT_EQ(session.Dumps().size(), 1u) << test.what;
    const ScreenDump screen = ParseScreenDump(session.Dumps()[0]);
    const std::string ensure =
        " Ensure `NODEINFO.DAT' exists and is formatted with 128 byte records! ";
    EXPECT_EQ(screen.TextAt(7, 1, 33), " Incorrect NODEINFO.DAT.dat file ") << test.what;
    EXPECT_EQ(screen.TextAt(9, 1, static_cast<int>(ensure.size())), ensure) << test.what;
    EXPECT_EQ(screen.TextAt(11, 1, 55),
              " BRMKNODE Syntax:  brmknode c:\\brmk\\bksys\\nodeinfo.dat ")
        << test.what;
    EXPECT_EQ(screen.TextAt(13, 20, 13), " Press a Key ") << test.what;
    // Bright yellow on red; red on grey with the path in bright blue; bright cyan on green and
    // bright white on red; blinking bright white on red.
    EXPECT_EQ(screen.AttrAt(7, 1), "4E");
    EXPECT_EQ(screen.AttrAt(7, 33), "4E");
    // Columns 10 to 21 hold the twelve characters of NODEINFO.DAT, and 9 and 22 the quotes round
    // it, so these four cells fix both edges of the colour change.
    EXPECT_EQ(screen.AttrAt(9, 9), "74");
    EXPECT_EQ(screen.AttrAt(9, 10), "79");
    EXPECT_EQ(screen.AttrAt(9, 21), "79");
    EXPECT_EQ(screen.AttrAt(9, 22), "74");
    // Columns 18 and 19 are the two blanks between "Syntax:" and the command; the background
    // changes from one to the other.
    EXPECT_EQ(screen.AttrAt(11, 18), "2B");
    EXPECT_EQ(screen.AttrAt(11, 19), "4F");
    EXPECT_EQ(screen.AttrAt(13, 20), "CF");
    EXPECT_EQ(screen.Text(1), std::string(80, ' '));
    // After the key the start-up screen is back.
    EXPECT_EQ(session.Text(7), std::string(80, ' ')) << test.what;
  }
}

TEST_F(NodeMonitorTest, HeaderRecordAloneShowsNoNodeLine) {
  // No nodes still leaves record 0, so the file is a valid 128 bytes long.
  WriteNodeInfo({});
  HeadlessSession session("{wait 100000}");
  session.Run([&] {
    NodeMonitor monitor;
    ASSERT_TRUE(monitor.Start("NODEINFO.DAT"));
    std::string inner_bottom = " │ └";
    // The line is 4 + 72 + 4 = 80 columns wide, and 72 is also the width of a node line. It is
    // appended piece by piece because the box character takes more than one byte.
    for (int i = 0; i < 72; ++i) {
      inner_bottom += "─";
    }
    // With no node lines, the bottom of the inner box moves up to row 9, where node 1 would stand.
    EXPECT_EQ(session.Text(9), inner_bottom + "┘ │ ");
    EXPECT_EQ(session.Parsed().TextAt(10, 12, 3), "Use");
    const std::string screen = session.Screen();
    EXPECT_TRUE(HighlightedRows(session.Parsed()).empty());
    Press(monitor, {key::kDown, key::kPgDn, key::kUp, key::kPgUp});
    EXPECT_EQ(session.Screen(), screen);
  });
}

std::vector<int> Range(int first, int last) {
  std::vector<int> nodes;
  for (int n = first; n <= last; ++n) {
    nodes.push_back(n);
  }
  return nodes;
}

// Keys pressed in turn, and the nodes shown and the highlighted row after each.
struct Step {
  const char* what;
  std::vector<int> keys;
  std::vector<int> nodes;
  // The screen row, with 9 for the first node shown: node 5 in a list starting at node 1 is on row
  // 9 + 4 = 13.
  int highlighted_row;
  int selected;
};

void RunSteps(const std::vector<Step>& steps) {
  HeadlessSession session("{wait 100000}");
  session.Run([&] {
    // One monitor goes through all the steps, so each step starts from the list and selection the
    // one before it left.
    NodeMonitor monitor;
    ASSERT_TRUE(monitor.Start("NODEINFO.DAT"));
    for (const Step& step : steps) {
      Press(monitor, step.keys);
      EXPECT_EQ(NodesShown(session.Parsed()), step.nodes) << step.what;
      // Comparing with a one-element list also fails when a second row is still lit.
      EXPECT_EQ(HighlightedRows(session.Parsed()), std::vector<int>{step.highlighted_row})
          << step.what;
      EXPECT_EQ(monitor.SelectedNode(), step.selected) << step.what;
    }
  });
}

// PgDn from node 5 leads to node 18, which is both 5 + 13 and the last start that fills the page,
// 30 - 12. The selection goes to the top row each time, and PgUp takes off 13 again: 18 - 13 = 5.
TEST_F(NodeMonitorTest, PagingThirtyNodes) {
  WriteNodeInfo(test::NumberedNodes(30));
  RunSteps({
      {"node 5 selected", {key::kDown, key::kDown, key::kDown, key::kDown}, Range(1, 13), 13, 5},
      {"PgDn shows 18-30", {key::kPgDn}, Range(18, 30), 9, 18},
      {"a second PgDn does nothing", {key::kPgDn}, Range(18, 30), 9, 18},
      {"PgUp from 18 shows 5-17", {key::kPgUp}, Range(5, 17), 9, 5},
  });
}

// Fourteen nodes are one more than the page holds, so node 2 is the last possible start: PgDn from
// node 1 stops there instead of going 13 on.
TEST_F(NodeMonitorTest, FourteenNodesScrollAndPage) {
  WriteNodeInfo(test::NumberedNodes(14));
  // From node 1, twelve presses reach row 21 and the thirteenth has to scroll. The twelve Ups then
  // walk from node 14 on row 21 to node 2 on row 9 with the list standing still.
  const std::vector<int> downs(13, key::kDown);
  const std::vector<int> ups(12, key::kUp);
  RunSteps({
      {"PgDn from node 1 shows 2-14", {key::kPgDn}, Range(2, 14), 9, 2},
      {"PgUp from node 2 shows 1-13", {key::kPgUp}, Range(1, 13), 9, 1},
      {"Down past the last row scrolls: node 14 on row 21", downs, Range(2, 14), 21, 14},
      {"Right at node 14 does nothing", {key::kRight}, Range(2, 14), 21, 14},
      {"Up to node 2 on row 9 does not scroll", ups, Range(2, 14), 9, 2},
      {"Left past the first row scrolls back", {key::kLeft}, Range(1, 13), 9, 1},
      {"Left at node 1 does nothing", {key::kLeft}, Range(1, 13), 9, 1},
      {"other keys are ignored", {'x', key::kF1, key::kHome}, Range(1, 13), 9, 1},
  });
}

TEST_F(NodeMonitorTest, ChangeOnDiskIsShownWithinOnePoll) {
  std::vector<Node> nodes = test::NumberedNodes(3);
  WriteNodeInfo(nodes, 10, 4, 20);
  // Node 2 is selected first; its highlight must survive the refresh.
  HeadlessSession session("{Down}{wait 100000}");
  session.Run([&] {
    NodeMonitor monitor;
    ASSERT_TRUE(monitor.Start("NODEINFO.DAT"));
    EXPECT_EQ(session.Parsed().TextAt(6, 56, 17), "Nodeinfo Reads: 1");
    // Gives the monitor passes in which to take the Down from the script before the file changes.
    run_for(monitor, 2);
    EXPECT_EQ(monitor.SelectedNode(), 2);

    // 10:20:04 has the same hour + minute + second as 10:04:20: the change is not noticed.
    nodes[0].user = "Changed Once";
    WriteNodeInfo(nodes, 10, 20, 4);
    // Three poll intervals, so an unchanged line means that the change was missed and not merely
    // that no poll had come yet.
    run_for(monitor, 3 * 36);
    EXPECT_EQ(session.Parsed().TextAt(9, 33, 12), "User 1      ");
    EXPECT_EQ(session.Parsed().TextAt(6, 56, 17), "Nodeinfo Reads: 1");

    // Seconds count in the 2-second steps of a directory entry: 10:20:05 reads as 10:20:04.
    WriteNodeInfo(nodes, 10, 20, 5);
    run_for(monitor, 3 * 36);
    EXPECT_EQ(session.Parsed().TextAt(9, 33, 12), "User 1      ");

    // A different sum is noticed at the next poll, at most 2 seconds of 18 ticks later.
    nodes[1].user = "Changed Twice";
    // 10 + 20 + 6 = 36 differs from the 34 seen so far. The read brings in the earlier edit of
    // node 1 as well, which had been on disk unnoticed.
    WriteNodeInfo(nodes, 10, 20, 6);
    run_for(monitor, 36);
    EXPECT_EQ(session.Parsed().TextAt(9, 33, 12), "Changed Once");
    EXPECT_EQ(session.Parsed().TextAt(10, 33, 13), "Changed Twice");
    // The count goes up only when the file is read again; the polls that found nothing new left it
    // at 1.
    EXPECT_EQ(session.Parsed().TextAt(6, 56, 17), "Nodeinfo Reads: 2");
    EXPECT_EQ(monitor.SelectedNode(), 2);
    // Attrs gives two hex digits a column, so offset 10 is column 6 and the four digits cover
    // columns 6 and 7.
    EXPECT_EQ(session.Attrs(10).substr(10, 4), "0E0E");
    EXPECT_EQ(session.Attrs(9).substr(10, 4), "7070");
  });
}

TEST_F(NodeMonitorTest, AFileRenamedOverItOrMadeAnewIsReadAgain) {
  std::vector<Node> nodes = test::NumberedNodes(3);
  WriteNodeInfo(nodes);
  // Every new file gets the old one's time stamp, so that only its being another file tells.
  const auto replace_with = [&](const std::string& user) {
    nodes[0].user = user;
    // Written under another name first: while the old file still exists, the new one cannot be the
    // same file, and its time is already set when it takes the old name.
    dir_.WriteFile("NODEINFO.NEW", test::NodeInfoBytes(nodes));
    ASSERT_TRUE(test::SetLocalFileTime(dir_.Path("NODEINFO.NEW"), 10, 4, 20));
    std::filesystem::rename(dir_.Path("NODEINFO.NEW"), dir_.Path("NodeInfo.Dat"));
  };
  HeadlessSession session("{wait 100000}");
  session.Run([&] {
    NodeMonitor monitor;
    ASSERT_TRUE(monitor.Start("NODEINFO.DAT"));
    replace_with("Renamed Over");
    run_for(monitor, 36);
    EXPECT_EQ(session.Parsed().TextAt(9, 33, 12), "Renamed Over");
    EXPECT_EQ(session.Parsed().TextAt(6, 56, 17), "Nodeinfo Reads: 2");

    // Gone: the last lines stay, and row 6 says why they no longer change.
    std::filesystem::remove(dir_.Path("NodeInfo.Dat"));
    run_for(monitor, 36);
    EXPECT_EQ(session.Parsed().TextAt(6, 6, 28), "NODEINFO.DAT cannot be found");
    EXPECT_EQ(session.Parsed().TextAt(9, 33, 12), "Renamed Over");

    replace_with("Made Anew");
    run_for(monitor, 36);
    EXPECT_EQ(session.Parsed().TextAt(9, 33, 9), "Made Anew");
    EXPECT_EQ(session.Parsed().TextAt(6, 6, 50), std::string(50, ' '));
    // The start and the two replacements make three; the polls while the file was gone are not
    // counted.
    EXPECT_EQ(session.Parsed().TextAt(6, 56, 17), "Nodeinfo Reads: 3");
  });
}

TEST_F(NodeMonitorTest, AReadThatFailsIsShownAndTheLastNodesStay) {
  std::vector<Node> nodes = test::NumberedNodes(3);
  WriteNodeInfo(nodes, 10, 4, 20);
  HeadlessSession session("{wait 100000}");
  session.Run([&] {
    NodeMonitor monitor;
    ASSERT_TRUE(monitor.Start("NODEINFO.DAT"));
    // Set after Start, whose own read has to succeed for there to be nodes to keep.
    InjectFault("read", kDeviceError, 0, 1);
    nodes[0].user = "Not Read";
    // The sum goes from 34 to 36, so the next poll tries to read and meets the fault. The later
    // write makes it 38, which brings another try.
    WriteNodeInfo(nodes, 10, 4, 22);
    run_for(monitor, 36);
    EXPECT_EQ(session.Parsed().TextAt(6, 6, 38), "NODEINFO.DAT cannot be read (error 57)");
    EXPECT_EQ(session.Parsed().TextAt(9, 33, 8), "User 1  ");

    WriteNodeInfo(nodes, 10, 4, 24);
    run_for(monitor, 36);
    EXPECT_EQ(session.Parsed().TextAt(9, 33, 8), "Not Read");
    EXPECT_EQ(session.Parsed().TextAt(6, 6, 50), std::string(50, ' '));
  });
  // Keeps a fault that was not used up from reaching a later test.
  ClearFaults();
}

TEST_F(NodeMonitorTest, JustAfterMidnightEveryPassPolls) {
  std::vector<Node> nodes = test::NumberedNodes(2);
  WriteNodeInfo(nodes, 9, 0, 0);
  // Needed only while the session is being built, which takes its start time from it; it is
  // removed at once so that later sessions are not affected.
  setenv("BRMK_HEADLESS_NOW", "2024-03-01 23:59:59", 1);
  HeadlessSession session("{wait 100000}");
  unsetenv("BRMK_HEADLESS_NOW");
  session.Run([&] {
    NodeMonitor monitor;
    ASSERT_TRUE(monitor.Start("NODEINFO.DAT"));
    run_for(monitor, 18 + 2);  // past midnight
    // Makes sure the clock has passed midnight and is still in the early seconds, without which
    // the single pass below would prove nothing.
    ASSERT_LT(TicksSinceMidnight(), 2 * 18);
    // In the first three seconds after midnight the next pass already sees a change.
    nodes[0].user = "After Midnight";
    WriteNodeInfo(nodes, 9, 0, 2);
    ASSERT_TRUE(monitor.Pass());
    EXPECT_EQ(session.Parsed().TextAt(9, 33, 14), "After Midnight");
    // From the fourth second on, polls come every 2 seconds again.
    while (TicksSinceMidnight() < 4 * 18 + 1) {
      ASSERT_TRUE(monitor.Pass());
    }
    nodes[0].user = "Two Seconds On";
    WriteNodeInfo(nodes, 9, 0, 4);
    ASSERT_TRUE(monitor.Pass());
    EXPECT_EQ(session.Parsed().TextAt(9, 33, 14), "After Midnight");
    run_for(monitor, 36);
    EXPECT_EQ(session.Parsed().TextAt(9, 33, 14), "Two Seconds On");
  });
}

TEST_F(NodeMonitorTest, EnterRunsNodeBatchFromTheStartUpDirectory) {
  WriteNodeInfo(test::NumberedNodes(14));
  // Started from the root of drive D:, where the SysOp's node.bat records its parameters.
  dir_.WriteFile("d/node.bat", "echo \"$1 $2\" > \"$(dirname \"$0\")/args.txt\"\n");
  std::filesystem::current_path(dir_.Path("d"));
  // The monitor runs the batch file through the command interpreter named here, so the host's
  // shell can stand in for it.
  setenv("COMSPEC", "/bin/sh", 1);
  HeadlessSession session("{wait 100000}");
  session.Run([&] {
    NodeMonitor monitor;
    ASSERT_TRUE(monitor.Start("C:\\NODEINFO.DAT"));
    // Eleven Downs from node 1 select node 12, the number expected in both parameters.
    Press(monitor, std::vector<int>(11, key::kDown));
    const std::string screen = session.Screen();
    Press(monitor, {key::kEnter});
    EXPECT_EQ(session.Screen(), screen) << "the monitor's screen comes back";
    EXPECT_FALSE(Cursor().visible);
  });
  unsetenv("COMSPEC");
  EXPECT_EQ(dir_.ReadFile("d/args.txt"), "NODE12 12\n");
}

TEST_F(NodeMonitorTest, EscRestoresTheStartScreenAndCursor) {
  WriteNodeInfo(kFiveNodes);
  HeadlessSession session("{Esc}");
  session.Run([] {
    // Text, colour and cursor position that the monitor does not use itself, so that a screen left
    // unrestored shows up.
    PrintAt("what was there before", 12, 30, 0x1F);
    Locate(12, 30);
    RunNodeMonitor("NODEINFO.DAT");
  });
  EXPECT_EQ(session.Parsed().TextAt(12, 30, 21), "what was there before");
  EXPECT_EQ(session.Attrs(12).substr(58, 2), "1F");
  EXPECT_EQ(Cursor().row, 11);
  EXPECT_EQ(Cursor().column, 30);
  EXPECT_TRUE(Cursor().visible);
}

TEST(PollTest, EveryTwoSecondsAndEveryPassJustAfterMidnight) {
  struct Case {
    std::int64_t now, last;
    bool due;
  };
  // Times are seconds of the day. Up to second 2 a poll is due even at {2, 2}; from second 3 on
  // the difference must be at least 2. {0, 86399} is the step over midnight, where now is smaller
  // than last.
  const Case cases[] = {
      {100, 100, false}, {101, 100, false}, {102, 100, true}, {500, 100, true}, {0, 86399, true},
      {2, 2, true},      {2, 0, true},      {3, 2, false},    {4, 2, true},     {3, 3, false},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(PollDue(test.now, test.last), test.due) << test.now << " after " << test.last;
  }
}

// An odd second drops to the even one below: 10:20:05 gives 10 + 20 + 4 = 34, and 59 counts as 58.
TEST(PollTest, TimeStampSumUsesTwoSecondSteps) {
  EXPECT_EQ(TimeStampSum(10, 4, 20), TimeStampSum(10, 20, 4));
  EXPECT_EQ(TimeStampSum(10, 20, 5), 34);
  EXPECT_EQ(TimeStampSum(23, 59, 59), 23 + 59 + 58);
}

}  // namespace
}  // namespace brmk::brmknode
