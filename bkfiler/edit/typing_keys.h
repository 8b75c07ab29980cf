#pragma once
// The keys of the DIR file editor that change the text of the rows: characters typed, the
// drawing characters of Shift-F1..F10 and Ctrl-F1..F10, Backspace, Del, Tab, Shift-Tab, Enter,
// Ctrl-T (delete word), Ctrl-Y (delete line), Alt-I (insert line) and Ctrl-End (delete to the
// end of the row). Left of column 34 the file line (row 7) takes only what its fields accept.

#include "bkfiler/edit/entry_editor.h"

namespace brmk::bkfiler {

// The drawing character of `key` (Shift-F1..F10: single lines, Ctrl-F1..F10: double), or 0.
char DrawingCharacter(int key);

// A printable character (32 to 255).
KeyResult TypeCharacter(EntryEditor& editor, int key);
// Shift-F1..F10, Ctrl-F1..F10: only on rows 8 to 22 and left of column 79.
KeyResult TypeDrawingCharacter(EntryEditor& editor, int key);
// Backspace, Del, Tab, Shift-Tab, Enter, Ctrl-T, Ctrl-Y, Alt-I, Ctrl-End.
KeyResult EditRows(EntryEditor& editor, int key);

}  // namespace brmk::bkfiler
