#pragma once
// The order of a file's records by one key, through the file sort engine.

#include <cstdint>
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

}  // namespace brmk::brmksm
