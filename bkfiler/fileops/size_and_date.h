#pragma once
// Ctrl-U: the size and date of the file line on the screen brought up to date from the file in
// the DIR's download path.

#include "bkfiler/dirdata/conference_dirs.h"

namespace brmk::bkfiler {

// Looks the file named in row 7, columns 1 to 12, up in `place`'s download path; when it is
// there, writes its size (right-aligned in 7 columns), two blanks and its date (mm-dd-yy) at
// row 7, column 15. Nothing changes when it is not there.
void UpdateSizeAndDate(const DirPlace& place);

}  // namespace brmk::bkfiler
