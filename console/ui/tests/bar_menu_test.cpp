/*
 * Checks the bar menu's key rules with single key presses, then the reading order over full
 * rounds, and last what the run loop paints. The first two tests call HandleKey directly. The last
 * one feeds scripted keys through a headless session and reads the screen cells back.
 */
#include "console/ui/bar_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/ui/screen_cells.h"
#include "tests/support/headless_driver.h"

namespace brmk {
namespace {

// Two columns: items 0 to 2 on rows 5 to 7 at the left, item 3 on row 5 at the right; read
// across, the order is 0, 3, 1, 2.
std::vector<BarMenuItem> Items() {
  return {{5, 10, 20}, {6, 10, 20}, {7, 10, 20}, {5, 40, 50}};
}

// An extended key not named here, such as PgDn, falls to the default and is ignored, and letters
// select as they do by default.
BarMenuRules ArrowRules() {
  return {.keys = {{key::kDown, BarAction::kNext},
                   {key::kUp, BarAction::kPrevious},
                   {key::kRight, BarAction::kNextInOrder},
                   {key::kLeft, BarAction::kPreviousInOrder},
                   {key::kEnter, BarAction::kSelect},
                   {key::kEsc, BarAction::kReturn},
                   {key::kF1, BarAction::kReturn}},
          .reading_order = {0, 3, 1, 2}};
}

// The sort menu's rules: Down forward, any other extended key back.
BarMenuRules DownOrBackRules() {
  return {.keys = {{key::kDown, BarAction::kNext}, {key::kEnter, BarAction::kSelect}},
          .other_extended_keys = BarAction::kPrevious};
}

// Each case makes a new menu at `from` and presses one key, so no case depends on another.
TEST(BarMenu, KeysMoveSelectOrReturn) {
  struct Case {
    const char* name;
    BarMenuRules rules;
    int from, key;
    BarMenuResult::Kind kind;
    int item;
  };
  // In the order 0, 3, 1, 2, Right from 3 gives 1, and Right from 2, the last, wraps to 0. 'c' is
  // the third letter and so item 2; 'e' would be item 4, one past the last, and is ignored. Under
  // the second set of rules PgDn, Up and Right are unnamed extended keys and step back, while Tab
  // counts as an ordinary key and is ignored.
  const Case cases[] = {
      {"down", ArrowRules(), 0, key::kDown, BarMenuResult::kMoved, 1},
      {"down wraps", ArrowRules(), 3, key::kDown, BarMenuResult::kMoved, 0},
      {"up wraps", ArrowRules(), 0, key::kUp, BarMenuResult::kMoved, 3},
      {"right in reading order", ArrowRules(), 0, key::kRight, BarMenuResult::kMoved, 3},
      {"right from the other column", ArrowRules(), 3, key::kRight, BarMenuResult::kMoved, 1},
      {"right wraps the order", ArrowRules(), 2, key::kRight, BarMenuResult::kMoved, 0},
      {"left wraps the order", ArrowRules(), 0, key::kLeft, BarMenuResult::kMoved, 2},
      {"left in reading order", ArrowRules(), 1, key::kLeft, BarMenuResult::kMoved, 3},
      {"enter selects", ArrowRules(), 2, key::kEnter, BarMenuResult::kSelected, 2},
      {"a letter selects at once", ArrowRules(), 0, 'c', BarMenuResult::kSelected, 2},
      {"in either case", ArrowRules(), 0, 'D', BarMenuResult::kSelected, 3},
      {"a letter past the items", ArrowRules(), 1, 'e', BarMenuResult::kIgnored, 1},
      {"a digit", ArrowRules(), 1, '1', BarMenuResult::kIgnored, 1},
      {"esc is handed back", ArrowRules(), 1, key::kEsc, BarMenuResult::kReturned, 1},
      {"so is f1", ArrowRules(), 2, key::kF1, BarMenuResult::kReturned, 2},
      {"another extended key", ArrowRules(), 1, key::kPgDn, BarMenuResult::kIgnored, 1},
      {"another extended key moves back", DownOrBackRules(), 0, key::kPgDn, BarMenuResult::kMoved,
       3},
      {"up among them", DownOrBackRules(), 2, key::kUp, BarMenuResult::kMoved, 1},
      {"right among them", DownOrBackRules(), 1, key::kRight, BarMenuResult::kMoved, 0},
      {"without a reading order, the order is the items'",
       {.keys = {{key::kRight, BarAction::kNextInOrder}}},
       1,
       key::kRight,
       BarMenuResult::kMoved,
       2},
      {"another ordinary key", DownOrBackRules(), 1, key::kTab, BarMenuResult::kIgnored, 1},
  };
  for (const Case& c : cases) {
    BarMenu menu(Items(), c.rules, c.from);
    const BarMenuResult result = menu.HandleKey(c.key);
    EXPECT_EQ(result.kind, c.kind) << c.name;
    EXPECT_EQ(result.item, c.item) << c.name;
    EXPECT_EQ(result.key, c.key) << c.name;
    // A selection also makes the chosen item current ('c' pressed on item 0 leaves the menu on 2),
    // while an ignored or returned key leaves the current item alone.
    EXPECT_EQ(menu.current(), c.item) << c.name;
  }
}

// Each press goes on from the item the last one reached, so four presses make one full round and
// both lists end on the starting item 0.
TEST(BarMenu, ReadingOrderVisitsEveryItemOnceEachWay) {
  BarMenu forward(Items(), ArrowRules());
  BarMenu backward(Items(), ArrowRules());
  std::vector<int> ahead, back;
  for (int i = 0; i < 4; ++i) {
    ahead.push_back(forward.HandleKey(key::kRight).item);
    back.push_back(backward.HandleKey(key::kLeft).item);
  }
  EXPECT_EQ(ahead, (std::vector<int>{3, 1, 2, 0}));
  EXPECT_EQ(back, (std::vector<int>{2, 1, 3, 0}));
}

TEST(BarMenu, RunPaintsOnlyTheItemLeftAndTheItemReached) {
  // Two moves take the bar from item 0 over item 1 to item 2, where F1 ends the run.
  test::HeadlessSession session("{Down}{Down}{F1}");
  for (int row = 1; row <= kScreenRows; ++row) {
    // The background attribute differs from both attributes of the look below, so a painted cell
    // can be told from an untouched one.
    PrintAt(std::string(kScreenColumns, '.'), row, 1, 0x42);
  }
  BarMenu menu(Items(), ArrowRules());
  BarMenuResult result;
  ASSERT_FALSE(session.Run([&] { result = RunBarMenu(menu, {0x1A, 0x4E}); }));
  EXPECT_EQ(result.kind, BarMenuResult::kReturned);
  EXPECT_EQ(result.key, key::kF1);
  EXPECT_EQ(result.item, 2);
  // Items 0 and 1 each held the bar and were painted back to normal; item 2 still holds it.
  // Columns 10 to 20, both included, make 11 cells.
  EXPECT_EQ(RowAttributes(5, 10, 20), std::vector<std::uint8_t>(11, 0x1A));
  EXPECT_EQ(RowAttributes(6, 10, 20), std::vector<std::uint8_t>(11, 0x1A));
  EXPECT_EQ(RowAttributes(7, 10, 20), std::vector<std::uint8_t>(11, 0x4E));
  // The cells right beside the item show that the bar ends exactly at its first and last columns.
  EXPECT_EQ(AttributeAt(7, 9), 0x42);
  EXPECT_EQ(AttributeAt(7, 21), 0x42);
  // Never highlighted, never painted.
  EXPECT_EQ(RowAttributes(5, 40, 50), std::vector<std::uint8_t>(11, 0x42));
  // The bar changes attributes only: the dots under it are still there.
  EXPECT_EQ(RowText(7), std::string(80, '.'));
}

}  // namespace
}  // namespace brmk
