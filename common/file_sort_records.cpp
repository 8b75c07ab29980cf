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
// Equal keys are common when more than one in this many entries of the sample is tied in it.
constexpr std::size_t kCommonTiesShare = 16;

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
void SortByKey(std::span<SortEntry> entries, const KeyOfRecords& key,
               std::vector<SortEntry>& spare) {
  const auto before = [&](const SortEntry& a, const SortEntry& b) { return key.Before(a, b); };
  if (entries.size() < kRadixSortLeast) {
    std::sort(entries.begin(), entries.end(), before);
    return;
  }
  SortByRank(entries, spare);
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

// Which places of the entries sorted by key hold a key that another entry has too, kept as the
// count of such places before each place, so that a stretch of places is asked about at once;
// and the first place of the key at each place.
class Ties {
 public:
  // From the entries sorted by `key` (SortByKey); the numbers are kept in the scratch arrays.
  Ties(std::span<const SortEntry> sorted, const KeyOfRecords& key, SortScratch& scratch)
      : tied_before_(scratch.tied_before), first_place_(scratch.first_place) {
    const std::size_t count = sorted.size();
    tied_before_.resize(count + 1);
    first_place_.resize(count);
    tied_before_[0] = 0;
    bool tied_with_previous = false;
    std::uint32_t first_place = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const bool tied_with_next = k + 1 < count && !key.Before(sorted[k], sorted[k + 1]);
      tied_before_[k + 1] = tied_before_[k] + ((tied_with_previous || tied_with_next) ? 1 : 0);
      if (!tied_with_previous) {
        first_place = static_cast<std::uint32_t>(k);
      }
      first_place_[k] = first_place;
      tied_with_previous = tied_with_next;
    }
  }

  bool any() const { return tied_before_.back() != 0; }
  // How many places hold a tied key.
  std::size_t count() const { return static_cast<std::size_t>(tied_before_.back()); }
  // True when place `place` of the sorted entries holds a tied key.
  bool AtPlace(std::size_t place) const { return tied_before_[place + 1] != tied_before_[place]; }
  // True when any of places `first` to `last` of the sorted entries holds a tied key.
  bool AnyAmong(std::int32_t first, std::int32_t last) const {
    return tied_before_[static_cast<std::size_t>(last) + 1] !=
           tied_before_[static_cast<std::size_t>(first)];
  }
  // The first place of the sorted entries that holds the key at `place`.
  std::uint32_t FirstPlace(std::size_t place) const { return first_place_[place]; }

 private:
  std::vector<std::int32_t>& tied_before_;
  std::vector<std::uint32_t>& first_place_;
};

// True when a sample of the entries (every kSampleStep-th) shows equal keys to be common: then the
// quicksort takes nearly all its steps however the parts without them are sorted. A few ties
// leave most parts without them, and a sample that meets one pair of them among thousands
// still counts them as rare. The sample is sorted in scratch.sorted.
bool TiesAreCommon(std::span<const SortEntry> entries, const KeyOfRecords& key,
                   SortScratch& scratch) {
  if (entries.size() < kSampleLeast) {
    return false;
  }
  std::vector<SortEntry>& sample = scratch.sorted;
  sample.clear();
  for (std::size_t i = 0; i < entries.size(); i += kSampleStep) {
    sample.push_back(entries[i]);
  }
  SortByKey(sample, key, scratch.spare);
  return Ties(sample, key, scratch).count() * kCommonTiesShare > sample.size();
}

