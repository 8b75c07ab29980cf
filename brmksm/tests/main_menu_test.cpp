#include "brmksm/menu/main_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brmksm/program/program_state.h"
#include "brmksm/tests/small_bbs.h"
#include "console/console.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

// The cells of an item's label, where the bar is painted.
struct ItemCells {
  int row, first, last;
};
ItemCells Cells(int item) {
  if (item <= 8) {
    return {item + 5, 11, 40};
  }
  return {item - 3, 46, 74};
}

class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { small_bbs_.LoadIntoProgram(); }

  // Runs the main menu with actions that record which item was chosen. The keys come after the
  // menu is shown (it flushes the keyboard first).
  Flow RunMenu(const std::string& script, int display_kind = 7) {
    Program().monochrome = display_kind == 6;
    MenuActions actions;
    for (std::size_t i = 0; i < actions.size(); ++i) {
      actions[i] = [this, i] {
        chosen_.push_back(static_cast<int>(i) + 1);
        return kBackToMenu;
      };
    }
    brmk::test::HeadlessSession session("{wait 1}" + script, display_kind);
    Flow flow{Next::kEnd, -1};
    ran_out_ = session.Run([&] { flow = MainMenu(actions); });
    screen_ = session.Parsed();
    return flow;
  }

  // The item the bar is on, checking that it is the only one.
  int Highlighted(const std::string& bar, const std::string& normal) {
    int found = 0;
    for (int item = 1; item <= kMenuItemCount; ++item) {
      const ItemCells cells = Cells(item);
      for (int column = cells.first; column <= cells.last; ++column) {
        const std::string attribute = screen_.AttrAt(cells.row, column);
        if (attribute == bar && column == cells.first) {
          EXPECT_EQ(found, 0) << "two items are highlighted";
          found = item;
        }
        EXPECT_EQ(attribute, found == item ? bar : normal)
            << "item " << item << " column " << column;
      }
    }
    return found;
  }
  int Highlighted() { return Highlighted("4E", "1A"); }

  test::SmallBbs small_bbs_;
  std::vector<int> chosen_;
  bool ran_out_ = false;
  brmk::test::ScreenDump screen_;
};

TEST_F(MainMenuTest, ShowsTheMenuWithTheBarOnTheFirstItem) {
  RunMenu("");
  EXPECT_TRUE(ran_out_);
  EXPECT_EQ(screen_.TextAt(2, 26, 30), "│ Brenmark SysOp Maintenance │");
  EXPECT_EQ(screen_.TextAt(6, 7, 68),
            "[A] Edit Users                     [I] Sort User Records            ");
  EXPECT_EQ(screen_.TextAt(10, 7, 34), "[E] Define Text & Graphics Editors");
  EXPECT_EQ(screen_.TextAt(11, 11, 30), "System Configuration (BRMKCFG)");
  EXPECT_EQ(screen_.TextAt(12, 11, 30), "File Directory Utils (BKFILER)");
  EXPECT_EQ(screen_.TextAt(7, 46, 27), "Standardize Phone # Formats");
  EXPECT_EQ(screen_.TextAt(8, 42, 17), "[K] SIG Selection");
  EXPECT_EQ(screen_.TextAt(13, 42, 18), "[ ] << Reserved >>");
  EXPECT_NE(screen_.Text(18).find("Use ^ v or Press a letter to Select"), std::string::npos);
  EXPECT_NE(screen_.Text(22).find("Press <ENTER> to Select or <ESC> to Exit"), std::string::npos);
  EXPECT_EQ(Highlighted(), 1);
  EXPECT_TRUE(chosen_.empty());
  EXPECT_FALSE(Cursor().visible);
}

TEST_F(MainMenuTest, ArrowsAndTabsMoveTheBar) {
  const struct {
    const char* script;
    int item;
  } cases[] = {
      {"{Down}", 2},
      {"{Up}", 11},                    // before A comes K
      {"{Up}{Down}", 1},               // after K comes A
      {"{Up}{Up}{Up}{Up}{Right}", 1},  // from H, Right goes to A
      {"{Left}", 8},                   // from A, Left goes to H
      {"{Up}{Right}", 4},              // from K, Right goes to D
      {"{Right}{Right}{Right}", 10},   // A, I, B, J
      {"{Tab}{Tab}{S-Tab}", 9},
      {"{Down}{F5}{PgDn}z{Home}1", 2},  // other keys leave the bar where it is
  };
  for (const auto& c : cases) {
    RunMenu(c.script);
    EXPECT_EQ(Highlighted(), c.item) << c.script;
    EXPECT_TRUE(chosen_.empty()) << c.script;
  }
}

