#pragma once
// F2: the entry's file shown by its kind: an archive's list of members (or the configured
// archive utility), a GIF picture (the configured viewer, else drawn with chafa), any other
// file in the built-in text viewer.

#include <string>
#include <vector>

#include "bkfiler/dirdata/conference_dirs.h"
#include "bkfiler/fileops/archive_members.h"

namespace brmk::bkfiler {

// The listing of an archive as the viewer shows it: a heading, a line per member with its
// name, size, date and time, and the totals.
std::vector<std::string> ArchiveListing(const std::vector<ArchiveMember>& members);

// Shows the file named on row 7, found in the DIR's paths; " File Not Located in Default
// Path " when it is in none.
void ViewEntryFile(const DirPlace& place);

}  // namespace brmk::bkfiler
