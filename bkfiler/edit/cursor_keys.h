#pragma once
// The keys of the DIR file editor that move the cursor within rows 7 to 22: the arrows (columns
// 1 to 79), Home, End, Ctrl-Home, the word moves Ctrl-Right and Ctrl-Left, and F9.

#include "bkfiler/edit/entry_editor.h"

namespace brmk::bkfiler {

KeyResult MoveCursor(EntryEditor& editor, int key);

}  // namespace brmk::bkfiler
