/*
 * Runs the key loop of the DIR editor. A key is first offered to the insert state, then to typing
 * and drawing, then looked up in a table of handlers. A handler asks for a change of entry through
 * its KeyResult, and the loop carries it out. It leaves the shown entry before it shows another,
 * because the rows hold the only copy of an unsaved edit. Entry numbers count from 1, and 0 means
 * that the file had no entry to show.
 */
#include "bkfiler/edit/entry_editor.h"

#include "bkfiler/edit/cursor_keys.h"
#include "bkfiler/edit/description_keys.h"
#include "bkfiler/edit/entry_display.h"
#include "bkfiler/edit/entry_navigation.h"
#include "bkfiler/edit/file_keys.h"
#include "bkfiler/edit/help_screen.h"
#include "bkfiler/edit/text_search.h"
#include "bkfiler/edit/typing_keys.h"
#include "bkfiler/screen/editor_screen.h"
#include "bkfiler/screen/entry_rows.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/ui/insert_state.h"

namespace brmk::bkfiler {

namespace {

KeyResult Leave(EntryEditor& /*editor*/, int /*key*/) {
  return {EntryStep::kLeaveDir};
}

// The request lasts only if the shown entry is unchanged: LeaveEntry, which runs next, clears it
// when it finds a change.
KeyResult SortAndLeave(EntryEditor& editor, int /*key*/) {
  editor.sort_requested = true;
  return {EntryStep::kLeaveDir};
}

// Esc on the help screen leaves the DIR file as well; another key just closes the help.
KeyResult Help(EntryEditor& /*editor*/, int /*key*/) {
  return ShowEditorHelp() == key::kEsc ? KeyResult{EntryStep::kLeaveDir} : KeyResult{};
}

KeyResult Add(EntryEditor& /*editor*/, int /*key*/) {
  return {EntryStep::kAdd};
}

KeyResult GoToEntry(EntryEditor& editor, int key) {
  if (editor.adding) {
    return {EntryStep::kGoTo, editor.current};  // leaving the new entry decides where to go
  }
  return {EntryStep::kGoTo, EntryAfterKey(key, editor.current, EntryCount(editor))};
}

KeyResult Search(EntryEditor& editor, int key) {
  return SearchText(editor, key == key::kF6);
}

using KeyHandler = KeyResult (*)(EntryEditor&, int);

struct EditorKey {
  KeyHandler handler;
  int key;
  bool without_entry;  // also when the DIR file has no entry yet
};

// Every key of the editor but the printable characters and the drawing characters.
constexpr EditorKey kEditorKeys[] = {
    {Leave, key::kEsc, true},
    {SortAndLeave, key::kAltS, true},
    {Help, key::kF1, true},
    {Add, key::kAltA, true},
    {UseFiles, key::kF5, true},
    {UseFiles, key::kAltJ, true},
    {Search, key::kF6, true},
    {Search, key::kF7, true},
    {GoToEntry, key::kPgDn, false},
    {GoToEntry, key::kPgUp, false},
    {GoToEntry, key::kCtrlPgDn, false},
    {GoToEntry, key::kCtrlPgUp, false},
    {GoToEntry, key::kAltT, false},
    {GoToEntry, key::kAltB, false},
    {UseFiles, key::kF2, false},
    {UseFiles, key::kF3, false},
    {UseFiles, key::kF4, false},
    {UseFiles, key::kAltM, false},
    {UseFiles, key::kCtrlR, false},
    {UseFiles, key::kCtrlU, false},
    {UseFiles, key::kAltF1, false},
    {EditDescription, key::kF8, false},
    {EditDescription, key::kF10, false},
    {EditDescription, key::kAltC, false},
    {EditDescription, key::kCtrlC, false},
    {MoveCursor, key::kUp, false},
    {MoveCursor, key::kDown, false},
    {MoveCursor, key::kLeft, false},
    {MoveCursor, key::kRight, false},
    {MoveCursor, key::kHome, false},
    {MoveCursor, key::kEnd, false},
    {MoveCursor, key::kF9, false},
    {MoveCursor, key::kCtrlHome, false},
    {MoveCursor, key::kCtrlRight, false},
    {MoveCursor, key::kCtrlLeft, false},
    {EditRows, key::kBackspace, false},
    {EditRows, key::kDel, false},
    {EditRows, key::kTab, false},
    {EditRows, key::kShiftTab, false},
    {EditRows, key::kEnter, false},
    {EditRows, key::kCtrlT, false},
    {EditRows, key::kCtrlY, false},
    {EditRows, key::kAltI, false},
    {EditRows, key::kCtrlEnd, false},
};

// Codes 32 to 255 are taken as text before the table is searched, so a table row with such a code
// would never be reached. With no entry on the screen, only the keys marked `without_entry` act.
KeyResult HandleKey(EntryEditor& editor, int key) {
  const bool has_entry = editor.current > 0 || editor.adding;
  if (key >= 32 && key <= 255) {
    return has_entry ? TypeCharacter(editor, key) : KeyResult{};
  }
  if (DrawingCharacter(key) != 0) {
    return has_entry ? TypeDrawingCharacter(editor, key) : KeyResult{};
  }
  for (const EditorKey& entry : kEditorKeys) {
    if (entry.key == key && (has_entry || entry.without_entry)) {
      return entry.handler(editor, key);
    }
  }
  return {};
}

// The next key; while none is waiting, the lock indicators and the clock are kept up to date:
// the editor sleeps until a key arrives or the second shown by the clock has passed.
int NextKey() {
  for (;;) {
    const int ticks_until_clock_changes = ShowStatusRow();
    if (const int key = GetKey(); key != key::kNone) {
      return key;
    }
    WaitForInputTicks(ticks_until_clock_changes);
  }
}

// Shows the entry the editor goes on with after an added entry was left.
void ShowCurrent(EntryEditor& editor) {
  if (editor.current > 0) {
    ShowEntry(editor, editor.current);
  } else {
    // Reached when a new entry was not stored and the DIR file has no other.
    ClearEntryRows();
  }
}

}  // namespace

int EntryCount(const EntryEditor& editor) {
  return static_cast<int>(editor.dir->entries.size());
}

// While a new entry is on the screen, `current` still holds the number of the entry shown before
// it, so `adding` has to be tested too. The pointer leads into the entry vector and must not be
// kept while that vector grows.
DirEntry* CurrentEntry(EntryEditor& editor) {
  if (editor.adding || editor.current < 1 || editor.current > EntryCount(editor)) {
    return nullptr;
  }
  return &editor.dir->entries[static_cast<std::size_t>(editor.current - 1)];
}

void PlaceCursor(const EntryEditor& editor) {
  ShowCursorShape();
  Locate(editor.row, editor.column, true);
}

void EditEntries(EntryEditor& editor) {
  DrawEditorRows();
  ShowEntryCount(EntryCount(editor));
  editor.current = 0;
  if (EntryCount(editor) > 0) {
    ShowEntry(editor, 1);
  }
  for (;;) {
    PlaceCursor(editor);
    const int key = NextKey();
    // A key the insert state takes goes no further; the next round sets the cursor shape again.
    if (KeyboardInsertState().Apply(key)) {
      continue;
    }
    const KeyResult result = HandleKey(editor, key);
    switch (result.step) {
      case EntryStep::kStay:
        break;
      case EntryStep::kGoTo:
        // A new entry is left whichever entry was asked for: LeaveEntry sets `current`, and the
        // number in the result is not used.
        if (editor.adding) {
          LeaveEntry(editor);
          ShowCurrent(editor);
        } else if (result.entry != editor.current) {
          // Reached only for a different entry. PgDn in a file with one entry changes nothing, and
          // the edited rows stay as they are, not yet stored.
          LeaveEntry(editor);
          ShowEntry(editor, result.entry);
        }
        break;
      case EntryStep::kAdd:
        LeaveEntry(editor);
        ShowNewEntry(editor);
        break;
      case EntryStep::kLeaveDir:
        // True means that a new entry was left: the editor stays open on `current`, and another
        // Esc is needed to leave the DIR file.
        if (!LeaveEntry(editor)) {
          return;
        }
        ShowCurrent(editor);
        break;
    }
  }
}

}  // namespace brmk::bkfiler
