#pragma once
// Reads the entries of an open DIR file in place, through one mapping of the file (or, where the
// file system cannot map it, one read of it into memory), so that the passes over its entries
// (keys for the sort, the copy into the new file) cost no copy of the whole file and no read of
// their own. One reader serves every pass of a save, so that the file is read once. A file cut
// shorter by another program meanwhile gives error 62.

#include <cstdint>
#include <span>

#include "common/files.h"
#include "common/mapped_file.h"

namespace brmk::bkfiler {

class EntryReader {
 public:
  // Pre: `handle` stays open while the reader is used; `file_length_bytes` is its length.
  EntryReader(FileHandle handle, std::int64_t file_length_bytes);

  // The bytes from `start` (counted from 1) through `end`, or the part of them that lies in the
  // file (none when `start` is 0).
  ByteRange RangeOf(std::int64_t start, std::int64_t end) const;
  // Copies the bytes of `ranges` (each from RangeOf) one after another into `out`. Returns the
  // file routines' error number.
  DosError Copy(std::span<const ByteRange> ranges, std::uint8_t* out);

 private:
  FileHandle handle_;
  std::int64_t file_length_bytes_;
  MappedFile file_;  // mapped on the first copy
  bool opened_ = false;
};

}  // namespace brmk::bkfiler
