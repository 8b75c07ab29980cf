#pragma once
// The DIR file editor: the entries of a loaded DIR file shown one at a time on rows 7 to 22,
// which are the edit buffer; every key of the editor's table acts on the rows, the entry's
// marks or the files, or moves to another entry; an entry left with changes is appended to the
// DIR file as its new text.

#include <string>
#include <vector>

#include "bkfiler/dirdata/conference_dirs.h"
#include "bkfiler/dirdata/dir_file.h"

namespace brmk::bkfiler {

struct EntryEditor {
  DirFile* dir = nullptr;
  DirPlace place;
  int current = 0;      // the entry on the screen, from 1; 0 when the file has none
  bool adding = false;  // an entry made with Alt-A is on the screen (not yet in the file)
  std::vector<std::string> loaded_lines;  // as read (F8 shows them again)
  std::vector<std::string> baseline;      // rows 7 to 22 as first shown, trailing blanks trimmed
  int row = 7;
  int column = 1;
  bool sort_requested = false;  // Alt-S, unless the entry on the screen was changed
  bool automatic_diz = false;   // the Alt-F1 waiting was typed by the editor itself
};

// What a key asks of the entry loop besides its effect on the screen.
enum class EntryStep {
  kStay,      // the same entry stays
  kGoTo,      // to entry `entry` (nothing happens when it is the one shown)
  kAdd,       // a new entry (Alt-A)
  kLeaveDir,  // leave the DIR file (Esc, Alt-S)
};
struct KeyResult {
  EntryStep step = EntryStep::kStay;
  int entry = 0;
};

// Runs the editor on the loaded `editor.dir` until the SysOp leaves the DIR file; the entries
// left changed have been appended to it. Pre: the editor frame is on the screen.
void EditEntries(EntryEditor& editor);

// The entry count of the DIR file.
int EntryCount(const EntryEditor& editor);
// The index row of the entry on the screen; nullptr while an added entry or none is shown.
DirEntry* CurrentEntry(EntryEditor& editor);
// Puts the cursor at the editor's row and column, in the shape of the insert state.
void PlaceCursor(const EntryEditor& editor);

}  // namespace brmk::bkfiler
