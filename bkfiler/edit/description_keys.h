#pragma once
// The keys of the DIR file editor that work on the description as a whole: F8 (restore the
// entry as loaded), F10 (justify), Alt-C (proper case) and Ctrl-C (case toggle).

#include "bkfiler/edit/entry_editor.h"

namespace brmk::bkfiler {

KeyResult EditDescription(EntryEditor& editor, int key);

}  // namespace brmk::bkfiler
