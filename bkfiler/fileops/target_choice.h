#pragma once
// The target of a copy or a move: a conference and one of its DIRs, typed as numbers into two
// fields of header row 4 or, after Esc, chosen from the conference and DIR lists.

#include <cstdint>
#include <optional>

#include "bkfiler/dirdata/conference_dirs.h"

namespace brmk::bkfiler {

struct Target {
  int conference = 0;
  int dir = 0;
};

// Asks for the target of `action` (copy or move) of an entry of the DIR at `place`. Nothing
// when the mark is to be removed: a field left empty, or a conference without a DIR. The
// screen comes back in any case.
std::optional<Target> ChooseTarget(std::int16_t action, const DirPlace& place);

}  // namespace brmk::bkfiler
