#pragma once
// The marks of the DIR file editor: an entry's file marked for delete (F3), copy (F4) or move
// (Alt-M) to a target conference and DIR, or given the last copy or move target again
// (Ctrl-R). The marks are carried out when the DIR file is saved (carry_out_marks.h).

#include <cstdint>

#include "bkfiler/dirdata/conference_dirs.h"
#include "bkfiler/dirdata/dir_file.h"

namespace brmk::bkfiler {

// F3: marks the entry for delete, or removes its delete mark; its target becomes the DIR at
// `place` either way.
void ToggleDeleteMark(DirEntry& entry, const DirPlace& place);

// F4 (`action` copy) and Alt-M (move): removes a mark of that action, or marks the entry and
// asks for its target. A target that is the DIR at `place` leaves the entry unmarked; the
// target chosen is remembered for Ctrl-R.
void ToggleTransferMark(DirEntry& entry, const DirPlace& place, std::int16_t action);

// Ctrl-R: the last copy or move target and action, when one was chosen.
void RepeatLastMark(DirEntry& entry, const DirPlace& place);

}  // namespace brmk::bkfiler
