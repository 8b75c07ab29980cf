#pragma once
// Leaving a DIR file: untouched when nothing changed, cut back when the SysOp does not keep the
// changes, else written anew in sorted order in its place.

#include <functional>

#include "bkfiler/dirdata/dir_file.h"
#include "bkfiler/sort/sort_keys.h"

namespace brmk::bkfiler {

enum class SaveOutcome {
  kUntouched,  // nothing changed: the file was closed as it was
  kDiscarded,  // the changes were not kept: the file was cut back to its loaded length
  kRewritten,  // the new file is in place
  kFailed,     // the sort or the rewrite failed (shown): the file was left as it is
};

// Leaves `dir`. With an entry marked for copy, move or delete the SysOp is asked whether the
// changes are to be kept, unless in the batch sort, which keeps them; without one they are
// kept. Kept marks are handed to `carry_out_marks` (which may take a mark off an entry that is
// to stay) before the file is rewritten in `order`; it is rewritten when it grew, an entry is
// marked, or `sort_requested`. The DIR file is closed afterwards in every case. Every failure
// is shown.
SaveOutcome SaveOrDiscard(DirFile& dir, const DirSortOrder& order, bool sort_requested, bool batch,
                          const std::function<void(DirFile&)>& carry_out_marks = {});

}  // namespace brmk::bkfiler
