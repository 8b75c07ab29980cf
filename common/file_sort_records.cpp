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
// Fewer entries than this are sorted by comparisons rather than by the radix sort.
constexpr std::size_t kRadixSortLeast = 256;
// Every this many-th entry goes into the sample that tells whether equal keys are common, for
// this many entries or more.
constexpr std::size_t kSampleStep = 8;
constexpr std::size_t kSampleLeast = 2048;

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

  // True when every two keys are equal or not as their ranks and bytes are: the reals compare
  // by value, and a NaN is neither below nor above any value.
  bool orders_totally() const { return !by_value_; }
  bool descending() const { return sign_ < 0; }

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

// Sorts the entries by `key`, ties in no particular order: a radix sort of the ranks, then a sort
// of each run of equal ranks (text keys longer than 8 bytes) on the rest of the key.
// Pre: key.orders_totally().
void SortByKey(std::span<SortEntry> entries, const KeyOfRecords& key) {
  const auto before = [&](const SortEntry& a, const SortEntry& b) { return key.Before(a, b); };
  if (entries.size() < kRadixSortLeast) {
    std::sort(entries.begin(), entries.end(), before);
    return;
  }
  SortByRank(entries);
  if (key.descending()) {
    std::reverse(entries.begin(), entries.end());
  }
  for (auto first = entries.begin(); first != entries.end();) {
    const auto last = std::find_if(first + 1, entries.end(), [&](const SortEntry& entry) {
      return entry.rank != first->rank;
    });
    std::sort(first, last, before);
    first = last;
  }
}

// Which entries have a key equal to that of another entry, by entry index.
class Ties {
 public:
  // From the entries sorted by `key` (SortByKey).
  Ties(std::span<const SortEntry> sorted, const KeyOfRecords& key) {
    std::int32_t most_index = 0;
    for (const SortEntry& entry : sorted) {
      most_index = std::max(most_index, entry.index);
    }
    tied_.assign(static_cast<std::size_t>(most_index) + 1, 0);
    for (std::size_t k = 1; k < sorted.size(); ++k) {
      if (!key.Before(sorted[k - 1], sorted[k])) {
        tied_[static_cast<std::size_t>(sorted[k - 1].index)] = 1;
        tied_[static_cast<std::size_t>(sorted[k].index)] = 1;
        any_ = true;
      }
    }
  }

  bool any() const { return any_; }
  // True when any of the entries from `first` up to `last` is tied.
  bool AnyAmong(const SortEntry* first, const SortEntry* last) const {
    return std::any_of(first, last, [&](const SortEntry& entry) {
      return tied_[static_cast<std::size_t>(entry.index)] != 0;
    });
  }

 private:
  std::vector<std::uint8_t> tied_;
  bool any_ = false;
};

// True when a sample of the entries (every kSampleStep-th) holds two equal keys: then equal keys
// are common, and the quicksort takes nearly all its steps however the parts without them are
// sorted.
bool TiesAreCommon(std::span<const SortEntry> entries, const KeyOfRecords& key) {
  if (entries.size() < kSampleLeast) {
    return false;
  }
  std::vector<SortEntry> sample;
  sample.reserve(entries.size() / kSampleStep + 1);
  for (std::size_t i = 0; i < entries.size(); i += kSampleStep) {
    sample.push_back(entries[i]);
  }
  SortByKey(sample, key);
  return Ties(sample, key).any();
}

// The quicksort of entries lo to hi on one key. Comparing two entries answers as comparing their
// records' keys does, and exchanging two entries stands for exchanging their records, so the
// entries end in the arrangement that the quicksort of the records themselves would give them.
// The smaller part is sorted by recursion and the larger one by the loop, which keeps the depth
// logarithmic; the parts are disjoint, so the order of their sorting does not change the result.
// Each part holds the entries that end in its places. A part none of whose entries is among
// `ties` (when given) holds keys that no other entry has, whose places are the same in every
// sorted arrangement: it ends as the same places of `sorted`, the entries sorted by key.
void Quicksort(SortEntry* e, std::int32_t lo, std::int32_t hi, const KeyOfRecords& key,
               const Ties* ties, const SortEntry* sorted) {
  while (lo < hi) {
    if (ties != nullptr && !ties->AnyAmong(e + lo, e + hi + 1)) {
      std::copy(sorted + lo, sorted + hi + 1, e + lo);
      return;
    }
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
        Quicksort(e, lo, j, key, ties, sorted);
      }
      lo = i;
    } else {
      if (i < hi) {
        Quicksort(e, i, hi, key, ties, sorted);
      }
      hi = j;
    }
  }
}

// The quicksort's arrangement of the entries on one key. Only the order of equal keys depends on
// the quicksort's steps, so where they are rare the entries are first sorted by SortByKey, which
// takes far fewer: when no two keys are equal that is the arrangement, and otherwise the
// quicksort runs, with the parts it comes to that hold no tied entry taken from that sort.
void ArrangeByKey(std::span<SortEntry> entries, const KeyOfRecords& key) {
  const auto hi = static_cast<std::int32_t>(entries.size()) - 1;
  if (!key.orders_totally() || TiesAreCommon(entries, key)) {
    Quicksort(entries.data(), 0, hi, key, nullptr, nullptr);
    return;
  }
  std::vector<SortEntry> sorted(entries.begin(), entries.end());
  SortByKey(sorted, key);
  const Ties ties(sorted, key);
  if (!ties.any()) {
    std::copy(sorted.begin(), sorted.end(), entries.begin());
    return;
  }
  Quicksort(entries.data(), 0, hi, key, &ties, sorted.data());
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
                        int record_len_bytes, std::span<const SortKey> keys) {
  if (entries.size() < 2 || keys.empty()) {
    return;
  }
  const SortKey& key = keys.front();
  if (entries.size() <= kMaxSortCount) {
    ArrangeByKey(entries, KeyOfRecords(records, record_len_bytes, key));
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
