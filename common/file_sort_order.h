#pragma once
// The order of a set of fixed-length records by a key table, kept as entries that name the
// records instead of moving them. The file sort engine keeps its chunks and its merge buffer in
// this form, so that a sort moves 16-byte entries and the slots stay where they were written;
// SortRecords and SortRecordsByKeys are the same sorts followed by one move of the records.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/file_sort.h"

namespace brmk {

// One record of a sort: its index among the records and numbers made from its key that decide
// most comparisons without touching the record.
struct SortEntry {
  std::uint64_t rank = 0;
  std::int32_t index = 0;
  std::uint32_t next_rank = 0;  // of a text key longer than 8 bytes: its bytes 9 to 12
};
static_assert(sizeof(SortEntry) == 16);

// The working arrays of the sorts below, kept by a caller that sorts again and again so that
// they are allocated once and not for every sort.
struct SortScratch {
  std::vector<SortEntry> sorted;           // the entries sorted by key
  std::vector<SortEntry> spare;            // the second array of the radix sort and of the merges
  std::vector<std::int32_t> tied_before;   // by place in `sorted`: tied places before it
  std::vector<std::uint32_t> first_place;  // by place in `sorted`: the first of its key
  std::vector<std::uint32_t> place_of;     // by entry index: the first place of its key
  std::vector<std::uint64_t> numbers;      // what the quicksort sorts for the entries
  std::vector<std::uint32_t> left;         // places the quicksort's partition exchanges
  std::vector<std::uint32_t> right;
  std::vector<std::size_t> bounds;  // of the pieces being merged
};

// Sets the rank of every entry from the key `key` of the record it names.
void RankEntries(std::span<SortEntry> entries, const std::uint8_t* records, int record_len_bytes,
                 const SortKey& key);

// Sorts the entries by rank, ascending, keeping entries of equal rank in the order they had;
// `spare` is resized to hold them.
void SortByRank(std::span<SortEntry> entries, std::vector<SortEntry>& spare);

// Puts the entries in the order in which SortRecordsByKeys would leave the records they name,
// were the records laid out in entry order: a quicksort on the first key (none for more than
// 32,767 entries, as SortRecords), then every group of neighbours with equal bytes of key k on
// key k + 1. Pre: the ranks are set for keys[0] (RankEntries); they are so again on return.
void OrderEntriesByKeys(std::span<SortEntry> entries, const std::uint8_t* records,
                        int record_len_bytes, std::span<const SortKey> keys, SortScratch& scratch);

// The same for entries that lie in pieces already in key order on keys[0] (as OrderEntriesByKeys
// leaves them, or any order of equal keys), piece k from `piece_starts[k]` up to the next start
// or the end: the order by key that spares the quicksort most of its steps is then a merge of
// the pieces instead of a sort of all entries. A piece found out of order is sorted with the
// rest, so the result is OrderEntriesByKeys's whatever the pieces hold.
void OrderPiecesByKeys(std::span<SortEntry> entries, std::span<const std::size_t> piece_starts,
                       const std::uint8_t* records, int record_len_bytes,
                       std::span<const SortKey> keys, SortScratch& scratch);

}  // namespace brmk
