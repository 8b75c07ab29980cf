/*
 * Checks the pick list in two layers. The PickList tests press keys on a bare list and compare the
 * current item and the page start, covering moves, aliases, a given page start, paging and the
 * empty list. The drawing tests use a headless session and read cells back, first after a single
 * draw, then after two runs that share one list and one key script.
 */
#include "console/ui/pick_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/ui/screen_cells.h"
#include "tests/support/headless_driver.h"

namespace brmk {
namespace {

constexpr PickListShape kTwoColumnsOf18 = {18, 2};  // the SIG lists
constexpr PickListShape kOneColumnOf19 = {19, 1};   // the DIR list

// Each case starts a new list, presses its keys in turn and compares only the final state; a case
// without keys checks the constructor alone.
TEST(PickList, MovesAndPages) {
  struct Case {
    const char* name;
    int count;
    PickListShape shape;
    int start;
    std::vector<int> keys;
    int current, page_start;
  };
  // With two columns of 18, a page holds 36 items and moves in steps of 18. Down from 35 gives 36,
  // just past page 0 to 35, so the page starts at 18. Right from 30 would give 48, is cut to 39
  // and also moves the page to 18. In the step-by-step case the page reaches 18 at item 36 and
  // stays there on the way back to 33, which it still holds.
  const Case cases[] = {
      {"starts on the page of whole pages that holds it", 100, kTwoColumnsOf18, 40, {}, 40, 36},
      {"down moves one item", 40, kTwoColumnsOf18, 3, {key::kDown}, 4, 0},
      {"down goes into the next column of the page", 40, kTwoColumnsOf18, 17, {key::kDown}, 18, 0},
      {"down off the page moves it one column", 40, kTwoColumnsOf18, 35, {key::kDown}, 36, 18},
      {"down stops at the last item", 40, kTwoColumnsOf18, 39, {key::kDown}, 39, 36},
      {"up stops at the first item", 40, kTwoColumnsOf18, 0, {key::kUp}, 0, 0},
      {"up off the page moves it back one column", 40, kTwoColumnsOf18, 36, {key::kUp}, 35, 18},
      {"right moves a column of items", 40, kTwoColumnsOf18, 3, {key::kRight}, 21, 0},
      {"right stops at the last item", 40, kTwoColumnsOf18, 30, {key::kRight}, 39, 18},
      {"left moves a column of items back", 40, kTwoColumnsOf18, 36, {key::kLeft}, 18, 18},
      {"left with fewer than a column before goes to the first",
       40,
       kTwoColumnsOf18,
       10,
       {key::kLeft},
       0,
       0},
      {"the page follows step by step",
       40,
       kTwoColumnsOf18,
       34,
       {key::kDown, key::kDown, key::kDown, key::kUp, key::kUp, key::kUp, key::kUp},
       33,
       18},
      {"one column pages by its whole column", 25, kOneColumnOf19, 18, {key::kDown}, 19, 19},
      {"one column, back again", 25, kOneColumnOf19, 19, {key::kUp}, 18, 0},
      {"a single item does not move",
       1,
       kTwoColumnsOf18,
       0,
       {key::kDown, key::kRight, key::kUp, key::kLeft},
       0,
       0},
      {"a start past the end is the last item", 40, kTwoColumnsOf18, 99, {}, 39, 36},
  };
  for (const Case& c : cases) {
    PickList list(c.count, c.shape, c.start);
    for (int key : c.keys) {
      // A moving key reports false even when the item is already at an end and cannot move.
      EXPECT_FALSE(list.HandleKey(key)) << c.name;
    }
    EXPECT_EQ(list.current(), c.current) << c.name;
    EXPECT_EQ(list.page_start(), c.page_start) << c.name;
  }
}

TEST(PickList, EveryOtherKeyEndsItAndLeavesTheCurrentItem) {
  const int keys[] = {key::kEnter, key::kEsc,  key::kSpace, key::kTab,     'x',
                      key::kF1,    key::kPgDn, key::kHome,  key::kShiftTab};
  for (int key : keys) {
    // Item 20 has room to move in all four directions, so a key wrongly taken for a move would
    // change it. PgDn ends this list because no aliases are given.
    PickList list(40, kTwoColumnsOf18, 20);
    EXPECT_TRUE(list.HandleKey(key)) << key;
    EXPECT_EQ(list.current(), 20) << key;
    EXPECT_EQ(list.page_start(), 0) << key;
  }
}

TEST(PickList, AliasesMoveAsTheKeysTheyStandFor) {
  // The conference list: PgDn, PgUp, Tab and Shift-Tab act as Right, Left, Down and Up.
  const std::vector<PickKeyAlias> aliases = {{key::kPgDn, key::kRight},
                                             {key::kPgUp, key::kLeft},
                                             {key::kTab, key::kDown},
                                             {key::kShiftTab, key::kUp}};
  // 19 rows in 2 columns: 38 items to a page, and Right moves by 19.
  PickList list(60, {19, 2}, 0, aliases);
  EXPECT_FALSE(list.HandleKey(key::kPgDn));
  EXPECT_EQ(list.current(), 19);
  EXPECT_FALSE(list.HandleKey(key::kTab));
  EXPECT_EQ(list.current(), 20);
  // From 20 to 39, which moves the page to 19, then to 58, just past that page's last item 56,
  // which moves it to 38.
  EXPECT_FALSE(list.HandleKey(key::kPgDn));
  EXPECT_FALSE(list.HandleKey(key::kPgDn));
  EXPECT_EQ(list.current(), 58);
  EXPECT_EQ(list.page_start(), 38);
  // Up to 57, then a column back to 38, the first item of the page, so the page need not move.
  EXPECT_FALSE(list.HandleKey(key::kShiftTab));
  EXPECT_FALSE(list.HandleKey(key::kPgUp));
  EXPECT_EQ(list.current(), 38);
  EXPECT_TRUE(list.HandleKey(key::kEnter));
}

TEST(PickList, AGivenPageStartIsKeptWhileItHoldsTheItem) {
  // A 36-item page holds item 40 when it starts anywhere from 5 to 40. So 30 is kept though it is
  // no multiple of 18, 50 goes back one column to 32, and 0 goes on to 18; -5 is first raised to
  // 0.
  const struct { int page_start, page_shown; } cases[] = {{30, 30}, {50, 32}, {0, 18}, {-5, 18}};
  for (const auto& c : cases) {
    PickList list(100, kTwoColumnsOf18, 40);
    list.SetPageStart(c.page_start);
    EXPECT_EQ(list.page_start(), c.page_shown) << c.page_start;
    EXPECT_EQ(list.current(), 40) << c.page_start;
  }
}

TEST(PickList, PagesForwardOnlyOntoAnItemAndBackToTheFirstAtMost) {
  const PickList forty(40, kTwoColumnsOf18);
  EXPECT_EQ(forty.PageForward(0), 36);
  // A page on from 4 would be item 40, one past the last, so the start stays.
  EXPECT_EQ(forty.PageForward(4), 4);
  EXPECT_EQ(forty.PageBack(36), 0);
  EXPECT_EQ(forty.PageBack(10), 0);
  const PickList thirty_six(36, kTwoColumnsOf18);
  // The items fill exactly one page, so there is no item 36 to go to.
  EXPECT_EQ(thirty_six.PageForward(0), 0);
}

TEST(PickList, AnEmptyListHasNoCurrentItem) {
  PickList list(0, kTwoColumnsOf18, 5);
  EXPECT_EQ(list.current(), PickList::kNoItem);
  // Moving keys count as moves even with nothing to move to, so they do not end an empty list; Esc
  // does.
  EXPECT_FALSE(list.HandleKey(key::kDown));
  EXPECT_FALSE(list.HandleKey(key::kRight));
  EXPECT_EQ(list.current(), PickList::kNoItem);
  EXPECT_TRUE(list.HandleKey(key::kEsc));
}

std::vector<std::string> SigItems(int count) {
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i) {
    char item[64];
    // Longer than an item: cut to its width.
    std::snprintf(item, sizeof item, "%04d SIG NAME %-2d------------------------------", i, i);
    items.emplace_back(item);
  }
  return items;
}

// Items start at row 4, column 6 and are 32 cells wide with a gap of 2, so the second column
// starts at 6 + 34 = 40. With 18 rows the list ends on row 21.
constexpr PickListLook kSigLook = {4, 6, 32, 2, 0x71, 0x0E};

// Fills the screen with "." in attribute 42 so that untouched cells can be told.
void FillScreen() {
  for (int row = 1; row <= kScreenRows; ++row) {
    PrintAt(std::string(kScreenColumns, '.'), row, 1, 0x42);
  }
}

TEST(PickListDrawing, ItemsColumnByColumnBlankPastTheLastCurrentHighlighted) {
  test::HeadlessSession session;
  FillScreen();
  const std::vector<std::string> items = SigItems(40);
  // Item 37 puts the page start at 36, so the current item is the second one drawn, on row 5.
  PickList list(40, kTwoColumnsOf18, 37);
  DrawPickList(list, items, kSigLook);
  // The page of items 36 to 71: 36 to 39 in the first column, blanks after them.
  EXPECT_EQ(RowText(4, 6, 37), items[36].substr(0, 32));
  EXPECT_EQ(RowText(5, 6, 37), items[37].substr(0, 32));
  EXPECT_EQ(RowText(7, 6, 37), items[39].substr(0, 32));
  // Row 8 is place 4 of the page, item 40 and the first past the end; row 21 of the second column
  // is place 35, the last of the page.
  EXPECT_EQ(RowText(8, 6, 37), std::string(32, ' '));
  EXPECT_EQ(RowText(21, 40, 71), std::string(32, ' '));
  EXPECT_EQ(AttributeAt(4, 6), 0x71);
  EXPECT_EQ(AttributeAt(8, 37), 0x71);
  EXPECT_EQ(AttributeAt(5, 6), 0x0E);
  EXPECT_EQ(AttributeAt(5, 37), 0x0E);
  // The gap between the columns and everything outside the list keep what they held.
  EXPECT_EQ(RowText(4, 38, 39), "..");
  EXPECT_EQ(RowText(4, 72, 80), std::string(9, '.'));
  EXPECT_EQ(RowText(3), std::string(80, '.'));
  EXPECT_EQ(RowText(22), std::string(80, '.'));
}

TEST(PickListDrawing, RunReturnsTheEndingKeyAndGoesOnWhereItStopped) {
  // The first run goes from 16 to 17, then a column on to 35, and ends at F1; the last two keys
  // are left for the second run.
  test::HeadlessSession session("{Down}{Right}{F1}{Down}{Enter}");
  const std::vector<std::string> items = SigItems(40);
  PickList list(40, kTwoColumnsOf18, 16);
  PickResult result;
  ASSERT_FALSE(session.Run([&] { result = RunPickList(list, items, kSigLook); }));
  EXPECT_EQ(result.key, key::kF1);
  EXPECT_EQ(result.item, 35);
  // Goes on from item 35 with the rest of the script: Down reaches 36 and moves the page from 0 to
  // 18.
  ASSERT_FALSE(session.Run([&] { result = RunPickList(list, items, kSigLook); }));
  EXPECT_EQ(result.key, key::kEnter);
  EXPECT_EQ(result.item, 36);
  // Item 36 is the first of the second column once the page has moved by one column.
  EXPECT_EQ(RowText(4, 40, 71), items[36].substr(0, 32));
  EXPECT_EQ(AttributeAt(4, 40), 0x0E);
  EXPECT_EQ(RowText(4, 6, 37), items[18].substr(0, 32));
  // This is item 35, at the foot of the first column now; having lost the bar, it is drawn in the
  // normal attribute again.
  EXPECT_EQ(AttributeAt(21, 6), 0x71);
}

}  // namespace
}  // namespace brmk
