#pragma once
// The file sort engine: orders the fixed-length records of a data file by a table of keys
// without moving them, and writes a record-number index (32-bit little-endian record numbers,
// counted from 1, in sorted order, no header). Also the in-memory sorts it is built on and the
// count of files that can still be opened.
//
// The memory budget is the setting BRMK_SORT_MEMORY (bytes; default kDefaultSortMemoryBytes);
// the engine keeps kSortReserveBytes of it in reserve, and the slots of a chunk, and later those
// of the merge buffer in the same block, take at most the rest. The working space besides is
// fixed: the entries that order the slots (16 bytes a slot, at most 512 KB), the working arrays
// of the in-memory sorts (at most 60 bytes a slot, some 2 MB), the tags of one run file (at most
// 192 KB) and a block of the index being written (32 KB), and 256 KB more for reading the data
// file where it cannot be mapped. The data file is read in place through a
// read-only mapping of the records being sorted; its pages are shared with the page cache and
// are not part of the budget. Run files "FileSort.<n>" are made in the current directory while
// a sort runs, registered as transient files (transient_files.h) so that a signal that ends the
// program removes them too, and are gone when it returns.

#include <cstdint>
#include <span>
#include <string_view>

namespace brmk {

// Key types of a key-table row, besides a text length of 1 or more.
inline constexpr std::int16_t kKeyInt16 = -1;   // 16-bit signed little-endian
inline constexpr std::int16_t kKeyInt32 = -2;   // 32-bit signed little-endian
inline constexpr std::int16_t kKeySingle = -3;  // IEEE single
inline constexpr std::int16_t kKeyDouble = -4;  // IEEE double

// One row of a key table; the most significant key comes first.
struct SortKey {
  std::int16_t offset = 0;          // byte offset of the field in the record, from 0
  std::int16_t length_or_type = 1;  // 1 or more: a text of that many bytes; or a kKey type
  std::int16_t direction = 0;       // 0 ascending, any other value descending
};

// Result codes that the engine sets itself, besides the file routines' numbers.
inline constexpr int kSortNoMemory = 7;         // two slots do not fit in the memory budget
inline constexpr int kSortRecordTooShort = 82;  // the record does not hold the keys
inline constexpr int kSortKeysTooWide = 127;    // the keys total more than 16,378 bytes

inline constexpr std::int64_t kDefaultSortMemoryBytes = 8 * 1024 * 1024;
inline constexpr std::int64_t kSortReserveBytes = 2112;

// Sorts records `first_record` to `last_record` of `input_path` (records of the absolute value
// of `record_length` bytes) by `keys` into the index file `index_path`, which is replaced. A
// negative `record_length` compares text keys without regard to case (a-z only); the data
// file is only read. When `last_record` is 0 the whole file is sorted and both numbers are set
// (1 and the number of whole records). Returns 0 when the index is complete; 53 when the
// input file does not exist, with nothing created or removed; otherwise the engine's code or
// the file routines' number, and no index file remains.
[[nodiscard]] int FileSort(std::string_view input_path, std::string_view index_path,
                           std::int32_t& first_record, std::int32_t& last_record,
                           std::span<const SortKey> keys, std::int16_t record_length);

// Sorts `count` records of `record_len_bytes` bytes lying one after another in memory, in
// place, by the key at `key_offset` of type `key_type` (a text length or a kKey type). Text
// compares as unsigned bytes, the numeric types by value. Equal keys end in no defined order.
// A count above 32,767 leaves the records untouched.
void SortRecords(std::uint8_t* records, std::int32_t count, int record_len_bytes, int key_offset,
                 int key_type, bool descending);

// Sorts `count` records in place by `keys` (offsets relative to each record): on the first
// key, then every group of neighbours with equal bytes of key k on key k + 1.
void SortRecordsByKeys(std::uint8_t* records, int record_len_bytes, std::int32_t count,
                       std::span<const SortKey> keys);

// How many more files the program can open now (at most 255), found by opening the null
// device until an open fails. Leaves the file routines' error state clear.
int CountFreeHandles();

}  // namespace brmk
