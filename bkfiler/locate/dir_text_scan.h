#pragma once
// The scan of one DIR file for a text (items C and D). The file is read in blocks of 14,336
// bytes and searched line by line without regard to case, so that an occurrence that a block
// boundary cuts is found as well. A line that does not begin with a blank starts an entry (its
// file line); the lines that follow it and begin with two blanks are its description lines.
//  - Text (D): for every occurrence the entry that holds it is printed, its file line and its
//    description lines, once; the search goes on after the printed entry.
//  - File lines (C): a file line that begins with the text is printed alone; nothing else is.

#include <cstddef>
#include <functional>
#include <string_view>

#include "common/errors.h"

namespace brmk::bkfiler {

inline constexpr std::size_t kDirScanBlockBytes = 14336;
// DIR files of this many bytes or fewer are not scanned.
inline constexpr std::int64_t kLargestSkippedDirBytes = 50;

enum class ScanFor { kText, kFileLines };

// Receives a line to print (without its line end) and whether it is a file line; returns false
// to end the scan (and the search).
using PrintLine = std::function<bool(std::string_view line, bool file_line)>;

// Whether a line of an entry is shown: not when its first character is above 127 or it holds
// a colour code "@X".
bool IsShownLine(std::string_view line);

// True when `text` holds `upper_text` (already upper case) without regard to case (ASCII).
bool HoldsText(std::string_view text, std::string_view upper_text);

// Scans the DIR file `dos_path` for `upper_text` (upper case, not empty). Lines that are not
// shown (IsShownLine) are passed over silently. `stopped` tells whether `print` ended the scan.
// Returns the file routines' error number (a file too small to scan gives kOk at once).
DosError ScanDirText(std::string_view dos_path, std::string_view upper_text, ScanFor what,
                     const PrintLine& print, bool& stopped);

}  // namespace brmk::bkfiler
