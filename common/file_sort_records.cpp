// The in-memory sorts of fixed-length records: a quicksort on one key, and the multi-key sort
// that refines groups of equal keys on the next key.

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "common/file_sort.h"
#include "common/file_sort_slots.h"
#include "common/text.h"

namespace brmk {

namespace {

constexpr std::int32_t kMaxSortCount = 32767;

template <typename T>
int Order(T a, T b) {
  return (a > b) - (a < b);
}

double GetDouble(const std::uint8_t* p) {
  double value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// What the sort moves in place of a record: the record's index and a number made from its key
// that decides most comparisons without touching the record.
struct Entry {
  std::uint64_t rank;
  std::int32_t index;
};

// One quicksort of an array of records on one key. The quicksort runs over entries: comparing
// two entries answers as comparing their records' keys does, and exchanging two entries stands
// for exchanging their records, so moving every record to its entry's place at the end gives
// exactly the arrangement that exchanging the records themselves would give.
class RecordSorter {
 public:
  RecordSorter(std::uint8_t* records, int record_len_bytes, int key_offset, int key_type,
               bool descending)
      : records_(records),
        record_len_(record_len_bytes),
        key_offset_(key_offset),
        key_type_(key_type),
        width_(KeyWidth(static_cast<std::int16_t>(key_type))),
        by_value_(key_type == kKeySingle || key_type == kKeyDouble),
        sign_(descending ? -1 : 1) {}

  void SortAll(std::int32_t count) {
    entries_.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
      entries_[static_cast<std::size_t>(i)] = MakeEntry(i);
    }
    Sort(0, count - 1);
    MoveRecords();
  }

 private:
  std::uint8_t* Record(std::int32_t index) const {
    return records_ + static_cast<std::ptrdiff_t>(index) * record_len_;
  }
  const std::uint8_t* Key(std::int32_t index) const { return Record(index) + key_offset_; }

  // The rank: for text the first 8 bytes as a big-endian number (orders as the bytes do); for
  // the integers the value moved to unsigned; for the reals the value as a double.
  Entry MakeEntry(std::int32_t index) const {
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
    return Entry{rank, index};
  }

  int Compare(const Entry& a, const Entry& b) const {
    if (by_value_) {
      return Order(std::bit_cast<double>(a.rank), std::bit_cast<double>(b.rank));
    }
    if (a.rank != b.rank) {
      return a.rank < b.rank ? -1 : 1;
    }
    // The pivot meets itself once in every partition; that needs no look at the record.
    if (width_ <= 8 || a.index == b.index) {
      return 0;
    }
    return std::memcmp(Key(a.index) + 8, Key(b.index) + 8, static_cast<std::size_t>(width_ - 8));
  }

  // Element a orders before element b (descending reverses every comparison). Two text or
  // integer ranks that differ decide at once, which is the common case.
  bool Before(const Entry& a, const Entry& b) const {
    if (!by_value_ && a.rank != b.rank) {
      return (a.rank < b.rank) != (sign_ < 0);
    }
    return sign_ * Compare(a, b) < 0;
  }

  // Sorts elements lo to hi. The smaller part is sorted by recursion and the larger one by
  // the loop, which keeps the depth logarithmic; the parts are disjoint, so the order of
  // their sorting does not change the result.
  void Sort(std::int32_t lo, std::int32_t hi) {
    Entry* const e = entries_.data();
    while (lo < hi) {
      std::int32_t i = lo;
      std::int32_t j = hi;
      // The pivot is the middle element; comparing with a copy of it answers as comparing with
      // the element itself wherever the exchanges move it.
      const Entry pivot = e[(lo + hi) / 2];
      do {
        while (i < hi && Before(e[i], pivot)) {
          ++i;
        }
        while (j > lo && Before(pivot, e[j])) {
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
          Sort(lo, j);
        }
        lo = i;
      } else {
        if (i < hi) {
          Sort(i, hi);
        }
        hi = j;
      }
    }
  }

  // Puts the record of entry k at place k for every k, one cycle of the arrangement at a time.
  void MoveRecords() {
    std::vector<std::uint8_t> held(static_cast<std::size_t>(record_len_));
    const auto size = static_cast<std::size_t>(record_len_);
    for (std::int32_t start = 0; start < static_cast<std::int32_t>(entries_.size()); ++start) {
      if (entries_[static_cast<std::size_t>(start)].index == start) {
        continue;
      }
      std::memcpy(held.data(), Record(start), size);
      std::int32_t place = start;
      while (true) {
        std::int32_t from = entries_[static_cast<std::size_t>(place)].index;
        entries_[static_cast<std::size_t>(place)].index = place;
        if (from == start) {
          std::memcpy(Record(place), held.data(), size);
          break;
        }
        std::memcpy(Record(place), Record(from), size);
        place = from;
      }
    }
  }

  std::uint8_t* records_;
  int record_len_;
  int key_offset_;
  int key_type_;
  int width_;
  bool by_value_;  // the rank holds a real, compared by value
  int sign_;
  std::vector<Entry> entries_;
};

}  // namespace

void SortRecords(std::uint8_t* records, std::int32_t count, int record_len_bytes, int key_offset,
                 int key_type, bool descending) {
  if (count < 2 || count > kMaxSortCount) {
    return;
  }
  RecordSorter(records, record_len_bytes, key_offset, key_type, descending).SortAll(count);
}

void SortRecordsByKeys(std::uint8_t* records, int record_len_bytes, std::int32_t count,
                       std::span<const SortKey> keys) {
  if (count < 2 || keys.empty()) {
    return;
  }
  const SortKey& key = keys.front();
  SortRecords(records, count, record_len_bytes, key.offset, key.length_or_type, key.direction != 0);
  if (keys.size() == 1) {
    return;
  }
  int width = KeyWidth(key.length_or_type);
  auto field = [&](std::int32_t index) {
    return records + static_cast<std::ptrdiff_t>(index) * record_len_bytes + key.offset;
  };
  std::int32_t start = 0;
  for (std::int32_t index = 1; index <= count; ++index) {
    if (index < count && std::memcmp(field(index), field(start), width) == 0) {
      continue;
    }
    if (index - start > 1) {
      SortRecordsByKeys(records + static_cast<std::ptrdiff_t>(start) * record_len_bytes,
                        record_len_bytes, index - start, keys.subspan(1));
    }
    start = index;
  }
}

}  // namespace brmk
