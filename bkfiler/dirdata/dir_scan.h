#pragma once
// One pass over a DIR file: its lines, where its entries start, and their names.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/files.h"

namespace brmk::bkfiler {

struct DirScan {
  std::int64_t line_count = 0;
  // Positions (from 1) of the file lines, in file order: where each entry starts.
  std::vector<std::int64_t> entry_starts;
  // The first 12 characters of every file line (when asked for).
  std::unordered_set<std::string> names;
};

// Reads the first `length_bytes` bytes of an open file and finds its lines: a line ends after
// its LF (a CR in front of the LF belongs to the line end); a last line without a line end
// counts when it is not empty. Positions are those of the bytes themselves, so lines that end
// in a bare LF are placed right too. Returns the file routines' error number.
DosError ScanDirFile(FileHandle handle, std::int64_t length_bytes, bool collect_names,
                     DirScan& scan);

}  // namespace brmk::bkfiler