// The quicksort's partition of elements lo to hi around the value of the middle one: i moves up
// past elements before the pivot and j down past elements after it, the two elements where both
// stop are exchanged, until i and j meet. Sets i and j to where they end.
template <typename Element, typename Before>
void Partition(Element* e, std::int32_t lo, std::int32_t hi, const Before& before, std::int32_t& i,
               std::int32_t& j) {
  i = lo;
  j = hi;
  // Comparing with a copy of the pivot answers as comparing with the element itself wherever
  // the exchanges move it.
  const Element pivot = e[(lo + hi) / 2];
  do {
    while (i < hi && before(e[i], pivot)) {
      ++i;
    }
    while (j > lo && before(pivot, e[j])) {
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
}

// Partition for numbers whose upper 32 bits are the key, found without a branch on any
// comparison, which on keys in no order would go wrong half the time. Partition ends as the k-th
// element from the left that is not before the pivot exchanged with the k-th from the right that
// is not after it, for as long as the first lies left of the second: a scan never passes an
// element that it would stop at, and the exchanges only change places both scans have passed.
// Its stops at hi and lo never act, as the pivot, or an element exchanged past it, stops each
// scan first. One pass lists those elements' places in `left` and `right` (hi - lo + 2 numbers
// each), then the exchanges follow the lists.
void PartitionByUpperHalf(std::uint64_t* e, std::int32_t lo, std::int32_t hi, std::uint32_t* left,
                          std::uint32_t* right, std::int32_t& i_end, std::int32_t& j_end) {
  const std::int32_t middle = (lo + hi) / 2;
  const auto pivot = static_cast<std::int64_t>(e[middle] >> 32);
  std::size_t lefts = 0;
  std::size_t rights = 0;
  for (std::int32_t q = lo; q <= hi; ++q) {
    const auto value = static_cast<std::int64_t>(e[q] >> 32);
    left[lefts] = static_cast<std::uint32_t>(q);
    right[rights] = static_cast<std::uint32_t>(q);
    // 1 each, less 1 when the value is before (after) the pivot: the sign of the difference.
    lefts += static_cast<std::size_t>(1 + ((value - pivot) >> 63));
    rights += static_cast<std::size_t>(1 + ((pivot - value) >> 63));
  }
  // right[rights - 1 - k] is the k-th from the right, counting from 0.
  std::size_t swaps = 0;
  while (swaps < lefts && swaps < rights && left[swaps] < right[rights - 1 - swaps]) {
    std::swap(e[left[swaps]], e[right[rights - 1 - swaps]]);
    ++swaps;
  }
  if (swaps == 0) {
    // Both scans stopped at the pivot.
    i_end = middle + 1;
    j_end = middle - 1;
    return;
  }
  const auto last_left = static_cast<std::int32_t>(left[swaps - 1]);
  const auto last_right = static_cast<std::int32_t>(right[rights - swaps]);
  if (last_right - last_left < 2) {
    i_end = last_left + 1;
    j_end = last_right - 1;
    return;
  }
  // One more round of scans, which stop at the next such element or at the one exchanged last.
  const std::int32_t i =
      swaps < lefts ? std::min(static_cast<std::int32_t>(left[swaps]), last_right) : last_right;
  const std::int32_t j =
      swaps < rights ? std::max(static_cast<std::int32_t>(right[rights - 1 - swaps]), last_left)
                     : last_left;
  i_end = i == j ? i + 1 : i;
  j_end = i == j ? j - 1 : j;
}

// The quicksort of elements lo to hi, each partition made by `partition` (e, lo, hi, i, j), which
// is Partition or one that leaves the same arrangement. Comparing two elements answers as
// comparing their records' keys does, and exchanging two elements stands for exchanging their
// records, so the elements end in the arrangement that the quicksort of the records themselves
// would give them. The smaller part is sorted by recursion and the larger one by the loop, which
// keeps the depth logarithmic; the parts are disjoint, so the order of their sorting does not
// change the result. Each part holds the elements that end in its places, so its keys are those
// of the same places of the elements sorted by key. A part none of whose places is among `ties`
// (when given) holds keys that no other element has, whose places are the same in every sorted
// arrangement: it is left as it is, for the caller to fill from a sort of another kind.
template <typename Element, typename Partitioner>
void Quicksort(Element* e, std::int32_t lo, std::int32_t hi, const Partitioner& partition,
               const Ties* ties) {
  while (lo < hi) {
    if (ties != nullptr && !ties->AnyAmong(lo, hi)) {
      return;
    }
    std::int32_t i = 0;
    std::int32_t j = 0;
    partition(e, lo, hi, i, j);
    if (j - lo < hi - i) {
      if (lo < j) {
        Quicksort(e, lo, j, partition, ties);
      }
      lo = i;
    } else {
      if (i < hi) {
        Quicksort(e, i, hi, partition, ties);
      }
      hi = j;
    }
  }
}

// The quicksort of the entries on `key` itself, all its steps taken.
void QuicksortByKey(std::span<SortEntry> entries, const KeyOfRecords& key) {
  const auto before = [&](const SortEntry& a, const SortEntry& b) { return key.Before(a, b); };
  const auto partition = [&](SortEntry* e, std::int32_t lo, std::int32_t hi, std::int32_t& i,
                             std::int32_t& j) { Partition(e, lo, hi, before, i, j); };
  Quicksort(entries.data(), 0, static_cast<std::int32_t>(entries.size()) - 1, partition, nullptr);
}

// The quicksort's arrangement of the entries on one key, given the same entries sorted by it in
// scratch.sorted: when no two keys are equal that is the arrangement, and otherwise the quicksort
// runs, and the places that hold no tied key are taken from that sort. The quicksort runs on
// numbers that stand for the entries: above, the first place of the entry's key in the sorted
// entries, which compares as the keys do; below, the entry's index.
void ArrangeSorted(std::span<SortEntry> entries, const KeyOfRecords& key, SortScratch& scratch) {
  const std::vector<SortEntry>& sorted = scratch.sorted;
  const Ties ties(sorted, key, scratch);
  if (!ties.any()) {
    std::copy(sorted.begin(), sorted.end(), entries.begin());
    return;
  }
  const std::size_t count = entries.size();
  std::int32_t most_index = 0;
  for (const SortEntry& entry : entries) {
    most_index = std::max(most_index, entry.index);
  }
  std::vector<std::uint32_t>& place_of = scratch.place_of;
  place_of.resize(static_cast<std::size_t>(most_index) + 1);
  for (std::size_t k = 0; k < count; ++k) {
    place_of[static_cast<std::size_t>(sorted[k].index)] = ties.FirstPlace(k);
  }
  std::vector<std::uint64_t>& numbers = scratch.numbers;
  numbers.resize(count);
  for (std::size_t q = 0; q < count; ++q) {
    const auto index = static_cast<std::size_t>(entries[q].index);
    numbers[q] = static_cast<std::uint64_t>(place_of[index]) << 32 | index;
  }
  // Where most keys are tied, the parts soon hold few distinct keys, whose comparisons the
  // processor foresees; elsewhere they go either way, and the partition without branches wins.
  const auto last = static_cast<std::int32_t>(count) - 1;
  if (2 * ties.count() < count) {
    scratch.left.resize(count + 1);
    scratch.right.resize(count + 1);
    const auto partition = [&](std::uint64_t* e, std::int32_t lo, std::int32_t hi, std::int32_t& i,
                               std::int32_t& j) {
      PartitionByUpperHalf(e, lo, hi, scratch.left.data(), scratch.right.data(), i, j);
    };
    Quicksort(numbers.data(), 0, last, partition, &ties);
  } else {
    const auto before = [](std::uint64_t a, std::uint64_t b) { return a >> 32 < b >> 32; };
    const auto partition = [&](std::uint64_t* e, std::int32_t lo, std::int32_t hi, std::int32_t& i,
                               std::int32_t& j) { Partition(e, lo, hi, before, i, j); };
    Quicksort(numbers.data(), 0, last, partition, &ties);
  }
  // A tied place holds the entry that the quicksort put there: the same key as the sorted entry
  // of that place, and so the same ranks, under another index.
  for (std::size_t k = 0; k < count; ++k) {
    entries[k] = sorted[k];
    if (ties.AtPlace(k)) {
      entries[k].index = static_cast<std::int32_t>(numbers[k] & 0xFFFFFFFFu);
    }
  }
}

// The quicksort's arrangement of the entries on one key. Only the order of equal keys depends on
// the quicksort's steps, so where they are rare the entries are first sorted by SortByKey, which
// takes far fewer, and arranged from that sort (ArrangeSorted).
void ArrangeByKey(std::span<SortEntry> entries, const KeyOfRecords& key, SortScratch& scratch) {
  if (!key.orders_totally() || TiesAreCommon(entries, key, scratch)) {
    QuicksortByKey(entries, key);
    return;
  }
  scratch.sorted.assign(entries.begin(), entries.end());
  SortByKey(scratch.sorted, key, scratch.spare);
  ArrangeSorted(entries, key, scratch);
}

// Merges the stretches a and b, each in order by `key`, into `out`, from both ends at once: the
// front takes the first of the two first entries (of equal keys, a's), the back the last of the
// two last ones (of equal keys, b's), each for half of the entries. Both halves are those of the
// merge from the front alone, and the two chains of comparisons, each waiting on its last step,
// overlap. Which entry comes next goes either way, so it is taken without a branch on it.
void MergeTwo(const SortEntry* a, const SortEntry* a_end, const SortEntry* b,
              const SortEntry* b_end, SortEntry* out, const KeyOfRecords& key) {
  const SortEntry* const a_begin = a;
  const SortEntry* const b_begin = b;
  const auto count = static_cast<std::size_t>((a_end - a) + (b_end - b));
  SortEntry* out_back = out + count;
  const SortEntry* a_back = a_end;
  const SortEntry* b_back = b_end;
  const auto front_step = [&] {
    const std::size_t take_b = a == a_end || (b != b_end && key.Before(*b, *a)) ? 1 : 0;
    const SortEntry* const next[2] = {a, b};
    *out++ = *next[take_b];
    a += 1 - take_b;
    b += take_b;
  };
  for (std::size_t k = 0; k < count / 2; ++k) {
    front_step();
    const std::size_t take_a =
        b_back == b_begin || (a_back != a_begin && key.Before(b_back[-1], a_back[-1])) ? 1 : 0;
    // A stretch taken up to its beginning is never chosen; its pointer stays at the beginning.
    const SortEntry* const last[2] = {b_back - (b_back != b_begin ? 1 : 0),
                                      a_back - (a_back != a_begin ? 1 : 0)};
    *--out_back = *last[take_a];
    a_back -= take_a;
    b_back -= 1 - take_a;
  }
  if (count % 2 != 0) {
    front_step();
  }
}

// True when `piece_starts` divide the entries into pieces from the first one on, each in order by
// `key`; the pieces' bounds are then in scratch.bounds, and `equal_neighbours` counts the entries
// with the same key as the one before them in their piece.
bool PiecesInOrder(std::span<const SortEntry> entries, std::span<const std::size_t> piece_starts,
                   const KeyOfRecords& key, SortScratch& scratch, std::size_t& equal_neighbours) {
  std::vector<std::size_t>& bounds = scratch.bounds;
  bounds.assign(piece_starts.begin(), piece_starts.end());
  bounds.push_back(entries.size());
  if (bounds.front() != 0 || !std::is_sorted(bounds.begin(), bounds.end())) {
    return false;
  }
  equal_neighbours = 0;
  for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
    for (std::size_t i = bounds[k] + 1; i < bounds[k + 1]; ++i) {
      if (key.Before(entries[i], entries[i - 1])) {
        return false;
      }
      equal_neighbours += key.Before(entries[i - 1], entries[i]) ? 0 : 1;
    }
  }
  return true;
}

// Sets scratch.sorted to the entries sorted by `key` by merging their pieces, neighbours two at a
// time. Pre: PiecesInOrder.
void MergePieces(std::span<const SortEntry> entries, const KeyOfRecords& key,
                 SortScratch& scratch) {
  const std::size_t count = entries.size();
  std::vector<std::size_t>& bounds = scratch.bounds;
  scratch.sorted.resize(count);
  scratch.spare.resize(count);
  // The first pass reads the entries and writes scratch.sorted; each further one writes the
  // other array.
  const SortEntry* from = entries.data();
  SortEntry* to = scratch.sorted.data();
  SortEntry* other = scratch.spare.data();
  do {
    const std::size_t pieces = bounds.size() - 1;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < pieces; k += 2) {
      const std::size_t begin = bounds[k];
      const std::size_t middle = bounds[k + 1];
      const std::size_t end = k + 2 <= pieces ? bounds[k + 2] : middle;
      MergeTwo(from + begin, from + middle, from + middle, from + end, to + begin, key);
      bounds[kept++] = begin;
    }
    bounds[kept++] = count;
    bounds.resize(kept);
    from = to;
    std::swap(to, other);
  } while (bounds.size() > 2);
  if (from != scratch.sorted.data()) {
    std::swap(scratch.sorted, scratch.spare);
  }
}

