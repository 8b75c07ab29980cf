#pragma once
// "/SORT": the DIR files of the conferences that the command tail names, each loaded and
// written back sorted, without the SysOp's help.

#include <string_view>

#include "common/program_flow.h"

namespace brmk::bkfiler {

// For every conference of every token of `tail` (sort_tokens.h), in order: the DIR files of its
// DIR.LST, then its public and its private upload DIR file, each sorted with the settings of
// its kind. A DIR file that cannot be loaded is named and passed over; a key pressed ends the
// program before the next DIR file. Returns the flow through the exit sequence, with status 1
// when a DIR file could not be sorted (every problem is also written to standard error).
Flow BatchSort(std::string_view tail);

}  // namespace brmk::bkfiler
