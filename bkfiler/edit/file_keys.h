#pragma once
// The keys of the DIR file editor that reach the files and the marks (fileops/): F2 view, F3
// delete mark, F4 copy mark, Alt-M move mark, Ctrl-R the last mark again, Ctrl-U size and
// date, Alt-F1 FILE_ID.DIZ, F5 free space, Alt-J the command interpreter.

#include "bkfiler/edit/entry_editor.h"

namespace brmk::bkfiler {

KeyResult UseFiles(EntryEditor& editor, int key);

}  // namespace brmk::bkfiler