// Sorts every group of neighbours with equal bytes of keys[0] on keys[1] and on.
void OrderTiesOnNextKeys(std::span<SortEntry> entries, const std::uint8_t* records,
                         int record_len_bytes, std::span<const SortKey> keys,
                         SortScratch& scratch) {
  const SortKey& key = keys.front();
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
      OrderEntriesByKeys(group, records, record_len_bytes, keys.subspan(1), scratch);
      RankEntries(group, records, record_len_bytes, key);
    }
    start = position;
  }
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
  if (key.length_or_type >= 12) {
    // The common text key, both ranks read whole: its first 8 bytes and the 4 after them as
    // big-endian numbers, as Rank and NextRank make them.
    for (SortEntry& entry : entries) {
      const std::uint8_t* field = of.Key(entry.index);
      std::uint64_t rank = 0;
      std::uint32_t next_rank = 0;
      std::memcpy(&rank, field, sizeof rank);
      std::memcpy(&next_rank, field + 8, sizeof next_rank);
      entry.rank = __builtin_bswap64(rank);
      entry.next_rank = __builtin_bswap32(next_rank);
    }
    return;
  }
  for (SortEntry& entry : entries) {
    entry.rank = of.Rank(entry.index);
    entry.next_rank = of.NextRank(entry.index);
  }
}

