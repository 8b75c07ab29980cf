#pragma once
// The order of a file's records by one key, through the file sort engine, or found in memory
// where no two keys are equal.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "brmksm/maintenance/maintenance_files.h"
#include "common/file_sort.h"

namespace brmk::brmksm {

// Sorts the `count` records of `input_dos_path` (records of `record_length` bytes) by `key` with
// FileSort into the index file `index_dos_path`, reads the index back and deletes it. `order`
// then holds the record numbers in key order; an index that does not list every record from 1
// to `count` exactly once is a failure, and nothing is built on it.
OperationEnd SortedRecordOrder(const std::string& input_dos_path, const std::string& index_dos_path,
                               const SortKey& key, std::int16_t record_length, std::int64_t count,
                               std::vector<std::int32_t>& order);

// Where a text key sits in the records given to DistinctKeyOrder, and the 16-bit record number.
struct KeyRecordLayout {
  std::size_t record_bytes = 0;
  std::size_t key_offset = 0;
  std::size_t key_bytes = 0;
  std::size_t number_offset = 0;
};

// The order that the file sort would give `records` (one after another, laid out as `layout`
// says, their keys compared as the file sort compares text, descending where `descending`),
// found in memory, when no two keys are equal: that order is then the only one. `order` gets
// their record numbers in key order. A few threads each sort a share of `records` in place, and
// the shares are merged. False, with `order` empty, where two keys are equal (the file sort
// leaves the order of equal ones to the order it reads them in) or where there are more than
// 32,767 records.
bool DistinctKeyOrder(std::span<std::uint8_t> records, const KeyRecordLayout& layout,
                      bool descending, std::vector<std::int32_t>& order);

}  // namespace brmk::brmksm
