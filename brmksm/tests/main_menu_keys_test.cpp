/*
 * Drives the main menu's bar one key at a time, without a console, and checks which item it moves
 * to and whether the key moves, selects, returns or is ignored. Every case builds a fresh bar on
 * its starting item, so no case depends on the one before it.
 */
#include <gtest/gtest.h>

#include "brmksm/menu/main_menu.h"
#include "console/keys.h"

namespace brmk::brmksm {
namespace {

// Items as the bar menu counts them, [A] first.
constexpr int A = 0, B = 1, C = 2, D = 3, H = 7, I = 8, J = 9, K = 10;

TEST(MainMenuKeys, MoveSelectOrLeave) {
  const struct {
    int key, item;
    BarMenuResult::Kind kind;
    int result;
  } cases[] = {
      {key::kDown, A, BarMenuResult::kMoved, B},   {key::kDown, K, BarMenuResult::kMoved, A},
      {key::kUp, A, BarMenuResult::kMoved, K},     {key::kUp, I, BarMenuResult::kMoved, H},
      {key::kRight, A, BarMenuResult::kMoved, I},  {key::kRight, I, BarMenuResult::kMoved, B},
      {key::kRight, H, BarMenuResult::kMoved, A},  {key::kRight, K, BarMenuResult::kMoved, D},
      {key::kTab, J, BarMenuResult::kMoved, C},    {key::kLeft, A, BarMenuResult::kMoved, H},
      {key::kLeft, D, BarMenuResult::kMoved, K},   {key::kShiftTab, B, BarMenuResult::kMoved, I},
      {'k', D, BarMenuResult::kSelected, K},       {'K', D, BarMenuResult::kSelected, K},
      {'a', K, BarMenuResult::kSelected, A},       {'L', D, BarMenuResult::kIgnored, D},
      {'1', D, BarMenuResult::kIgnored, D},        {key::kEnter, J, BarMenuResult::kSelected, J},
      {key::kEsc, J, BarMenuResult::kReturned, J}, {key::kF1, J, BarMenuResult::kIgnored, J},
      {key::kPgDn, J, BarMenuResult::kIgnored, J}, {key::kAltA, J, BarMenuResult::kIgnored, J},
  };
  for (const auto& c : cases) {
    // MainMenuBar takes the starting item counted from 1, but results count from 0, hence the + 1.
    BarMenu menu = MainMenuBar(c.item + 1);
    const BarMenuResult result = menu.HandleKey(c.key);
    EXPECT_EQ(result.kind, c.kind) << "key " << c.key << " on item " << c.item;
    EXPECT_EQ(result.item, c.result) << "key " << c.key << " on item " << c.item;
  }
}

TEST(MainMenuKeys, ReadingOrderVisitsEveryItemOnceEachWay) {
  // The numbers 4, 5 and 6 are items E, F and G, which have no item beside them. A stands at both
  // ends to test the wrap, so the 12 entries make 11 steps.
  const int forward[] = {A, I, B, J, C, K, D, 4, 5, 6, H, A};
  for (int i = 0; i + 1 < 12; ++i) {
    BarMenu ahead = MainMenuBar(forward[i] + 1);
    EXPECT_EQ(ahead.HandleKey(key::kRight).item, forward[i + 1]);
    // Left must undo the step just taken, so it starts from the item that Right reached.
    BarMenu back = MainMenuBar(forward[i + 1] + 1);
    EXPECT_EQ(back.HandleKey(key::kLeft).item, forward[i]);
  }
}

}  // namespace
}  // namespace brmk::brmksm