void OrderEntriesByKeys(std::span<SortEntry> entries, const std::uint8_t* records,
                        int record_len_bytes, std::span<const SortKey> keys, SortScratch& scratch) {
  if (entries.size() < 2 || keys.empty()) {
    return;
  }
  if (entries.size() <= kMaxSortCount) {
    ArrangeByKey(entries, KeyOfRecords(records, record_len_bytes, keys.front()), scratch);
  }
  if (keys.size() > 1) {
    OrderTiesOnNextKeys(entries, records, record_len_bytes, keys, scratch);
  }
}

void OrderPiecesByKeys(std::span<SortEntry> entries, std::span<const std::size_t> piece_starts,
                       const std::uint8_t* records, int record_len_bytes,
                       std::span<const SortKey> keys, SortScratch& scratch) {
  if (entries.size() < 2 || keys.empty()) {
    return;
  }
  if (entries.size() <= kMaxSortCount) {
    const KeyOfRecords key(records, record_len_bytes, keys.front());
    std::size_t equal_neighbours = 0;
    if (!key.orders_totally() ||
        !PiecesInOrder(entries, piece_starts, key, scratch, equal_neighbours)) {
      ArrangeByKey(entries, key, scratch);
    } else if (equal_neighbours * kCommonTiesShare > entries.size()) {
      // Equal keys are common: the quicksort takes nearly all its steps anyway.
      QuicksortByKey(entries, key);
    } else {
      MergePieces(entries, key, scratch);
      ArrangeSorted(entries, key, scratch);
    }
  }
  if (keys.size() > 1) {
    OrderTiesOnNextKeys(entries, records, record_len_bytes, keys, scratch);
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
  SortScratch scratch;
  OrderEntriesByKeys(entries, records, record_len_bytes, std::span(&key, 1), scratch);
  MoveRecords(records, record_len_bytes, entries);
}

void SortRecordsByKeys(std::uint8_t* records, int record_len_bytes, std::int32_t count,
                       std::span<const SortKey> keys) {
  if (count < 2 || keys.empty()) {
    return;
  }
  std::vector<SortEntry> entries = EntriesInPlace(records, record_len_bytes, count, keys.front());
  SortScratch scratch;
  OrderEntriesByKeys(entries, records, record_len_bytes, keys, scratch);
  MoveRecords(records, record_len_bytes, entries);
}

}  // namespace brmk
