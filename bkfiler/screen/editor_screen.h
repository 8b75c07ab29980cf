#pragma once
// The DIR file editor's screen below its header image: the attributes of the entry rows, the
// status row 23 (the lock indicators and the clock), the key lines of rows 24 and 25, and the
// values of the header (entry number and count on row 3, the marks on row 4).

#include "bkfiler/dirdata/dir_file.h"

namespace brmk::bkfiler {

// Paints rows 6 to 25 (the rows under the header): rows 7 to 22 blank in their attributes,
// row 23 with its indicators and the clock, the key lines.
void DrawEditorRows();

// Row 23: the Caps, Ins and Num indicators (a terminal tells no lock state, so Caps and Num
// show Off) and the date and time now; the ticks (at least one) until the time shown is a
// second behind, when nothing but a key can have changed the row before then.
int ShowStatusRow();

// The cursor shape of the insert state: a tall block in insert mode, an underline otherwise.
void ShowCursorShape();

// The entry number at row 3, column 64, and the count at column 73 (5 columns each).
void ShowEntryNumber(int entry);
void ShowEntryCount(int count);

// Row 4: the target conference (column 4), target DIR (column 10) and the action word
// (column 16) of `entry`; an entry without an action whose target is not the DIR being edited
// shows "Move  ".
void ShowMarks(const DirEntry& entry, int conference, int dir_number);
// Row 4, column 59: "L" when the entry's file is not in the DIR's download path.
void ShowNotInDownloadPath(bool not_there);

}  // namespace brmk::bkfiler
