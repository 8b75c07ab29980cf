#pragma once
// The new DIR file of a save: the header, then the entries in the order given, each copied
// unchanged from its byte range, written into a work file beside the DIR file (its path up to
// the first "." of the file name, then ".$$$") that replaces it in one step.

#include <cstdint>
#include <string>
#include <vector>

#include "bkfiler/dirdata/dir_file.h"
#include "bkfiler/dirdata/entry_reader.h"
#include "common/errors.h"

namespace brmk::bkfiler {

// The work file of the rewrite of a DIR file.
std::string RewritePath(std::string_view dir_path);

// Writes the new DIR file from `dir` with its entries in `entry_order` (entry numbers from 1),
// read through `reader` (made for the DIR file),
// leaving out the entries that are dropped (start 0) or marked for delete or move, and puts it
// in the DIR file's place; the DIR file is then closed. An entry whose bytes do not end in a
// line end gets CR LF, so that it never runs into the next one. Refused with kSharingConflict
// when CheckDirStillOurs fails, before the work file is written or after. On a failure the DIR file
// is as it was (and stays open) and `failed_dos_path` names the file the failure concerns.
DosError WriteSortedDir(DirFile& dir, const std::vector<std::int32_t>& entry_order,
                        EntryReader& reader, std::string& failed_dos_path);

}  // namespace brmk::bkfiler
