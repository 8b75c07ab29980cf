/*
 * Finds the order of a file's records by one key, in two ways that share no state.
 * SortedRecordOrder has the file sort engine write an index file, reads that back, deletes it and
 * checks it before the caller may use it. DistinctKeyOrder works on records already in memory:
 * three shares are sorted in place side by side, then merged into a list of record numbers. It
 * gives up on equal keys, so a caller needs another way to get the order then.
 */
#include "brmksm/maintenance/sorted_order.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/files.h"
#include "common/side_task.h"
#include "common/text.h"

namespace brmk::brmksm {

OperationEnd SortedRecordOrder(const std::string& input_dos_path, const std::string& index_dos_path,
                               const SortKey& key, std::int16_t record_length, std::int64_t count,
                               std::vector<std::int32_t>& order) {
  order.clear();
  std::int32_t first = 0;
  std::int32_t last = 0;
  const int code = FileSort(input_dos_path, index_dos_path, first, last, {&key, 1}, record_length);
  if (code != 0) {
    return FailedOn(static_cast<DosError>(code), input_dos_path);
  }
  // The span from first to last must match the count the caller expects, since the read below asks
  // for exactly that many numbers.
  if (last - first + 1 != count) {
    DeleteIgnoringError(index_dos_path);
    return FailedOn(kInputPastEnd, input_dos_path);  // the file changed under the sort
  }
  order.assign(static_cast<std::size_t>(count), 0);
  const DosError error = ReadArrayFile(index_dos_path, order.data(), count, kElementInt32);
  DeleteIgnoringError(index_dos_path);
  if (error != kOk) {
    return FailedOn(error, index_dos_path);
  }
  // A count of 3 with the index 3, 1, 1 fails at the second 1. The range test comes first because
  // the number, less one, is the subscript into seen.
  std::vector<bool> seen(static_cast<std::size_t>(count), false);
  for (std::int32_t number : order) {
    if (number < 1 || number > count || seen[static_cast<std::size_t>(number - 1)]) {
      return FailedOn(kInvalidParameter, index_dos_path);
    }
    seen[static_cast<std::size_t>(number - 1)] = true;
  }
  return {};
}

bool DistinctKeyOrder(std::span<std::uint8_t> records, const KeyRecordLayout& layout,
                      bool descending, std::vector<std::int32_t>& order) {
  // The records are sorted on this many threads at once, each a share.
  constexpr std::size_t kShares = 3;
  order.clear();
  const std::size_t count = records.size() / layout.record_bytes;
  if (count > static_cast<std::size_t>(kMaxUserRecords)) {
    return false;
  }
  // Rounded up, so that three shares cover every record: 7 records split 3, 3 and 1. The std::min
  // calls below keep a late share inside the data: a single record splits 1, 0 and 0.
  const std::size_t share_records = (count + kShares - 1) / kShares;
  std::array<std::span<std::uint8_t>, kShares> shares;
  std::array<bool, kShares> distinct{};
  RunShares(kShares, [&](std::size_t share) {
    const std::size_t first = std::min(count, share * share_records);
    const std::size_t in_share = std::min(share_records, count - first);
    shares[share] = records.subspan(first * layout.record_bytes, in_share * layout.record_bytes);
    SortRecords(shares[share].data(), static_cast<std::int32_t>(in_share),
                static_cast<int>(layout.record_bytes), static_cast<int>(layout.key_offset),
                static_cast<int>(layout.key_bytes), descending);
    distinct[share] = true;
    // After the sort equal keys are neighbours, so comparing each record with the one before it is
    // enough.
    for (std::size_t i = 1; i < in_share && distinct[share]; ++i) {
      const std::uint8_t* key = shares[share].data() + i * layout.record_bytes + layout.key_offset;
      distinct[share] = std::memcmp(key - layout.record_bytes, key, layout.key_bytes) != 0;
    }
  });
  if (std::find(distinct.begin(), distinct.end(), false) != distinct.end()) {
    return false;
  }
  // The merge: of the keys that head the shares, the one that comes first, again and again. Two
  // equal keys of different shares meet as heads before either is taken.
  std::array<std::size_t, kShares> next{};
  order.resize(count);
  for (std::int32_t& number : order) {
    const std::uint8_t* head = nullptr;
    std::size_t from = 0;
    for (std::size_t share = 0; share < kShares; ++share) {
      // next counts bytes, not records, to match the size of the span.
      if (next[share] == shares[share].size()) {
        continue;
      }
      const std::uint8_t* candidate = shares[share].data() + next[share];
      if (head != nullptr) {
        const int compared =
            std::memcmp(candidate + layout.key_offset, head + layout.key_offset, layout.key_bytes);
        if (compared == 0) {
          order.clear();
          return false;
        }
        // Ascending, a candidate that compares greater is passed over; descending, one that
        // compares less.
        if ((compared < 0) == descending) {
          continue;
        }
      }
      head = candidate;
      from = share;
    }
    number = GetInt16(head + layout.number_offset);
    next[from] += layout.record_bytes;
  }
  return true;
}

}  // namespace brmk::brmksm
