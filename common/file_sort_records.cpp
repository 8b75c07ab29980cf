// The in-memory sorts of fixed-length records: a quicksort on one key over entries that name
// the records, the multi-key sort that refines groups of equal keys on the next key, and the
// sorts of records in place built on them.

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "common/file_sort.h"
#include "common/file_sort_order.h"
#include "common/file_sort_slots.h"
#include "common/text.h"

namespace brmk {

namespace {

constexpr std::size_t kMaxSortCount = 32767;
// Fewer entries than this are quicksorted at once: the radix passes cost more than they save.
constexpr std::size_t kMinRadixCount = 256;

template <typename T>
int Order(T a, T b) {
  return (a > b) - (a < b);
}

double GetDouble(const std::uint8_t* p) {
  double value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// One key of the records that entries name: the rank of a record and the comparison of two.
class KeyOfRecords {
 public:
  KeyOfRecords(const std::uint8_t* records, int record_len_bytes, const SortKey& key)
      : records_(records),
        record_len_(record_len_bytes),
        key_offset_(key.offset),
        key_type_(key.length_or_type),
        width_(KeyWidth(key.length_or_type)),
        by_value_(key.length_or_type == kKeySingle || key.length_or_type == kKeyDouble),
        sign_(key.direction != 0 ? -1 : 1) {}

  const std::uint8_t* Key(std::int32_t index) const {
    return records_ + static_cast<std::ptrdiff_t>(index) * record_len_ + key_offset_;
  }

  // The rank: for text the first 8 bytes as a big-endian number (orders as the bytes do); for
  // the integers the value moved to unsigned; for the reals the value as a double.
  std::uint64_t Rank(std::int32_t index) const {
    const std::uint8_t* key = Key(index);
    std::uint64_t rank = 0;
    switch (key_type_) {
      case kKeyInt16:
        rank = static_cast<std::uint16_t>(GetInt16(key) ^ 0x8000);
        break;
      case kKeyInt32:
        rank = static_cast<std::uint32_t>(GetInt32(key)) ^ 0x80000000u;
        break;
      case kKeySingle:
        rank = std::bit_cast<std::uint64_t>(static_cast<double>(GetSingle(key)));
        break;
      case kKeyDouble:
        rank = std::bit_cast<std::uint64_t>(GetDouble(key));
        break;
      default:
        if (width_ >= 8) {
          std::memcpy(&rank, key, sizeof rank);
          rank = __builtin_bswap64(rank);
        } else {
          for (int i = 0; i < 8; ++i) {
            rank = rank << 8 | (i < width_ ? key[i] : 0);
          }
        }
    }
    return rank;
  }

  // Bytes 9 to 12 of a text key as a big-endian number, the missing ones as 0; 0 for a key of
  // 8 bytes or less and for the numbers.
  std::uint32_t NextRank(std::int32_t index) const {
    if (by_value_ || key_type_ < 1 || width_ <= 8) {
      return 0;
    }
    const std::uint8_t* key = Key(index) + 8;
    std::uint32_t rank = 0;
    for (int i = 0; i < 4; ++i) {
      rank = rank << 8 | (8 + i < width_ ? key[i] : 0);
    }
    return rank;
  }

  // Element a orders before element b (descending reverses every comparison). Two text or
  // integer ranks that differ decide at once, which is the common case.
  bool Before(const SortEntry& a, const SortEntry& b) const {
    if (!by_value_ && a.rank != b.rank) {
      return (a.rank < b.rank) != (sign_ < 0);
    }
    if (!by_value_ && a.next_rank != b.next_rank) {
      return (a.next_rank < b.next_rank) != (sign_ < 0);
    }
    return sign_ * Compare(a, b) < 0;
  }

  // True when the key orders by rank and next rank as unsigned numbers (text and integers;
  // the reals order by value).
  bool OrdersByRanks() const { return !by_value_; }
  bool descending() const { return sign_ < 0; }

 private:
  int Compare(const SortEntry& a, const SortEntry& b) const {
    if (by_value_) {
      return Order(std::bit_cast<double>(a.rank), std::bit_cast<double>(b.rank));
    }
    if (a.rank != b.rank) {
      return a.rank < b.rank ? -1 : 1;
    }
    if (a.next_rank != b.next_rank) {
      return a.next_rank < b.next_rank ? -1 : 1;
    }
    // The pivot meets itself once in every partition; that needs no look at the record.
    if (width_ <= 12 || a.index == b.index) {
      return 0;
    }
    return std::memcmp(Key(a.index) + 12, Key(b.index) + 12, static_cast<std::size_t>(width_ - 12));
  }

  const std::uint8_t* records_;
  int record_len_;
  int key_offset_;
  int key_type_;
  int width_;
  bool by_value_;  // the rank holds a real, compared by value
  int sign_;
};

// The quicksort of entries lo to hi on one key. Comparing two entries answers as comparing their
// records' keys does, and exchanging two entries stands for exchanging their records, so the
// entries end in the arrangement that the quicksort of the records themselves would give them.
// The smaller part is sorted by recursion and the larger one by the loop, which keeps the depth
// logarithmic; the parts are disjoint, so the order of their sorting does not change the result.
void Quicksort(SortEntry* e, std::int32_t lo, std::int32_t hi, const KeyOfRecords& key) {
  while (lo < hi) {
    std::int32_t i = lo;
    std::int32_t j = hi;
    // The pivot is the middle element; comparing with a copy of it answers as comparing with
    // the element itself wherever the exchanges move it.
    const SortEntry pivot = e[(lo + hi) / 2];
    do {
      while (i < hi && key.Before(e[i], pivot)) {
        ++i;
      }
      while (j > lo && key.Before(pivot, e[j])) {
        --j;
      }
      if (i > j) {
        break;
      }
      if (i == j) {
        ++i;
        --j;
      } else {
        std::swap(e[i], e[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - lo < hi - i) {
      if (lo < j) {
        Quicksort(e, lo, j, key);
      }
      lo = i;
    } else {
      if (i < hi) {
        Quicksort(e, i, hi, key);
      }
      hi = j;
    }
  }
}

// Sorts the entries by a radix sort on their ranks when every key differs, and gives false,
// with the entries as they were, when two keys are equal. With no two keys equal there is one
// order, so the result is the quicksort's; equal keys are left to the quicksort, whose
// arrangement of them is the result. Radix passes move the entries without comparing, which
// spares the mispredicted branches that dominate a quicksort of many entries. Groups of equal
// ranks (text keys longer than 12 bytes that share their first 12) are then sorted by
// comparison.
bool SortDistinctKeys(std::span<SortEntry> entries, const KeyOfRecords& key) {
  constexpr int kDigits = 12;  // bytes 0-3 of next_rank, then bytes 0-7 of rank
  const std::size_t n = entries.size();
  const std::uint64_t flip = key.descending() ? ~std::uint64_t{0} : 0;
  auto digit = [&](const SortEntry& e, int d) {
    std::uint64_t part = d < 4 ? (e.next_rank ^ static_cast<std::uint32_t>(flip)) >> (8 * d)
                               : (e.rank ^ flip) >> (8 * (d - 4));
    return static_cast<std::size_t>(part & 0xFF);
  };
  std::vector<std::uint32_t> counts(kDigits * 256, 0);
  for (const SortEntry& e : entries) {
    for (int d = 0; d < kDigits; ++d) {
      ++counts[static_cast<std::size_t>(d) * 256 + digit(e, d)];
    }
  }
  std::vector<std::int32_t> original(n);
  for (std::size_t i = 0; i < n; ++i) {
    original[i] = entries[i].index;
  }
  std::vector<SortEntry> other(n);
  std::span<SortEntry> from = entries;
  std::span<SortEntry> to = other;
  for (int d = 0; d < kDigits; ++d) {
    std::uint32_t* count = &counts[static_cast<std::size_t>(d) * 256];
    if (count[digit(from[0], d)] == n) {
      continue;  // every entry has this byte: the pass would change nothing
    }
    std::uint32_t place = 0;
    for (int b = 0; b < 256; ++b) {
      std::uint32_t here = count[b];
      count[b] = place;
      place += here;
    }
    for (const SortEntry& e : from) {
      to[count[digit(e, d)]++] = e;
    }
    std::swap(from, to);
  }
  if (from.data() != entries.data()) {
    std::copy(from.begin(), from.end(), entries.begin());
  }
  auto same_ranks = [](const SortEntry& a, const SortEntry& b) {
    return a.rank == b.rank && a.next_rank == b.next_rank;
  };
  auto before = [&](const SortEntry& a, const SortEntry& b) { return key.Before(a, b); };
  bool distinct = true;
  for (std::size_t start = 0; distinct && start < n;) {
    std::size_t end = start + 1;
    while (end < n && same_ranks(entries[start], entries[end])) {
      ++end;
    }
    if (end - start > 1) {
      std::sort(entries.begin() + static_cast<std::ptrdiff_t>(start),
                entries.begin() + static_cast<std::ptrdiff_t>(end), before);
    }
    for (std::size_t i = start + 1; distinct && i < end; ++i) {
      distinct = key.Before(entries[i - 1], entries[i]);
    }
    start = end;
  }
  if (!distinct) {
    for (std::size_t i = 0; i < n; ++i) {
      entries[i].index = original[i];
      entries[i].rank = key.Rank(original[i]);
      entries[i].next_rank = key.NextRank(original[i]);
    }
  }
  return distinct;
}

// Entries 0 to count - 1 naming records 0 to count - 1, ranked by `key`.
std::vector<SortEntry> EntriesInPlace(const std::uint8_t* records, int record_len_bytes,
                                      std::int32_t count, const SortKey& key) {
  std::vector<SortEntry> entries(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    entries[static_cast<std::size_t>(i)].index = i;
  }
  RankEntries(entries, records, record_len_bytes, key);
  return entries;
}

// Puts the record of entry k at place k for every k, one cycle of the arrangement at a time.
void MoveRecords(std::uint8_t* records, int record_len_bytes, std::vector<SortEntry>& entries) {
  const auto size = static_cast<std::size_t>(record_len_bytes);
  auto record = [&](std::int32_t index) {
    return records + static_cast<std::ptrdiff_t>(index) * record_len_bytes;
  };
  std::vector<std::uint8_t> held(size);
  for (std::int32_t start = 0; start < static_cast<std::int32_t>(entries.size()); ++start) {
    if (entries[static_cast<std::size_t>(start)].index == start) {
      continue;
    }
    std::memcpy(held.data(), record(start), size);
    std::int32_t place = start;
    while (true) {
      std::int32_t from = entries[static_cast<std::size_t>(place)].index;
      entries[static_cast<std::size_t>(place)].index = place;
      if (from == start) {
        std::memcpy(record(place), held.data(), size);
        break;
      }
      std::memcpy(record(place), record(from), size);
      place = from;
    }
  }
}

}  // namespace

void RankEntries(std::span<SortEntry> entries, const std::uint8_t* records, int record_len_bytes,
                 const SortKey& key) {
  const KeyOfRecords of(records, record_len_bytes, key);
  for (SortEntry& entry : entries) {
    entry.rank = of.Rank(entry.index);
    entry.next_rank = of.NextRank(entry.index);
  }
}

void OrderEntriesByKeys(std::span<SortEntry> entries, const std::uint8_t* records,
                        int record_len_bytes, std::span<const SortKey> keys, bool* first_keys_tie) {
  if (entries.size() < 2 || keys.empty()) {
    return;
  }
  const SortKey& key = keys.front();
  if (entries.size() <= kMaxSortCount) {
    const KeyOfRecords of(records, record_len_bytes, key);
    bool tie_known = first_keys_tie != nullptr && *first_keys_tie;
    // A one-byte text has 256 values: more entries than that must have two equal keys.
    if (KeyWidth(key.length_or_type) == 1 && entries.size() > 256) {
      tie_known = true;
    }
    bool sorted = false;
    if (!tie_known && entries.size() >= kMinRadixCount && of.OrdersByRanks()) {
      sorted = SortDistinctKeys(entries, of);
      if (!sorted && first_keys_tie != nullptr) {
        *first_keys_tie = true;
      }
    }
    if (!sorted) {
      Quicksort(entries.data(), 0, static_cast<std::int32_t>(entries.size()) - 1, of);
    }
  }
  if (keys.size() == 1) {
    return;
  }
  const auto width = static_cast<std::size_t>(KeyWidth(key.length_or_type));
  auto field = [&](std::size_t position) {
    return records + static_cast<std::ptrdiff_t>(entries[position].index) * record_len_bytes +
           key.offset;
  };
  std::size_t start = 0;
  for (std::size_t position = 1; position <= entries.size(); ++position) {
    if (position < entries.size() && std::memcmp(field(position), field(start), width) == 0) {
      continue;
    }
    if (position - start > 1) {
      std::span<SortEntry> group = entries.subspan(start, position - start);
      RankEntries(group, records, record_len_bytes, keys[1]);
      OrderEntriesByKeys(group, records, record_len_bytes, keys.subspan(1));
      RankEntries(group, records, record_len_bytes, key);
    }
    start = position;
  }
}

void SortRecords(std::uint8_t* records, std::int32_t count, int record_len_bytes, int key_offset,
                 int key_type, bool descending) {
  if (count < 2 || static_cast<std::size_t>(count) > kMaxSortCount) {
    return;
  }
  const SortKey key = {static_cast<std::int16_t>(key_offset), static_cast<std::int16_t>(key_type),
                       static_cast<std::int16_t>(descending ? 1 : 0)};
  std::vector<SortEntry> entries = EntriesInPlace(records, record_len_bytes, count, key);
  OrderEntriesByKeys(entries, records, record_len_bytes, std::span(&key, 1));
  MoveRecords(records, record_len_bytes, entries);
}

void SortRecordsByKeys(std::uint8_t* records, int record_len_bytes, std::int32_t count,
                       std::span<const SortKey> keys) {
  if (count < 2 || keys.empty()) {
    return;
  }
  std::vector<SortEntry> entries = EntriesInPlace(records, record_len_bytes, count, keys.front());
  OrderEntriesByKeys(entries, records, record_len_bytes, keys);
  MoveRecords(records, record_len_bytes, entries);
}

}  // namespace brmk
