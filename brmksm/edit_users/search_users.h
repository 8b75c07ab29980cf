#pragma once
// The text search over the raw USERS records and the security level search, started from Edit
// Users with Alt+S and continued with Alt+L, and the message of every search that finds
// nothing.

#include "common/program_flow.h"

namespace brmk::brmksm {

// Searches from record 1 (or, with `repeat`, from the record after the current one) for the
// next record whose 400 bytes hold the search text, or whose security level byte is the level
// searched for. A new search (not `repeat`, or none in progress) asks for the kind and the text
// on rows 18-22 first; Esc between records stops it. Found: the current record is the match.
// Otherwise SearchNotFound, with the current record back on the one shown before. The flow
// ends the program when the user files cannot be opened again.
Flow SearchUsers(bool repeat);

// Error tone; "Search was unsuccessful!" on row 22 when no name match was made yet (the current
// record stays as the search left it), else "Search failed this time!" on row 23 and back to
// the record shown before the search; the search is over, and record 0 becomes record 1.
void SearchNotFound();

}  // namespace brmk::brmksm
