#pragma once
// Carrying out the marks of a DIR file when it is saved: every entry marked for copy, move or
// delete, in entry order, with its status on row 15.
//  - Copy: the file is copied to the target DIR's download directory and the entry appended to
//    the target DIR file; the entry stays here too.
//  - Delete: the file is deleted from the DIR's download path; the entry is left out of the new
//    DIR file.
//  - Move: the file is moved and the entry appended to the target DIR file (also when the SysOp
//    kept an existing target file); the entry is left out here.
// An entry is appended only when its file went where it was to go (or, declined, is there
// already). A copy or move that fails, or whose file is nowhere, appends nothing, and a move
// then keeps its entry here, so that no entry is lost from both DIR files.

#include "bkfiler/dirdata/conference_dirs.h"
#include "bkfiler/dirdata/dir_file.h"

namespace brmk::bkfiler {

// Carries out the marks of `dir`, the DIR at `place`. An entry whose move did not happen loses
// its mark, so that the new DIR file keeps it. Sets the DIR-files-changed flag for every
// action.
void CarryOutMarks(DirFile& dir, const DirPlace& place);

}  // namespace brmk::bkfiler
