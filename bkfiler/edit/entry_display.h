#pragma once
// Showing an entry of the DIR file editor and leaving it: the entry's lines on rows 7 to 22
// with its number and marks in the header, the baseline the rows are compared with when the
// entry is left, and the store of a changed (or added) entry.

#include "bkfiler/edit/entry_editor.h"

namespace brmk::bkfiler {

// The first line of an entry that has no description shows this, and stores it when left.
inline constexpr std::string_view kNoDescription = "No Description Available";

// Shows entry `entry`: its lines (at most 16), its number and marks, "L" when its file is not
// in the download path; places Ctrl-U (its file exists) and Alt-F1 (it is an archive described
// as "No Description Available") in the type-ahead queue.
void ShowEntry(EntryEditor& editor, int entry);
// Shows the placeholder of a new entry (Alt-A).
void ShowNewEntry(EntryEditor& editor);
// F8: the entry's lines as loaded, and the baseline taken again.
void RestoreEntry(EntryEditor& editor);

// Leaves the entry on the screen. A changed entry is stored (the 1,250 Hz tone, the
// DIR-files-changed flag, the sort request dropped) unless it is marked for delete; an added
// entry is stored unless it still has the placeholder's name, and the editor goes on with
// entry 1 (stored) or the last entry (dropped). True when an added entry was left.
bool LeaveEntry(EntryEditor& editor);

}  // namespace brmk::bkfiler