TEST_F(MainMenuTest, TheMonochromeBarIsInverse) {
  RunMenu("{Down}{Down}", 6);
  EXPECT_EQ(Highlighted("70", "07"), 3);
}

TEST_F(MainMenuTest, ALetterSelectsAtOnceAndEnterSelectsTheBar) {
  RunMenu("k");
  EXPECT_EQ(chosen_, std::vector<int>{11});
  chosen_.clear();
  RunMenu("{Down}{Down}{Enter}{wait 1}B{wait 1}a");
  EXPECT_EQ(chosen_, (std::vector<int>{3, 2, 1}));
  // After each item the menu starts again with the bar on the first item.
  EXPECT_EQ(Highlighted(), 1);
}

TEST_F(MainMenuTest, EscEndsTheProgram) {
  const Flow flow = RunMenu("{Down}{Esc}");
  EXPECT_FALSE(ran_out_);
  EXPECT_EQ(flow.next, Next::kExit);
  EXPECT_TRUE(chosen_.empty());
}

TEST_F(MainMenuTest, AnItemThatEndsTheProgramEndsTheMenu) {
  Program().monochrome = false;
  MenuActions actions;
  for (auto& action : actions) {
    action = [] { return Flow{Next::kEnd, 3}; };
  }
  brmk::test::HeadlessSession session("{wait 1}c");
  Flow flow;
  EXPECT_FALSE(session.Run([&] { flow = MainMenu(actions); }));
  EXPECT_EQ(flow.next, Next::kEnd);
  EXPECT_EQ(flow.exit_status, 3);
}

TEST_F(MainMenuTest, EditorsOnlyModeRunsItemEAndEnds) {
  Program().editors_only = true;
  const Flow flow = RunMenu("");
  EXPECT_FALSE(ran_out_);
  EXPECT_EQ(chosen_, std::vector<int>{5});
  EXPECT_EQ(flow.next, Next::kExit);
}

// A name changed in Edit Users makes the menu rebuild the user index files when it comes back;
// while a node has a caller the rebuild is tried once, and the menu waits for a key.
TEST_F(MainMenuTest, ANameChangeRebuildsTheIndexFilesOnceTheNodesAreDown) {
  std::string users = small_bbs_.dir().ReadFile("BBS/USERS");
  users.replace(400, 6, "ZED   ");  // user 2, renamed
  small_bbs_.dir().WriteFile("BBS/USERS", users);
  Program().name_changed = true;
  std::vector<builders::NodeRecord> nodes(3);
  nodes[1].user_name = "MARY";
  small_bbs_.dir().WriteBytes("BBS/BKSYS/NODEINFO.DAT", builders::NodeInfo(nodes));
  RunMenu("");
  EXPECT_TRUE(ran_out_) << "the menu waits for a key";
  EXPECT_EQ(Highlighted(), 1);
  EXPECT_TRUE(Program().name_changed);
  EXPECT_FALSE(small_bbs_.dir().Exists("BBS/QXPNDX.Z"));

  small_bbs_.dir().WriteBytes("BBS/BKSYS/NODEINFO.DAT",
                              builders::NodeInfo(std::vector<builders::NodeRecord>(3)));
  RunMenu("");
  EXPECT_TRUE(ran_out_);
  EXPECT_FALSE(Program().name_changed);
  const std::string z_index = small_bbs_.dir().ReadFile("BBS/QXPNDX.Z");
  ASSERT_EQ(z_index.size(), 27u);
  EXPECT_EQ(z_index.substr(0, 5), std::string("\x02\x00ZED", 5));
  EXPECT_EQ(small_bbs_.dir().ReadFile("BBS/QXPNDX.U").size(), 2u * 27);
}

TEST_F(MainMenuTest, TheMenuReopensTheUserFile) {
  small_bbs_.dir().WriteFile("BBS/USERS", std::string(400 * 7 + 10, ' '));
  RunMenu("");
  EXPECT_EQ(Program().user_files.record_count, 7);
  small_bbs_.dir().WriteFile("BBS/USERS", "");
  RunMenu("");
  EXPECT_EQ(Program().user_files.record_count, 1);
  EXPECT_EQ(Program().user.ext_record, 1);
}

}  // namespace
}  // namespace brmk::brmksm
