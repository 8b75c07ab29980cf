#pragma once
// "Press a Key": the pause that ends a dialogue. " Press a Key " stands blinking at the foot of
// the screen until a key is pressed, then the screen and cursor saved before the dialogue come
// back.

#include "console/ui/saved_area.h"

namespace brmk {

// Whether rows 24 and 25 are cleared (in 07) before the prompt is shown.
enum class PressAKeyRows { kCleared, kKept };

// Shows " Press a Key " at row 25, column 34 in blinking blue on white, waits for a key, then
// puts `before` back. Returns the key.
int PressAKey(SavedScreenArea& before, PressAKeyRows rows = PressAKeyRows::kCleared);

}  // namespace brmk
