#pragma once
// Entries for the files of a download directory that a DIR file does not list yet.

#include <cstdint>
#include <vector>

#include "bkfiler/dirdata/dir_scan.h"
#include "common/dir_search.h"
#include "common/files.h"

namespace brmk::bkfiler {

// Appends a "No Description Available" entry (dir_lines.h) to the open DIR file for every
// regular file of `on_disk` whose name, upper-cased and padded to 12 columns, is not among the
// scan's names, in the order given; adds each to the scan (its entry start, its line, its name)
// and to `length_bytes`. A name longer than 12 characters, or one that is not a plain file
// name, cannot stand in a DIR file and is passed over. A file without a line end at its end
// gets one first. `added` counts the entries. Returns the file routines' error number.
// Pre: `scan` was made with its names.
DosError AppendFilesFromDisk(FileHandle handle, const std::vector<FoundFile>& on_disk,
                             DirScan& scan, std::int64_t& length_bytes, int& added);

}  // namespace brmk::bkfiler
