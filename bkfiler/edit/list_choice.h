#pragma once
// The choice from the conference and DIR lists of Edit DIR Files: a pick list whose PgDn,
// PgUp, Tab and Shift-Tab act as Right, Left, Down and Up, with the key line on row 24.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/ui/pick_list.h"

namespace brmk::bkfiler {

// Shows the key line and runs the pick list of `items`, starting on `current` (from 0), until
// Enter or Space chooses an item that `acceptable` takes (one it refuses sounds the error tune)
// or Esc gives up (nothing). Every other key is passed over.
std::optional<int> ChooseFromList(const std::vector<std::string>& items, PickListShape shape,
                                  const PickListLook& look, int current,
                                  const std::function<bool(int)>& acceptable);

}  // namespace brmk::bkfiler
