#pragma once
// A whole file opened read-only and read in place through a mapping of it, for passes that
// visit its records in any order (a sort writing them out in key order, a pack carrying the
// records that its users point at) without first copying the whole file into memory of the
// program's own. Where the file system cannot map the file it is read into memory once instead.
//
// The bytes are only reached through copies into the caller's memory, each run under
// ReadMappedBytes: a file that another program cuts shorter meanwhile gives error 62, as a read
// past its end does, and never a bus error.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "common/errors.h"
#include "common/file_mapping.h"
#include "common/owned_file.h"

namespace brmk {

class MappedFile {
 public:
  // Opens the file at `dos_path` read-only (shared) and maps it; 53 when it does not exist.
  // Pre: nothing is open yet.
  [[nodiscard]] DosError Open(std::string_view dos_path);

  std::int64_t length_bytes() const { return length_bytes_; }
  // Whole records of `record_len_bytes` in the file (a part record at its end left out).
  std::int64_t RecordCount(std::size_t record_len_bytes) const {
    return length_bytes_ / static_cast<std::int64_t>(record_len_bytes);
  }

  // Copies the `field_bytes` bytes from byte `field_offset` on of each of `count` records of
  // `record_len_bytes`, from record index `first` (from 0) on, one after another into `out`.
  // Pre: the records lie within the file; the field within a record.
  [[nodiscard]] DosError CopyFields(std::size_t record_len_bytes, std::size_t first,
                                    std::size_t count, std::size_t field_offset,
                                    std::size_t field_bytes, std::uint8_t* out) const;
  // Copies the records numbered `numbers` (from 1, `record_len_bytes` each) one after another
  // into `out`; a number outside the whole records of the file gives an all-zero record.
  [[nodiscard]] DosError GatherRecords(std::size_t record_len_bytes,
                                       std::span<const std::int32_t> numbers,
                                       std::uint8_t* out) const;

 private:
  OwnedFile file_;
  FileMapping mapping_;
  std::vector<std::uint8_t> read_;  // the bytes, where the file could not be mapped
  const std::uint8_t* bytes_ = nullptr;
  std::int64_t length_bytes_ = 0;
};

}  // namespace brmk
