/*
 * Takes a new state through a letter, Ctrl-Ins and two presses of Ins, checking both the flag and
 * what Apply returns.
 */
#include "console/ui/insert_state.h"

#include <gtest/gtest.h>

#include "console/keys.h"

namespace brmk {
namespace {

TEST(InsertState, InsTogglesItAndNoOtherKeyDoes) {
  InsertState state;
  EXPECT_FALSE(state.on());
  EXPECT_FALSE(state.Apply('i'));
  EXPECT_FALSE(state.Apply(key::kCtrlIns));
  EXPECT_FALSE(state.on());
  EXPECT_TRUE(state.Apply(key::kIns));
  EXPECT_TRUE(state.on());
  EXPECT_TRUE(state.Apply(key::kIns));
  EXPECT_FALSE(state.on());
}

}  // namespace
}  // namespace brmk
