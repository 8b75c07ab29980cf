/*
 * Flips a flag on Ins and hands out one shared instance for the whole run.
 */
#include "console/ui/insert_state.h"

#include "console/keys.h"

namespace brmk {

bool InsertState::Apply(int key) {
  if (key != key::kIns) {
    return false;
  }
  on_ = !on_;
  return true;
}

InsertState& KeyboardInsertState() {
  static InsertState state;
  return state;
}

}  // namespace brmk
