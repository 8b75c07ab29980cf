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

KeyResult SortAndLeave(EntryEditor& editor, int /*key*/) {
  editor.sort_requested = true;
  return {EntryStep::kLeaveDir};
}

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
  int key;
  KeyHandler handler;
  bool without_entry;  // also when the DIR file has no entry yet
};

// Every key of the editor but the printable characters and the drawing characters.
constexpr EditorKey kEditorKeys[] = {
    {key::kEsc, Leave, true},
    {key::kAltS, SortAndLeave, true},
    {key::kF1, Help, true},
    {key::kAltA, Add, true},
    {key::kF5, UseFiles, true},
    {key::kAltJ, UseFiles, true},
    {key::kF6, Search, true},
    {key::kF7, Search, true},
    {key::kPgDn, GoToEntry, false},
    {key::kPgUp, GoToEntry, false},
    {key::kCtrlPgDn, GoToEntry, false},
    {key::kCtrlPgUp, GoToEntry, false},
    {key::kAltT, GoToEntry, false},
    {key::kAltB, GoToEntry, false},
    {key::kF2, UseFiles, false},
    {key::kF3, UseFiles, false},
    {key::kF4, UseFiles, false},
    {key::kAltM, UseFiles, false},
    {key::kCtrlR, UseFiles, false},
    {key::kCtrlU, UseFiles, false},
    {key::kAltF1, UseFiles, false},
    {key::kF8, EditDescription, false},
    {key::kF10, EditDescription, false},
    {key::kAltC, EditDescription, false},
    {key::kCtrlC, EditDescription, false},
    {key::kUp, MoveCursor, false},
    {key::kDown, MoveCursor, false},
    {key::kLeft, MoveCursor, false},
    {key::kRight, MoveCursor, false},
    {key::kHome, MoveCursor, false},
    {key::kEnd, MoveCursor, false},
    {key::kF9, MoveCursor, false},
    {key::kCtrlHome, MoveCursor, false},
    {key::kCtrlRight, MoveCursor, false},
    {key::kCtrlLeft, MoveCursor, false},
    {key::kBackspace, EditRows, false},
    {key::kDel, EditRows, false},
    {key::kTab, EditRows, false},
    {key::kShiftTab, EditRows, false},
    {key::kEnter, EditRows, false},
    {key::kCtrlT, EditRows, false},
    {key::kCtrlY, EditRows, false},
    {key::kAltI, EditRows, false},
    {key::kCtrlEnd, EditRows, false},
};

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

// The next key; while none is waiting, the lock indicators and the clock are kept up to date,
// the time slice given up between polls.
int NextKey() {
  for (;;) {
    ShowStatusRow();
    if (const int key = GetKey(); key != key::kNone) {
      return key;
    }
    GiveUpSlice();
  }
}

// Shows the entry the editor goes on with after an added entry was left.
void ShowCurrent(EntryEditor& editor) {
  if (editor.current > 0) {
    ShowEntry(editor, editor.current);
  } else {
    ClearEntryRows();
  }
}

}  // namespace

int EntryCount(const EntryEditor& editor) {
  return static_cast<int>(editor.dir->entries.size());
}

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
    if (KeyboardInsertState().Apply(key)) {
      continue;
    }
    const KeyResult result = HandleKey(editor, key);
    switch (result.step) {
      case EntryStep::kStay:
        break;
      case EntryStep::kGoTo:
        if (editor.adding) {
          LeaveEntry(editor);
          ShowCurrent(editor);
        } else if (result.entry != editor.current) {
          LeaveEntry(editor);
          ShowEntry(editor, result.entry);
        }
        break;
      case EntryStep::kAdd:
        LeaveEntry(editor);
        ShowNewEntry(editor);
        break;
      case EntryStep::kLeaveDir:
        if (!LeaveEntry(editor)) {
          return;
        }
        ShowCurrent(editor);
        break;
    }
  }
}

}  // namespace brmk::bkfiler
