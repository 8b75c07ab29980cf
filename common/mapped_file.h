#pragma once
// A whole file opened read-only and read in place through a mapping of it, for passes that
// visit its records in any order (a sort writing them out in key order, a pack carrying the
// records that its users point at) without first copying the whole file into memory of the
// program's own. Where the file system cannot map the file it is read into memory once instead.
// A file the caller holds open can be mapped the same way, for passes over byte ranges of any
// length (the entries of a text file, gathered in a new order).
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

// `bytes` bytes of a file from byte `offset` (from 0) on.
struct ByteRange {
  std::int64_t offset = 0;
  std::size_t bytes = 0;
};

class MappedFile {
 public:
  // How the pages of a mapped file come into the mapping.
  enum class PageEntry {
    kAtOnce,  // all of them as the file is opened: for passes that visit it in any order
    kAsRead,  // each as it is first read: for a caller whose threads first read all of it,
              // side by side, which then enter the pages side by side as well
  };

  // Opens the file at `dos_path` read-only (shared) and maps it; 53 when it does not exist.
  // Pre: nothing is open yet.
  [[nodiscard]] DosError Open(std::string_view dos_path, PageEntry entry = PageEntry::kAtOnce);
  // Maps the first `length_bytes` bytes of the file open as `handle`, which stays the caller's:
  // it must stay open while this is used. Bytes that lie past the file's end count as a file
  // cut shorter (62 when they are reached, or at once where the file is read into memory).
  // Pre: nothing is open yet; length_bytes >= 0.
  [[nodiscard]] DosError Open(FileHandle handle, std::int64_t length_bytes);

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
  // Copies the bytes of `ranges` one after another into `out`, in the order given; the file is
  // read ahead of the copy, so that ranges scattered over it cost little more than one pass.
  // Pre: the ranges lie within the first length_bytes() bytes.
  [[nodiscard]] DosError CopyRanges(std::span<const ByteRange> ranges, std::uint8_t* out) const;

 private:
  // Maps the first length_bytes_ bytes of the file open as `handle`, or reads them into memory
  // where it cannot.
  DosError MapOrRead(FileHandle handle, PageEntry entry);

  OwnedFile file_;
  FileMapping mapping_;
  std::vector<std::uint8_t> read_;  // the bytes, where the file could not be mapped
  const std::uint8_t* bytes_ = nullptr;
  std::int64_t length_bytes_ = 0;
};

}  // namespace brmk
