#pragma once
// The steps of a load that work on the DIR file itself: dropping its end-of-file mark and
// building the entry index from a scan.

#include <cstdint>

#include "bkfiler/dirdata/dir_file.h"
#include "bkfiler/dirdata/dir_scan.h"

namespace brmk::bkfiler {

// The length of an open file of `length_bytes` bytes without a last byte 26 (the DOS
// end-of-file mark). Returns the file routines' error number.
DosError LengthWithoutEndOfFileMark(FileHandle handle, std::int64_t length_bytes,
                                    std::int64_t& text_length);
// Cuts a last byte 26 off an open file; `length_bytes` is its length, before and after. Returns
// the file routines' error number.
DosError DropEndOfFileMark(FileHandle handle, std::int64_t& length_bytes);

// Makes `dir` the DIR file open as `handle`, `length_bytes` long (its loaded length), scanned
// as `scan`: the header is every byte in front of the first entry, each entry runs from its
// file line to the byte in front of the next one (the last to the end of the file), and
// every entry belongs to `conference` and `dir_number` with no action. Returns the file
// routines' error number (reading the header); `dir` takes the handle in any case.
DosError IndexDirFile(FileHandle handle, std::int64_t length_bytes, const DirScan& scan,
                      int conference, int dir_number, DirFile& dir);

}  // namespace brmk::bkfiler
