#include <gtest/gtest.h>

#include "brmksm/menu/main_menu.h"
#include "console/keys.h"

namespace brmk::brmksm {
namespace {

constexpr int A = 1, B = 2, D = 4, H = 8, I = 9, J = 10, K = 11;

TEST(MainMenuKeys, MoveSelectOrLeave) {
  const struct {
    int key, item;
    MenuKeyResult::Kind kind;
    int result;
  } cases[] = {
      {key::kDown, A, MenuKeyResult::kMove, B},   {key::kDown, K, MenuKeyResult::kMove, A},
      {key::kUp, A, MenuKeyResult::kMove, K},     {key::kUp, I, MenuKeyResult::kMove, H},
      {key::kRight, A, MenuKeyResult::kMove, I},  {key::kRight, I, MenuKeyResult::kMove, B},
      {key::kRight, H, MenuKeyResult::kMove, A},  {key::kRight, K, MenuKeyResult::kMove, D},
      {key::kTab, J, MenuKeyResult::kMove, 3},    {key::kLeft, A, MenuKeyResult::kMove, H},
      {key::kLeft, D, MenuKeyResult::kMove, K},   {key::kShiftTab, B, MenuKeyResult::kMove, I},
      {'k', D, MenuKeyResult::kSelect, K},        {'K', D, MenuKeyResult::kSelect, K},
      {'a', K, MenuKeyResult::kSelect, A},        {'L', D, MenuKeyResult::kIgnore, D},
      {'1', D, MenuKeyResult::kIgnore, D},        {key::kEnter, J, MenuKeyResult::kSelect, J},
      {key::kEsc, J, MenuKeyResult::kExit, J},    {key::kF1, J, MenuKeyResult::kIgnore, J},
      {key::kPgDn, J, MenuKeyResult::kIgnore, J}, {key::kAltA, J, MenuKeyResult::kIgnore, J},
  };
  for (const auto& c : cases) {
    const MenuKeyResult result = HandleMenuKey(c.key, c.item);
    EXPECT_EQ(result.kind, c.kind) << "key " << c.key << " on item " << c.item;
    EXPECT_EQ(result.item, c.result) << "key " << c.key << " on item " << c.item;
  }
}

TEST(MainMenuKeys, ReadingOrderVisitsEveryItemOnceEachWay) {
  const int forward[] = {1, 9, 2, 10, 3, 11, 4, 5, 6, 7, 8, 1};
  for (int i = 0; i + 1 < 12; ++i) {
    EXPECT_EQ(NextInReadingOrder(forward[i]), forward[i + 1]);
    EXPECT_EQ(PreviousInReadingOrder(forward[i + 1]), forward[i]);
  }
}

}  // namespace
}  // namespace brmk::brmksm
