/*
 * Hands the file and mark keys of the editor to the file operations and asks for no change of
 * entry, as the returned result is the default one. The marking keys need an index entry of the
 * file; the others are given the entry's place or nothing.
 */
#include "bkfiler/edit/file_keys.h"

#include "bkfiler/fileops/dos_shell.h"
#include "bkfiler/fileops/file_id_diz.h"
#include "bkfiler/fileops/file_view.h"
#include "bkfiler/fileops/free_space.h"
#include "bkfiler/fileops/marks.h"
#include "bkfiler/fileops/size_and_date.h"
#include "bkfiler/screen/editor_screen.h"
#include "console/keys.h"

namespace brmk::bkfiler {

namespace {

// The marking keys act on an entry of the file, not on one being added.
void Mark(EntryEditor& editor, int key) {
  DirEntry* entry = CurrentEntry(editor);
  if (entry == nullptr) {
    return;
  }
  switch (key) {
    case key::kF3:
      ToggleDeleteMark(*entry, editor.place);
      break;
    case key::kF4:
      ToggleTransferMark(*entry, editor.place, kCopyAction);
      break;
    case key::kAltM:
      ToggleTransferMark(*entry, editor.place, kMoveAction);
      break;
    default:
      // Of the keys UseFiles passes on, only Ctrl-R gets here.
      RepeatLastMark(*entry, editor.place);
      break;
  }
  ShowMarks(*entry, editor.place.conference, editor.place.dir_number);
}

}  // namespace

KeyResult UseFiles(EntryEditor& editor, int key) {
  switch (key) {
    case key::kF2:
      ViewEntryFile(editor.place);
      break;
    case key::kF3:
    case key::kF4:
    case key::kAltM:
    case key::kCtrlR:
      Mark(editor, key);
      break;
    case key::kCtrlU:
      UpdateSizeAndDate(editor.place);
      break;
    case key::kAltF1: {
      const bool automatic = editor.automatic_diz;
      // Cleared before the insertion, so that a later Alt-F1 pressed by hand is not taken for the
      // one the editor queued.
      editor.automatic_diz = false;
      InsertFileIdDiz(editor.place, automatic);
      break;
    }
    case key::kF5:
      ShowFreeSpace();
      break;
    case key::kAltJ:
      RunDosShell();
      break;
    default:
      break;
  }
  return {};
}

}  // namespace brmk::bkfiler
