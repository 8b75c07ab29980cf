// The in-memory sorts of fixed-length records: a quicksort on one key, and the multi-key sort
// that refines groups of equal keys on the next key.

#include <algorithm>
#include <cstring>

#include "common/file_sort.h"
#include "common/file_sort_slots.h"
#include "common/text.h"

namespace brmk {

namespace {

constexpr std::int32_t kMaxSortCount = 32767;

// Compares two key fields; negative, 0 or positive as `a` orders before, with or after `b`.
using KeyCompare = int (*)(const std::uint8_t* a, const std::uint8_t* b, int width);

template <typename T>
int Order(T a, T b) {
  return (a > b) - (a < b);
}

int CompareText(const std::uint8_t* a, const std::uint8_t* b, int width) {
  return std::memcmp(a, b, width);
}

int CompareInt16(const std::uint8_t* a, const std::uint8_t* b, int /*width*/) {
  return Order(GetInt16(a), GetInt16(b));
}

int CompareInt32(const std::uint8_t* a, const std::uint8_t* b, int /*width*/) {
  return Order(GetInt32(a), GetInt32(b));
}

int CompareSingle(const std::uint8_t* a, const std::uint8_t* b, int /*width*/) {
  return Order(GetSingle(a), GetSingle(b));
}

double GetDouble(const std::uint8_t* p) {
  double value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

int CompareDouble(const std::uint8_t* a, const std::uint8_t* b, int /*width*/) {
  return Order(GetDouble(a), GetDouble(b));
}

int CompareNothing(const std::uint8_t* /*a*/, const std::uint8_t* /*b*/, int /*width*/) {
  return 0;
}

KeyCompare CompareFor(int key_type) {
  switch (key_type) {
    case kKeyInt16:
      return CompareInt16;
    case kKeyInt32:
      return CompareInt32;
    case kKeySingle:
      return CompareSingle;
    case kKeyDouble:
      return CompareDouble;
    default:
      return key_type > 0 ? CompareText : CompareNothing;
  }
}

// One quicksort over an array of records.
class RecordSorter {
 public:
  RecordSorter(std::uint8_t* records, int record_len_bytes, int key_offset, int key_type,
               bool descending)
      : keys_(records + key_offset),
        records_(records),
        record_len_(record_len_bytes),
        width_(KeyWidth(static_cast<std::int16_t>(key_type))),
        compare_(CompareFor(key_type)),
        sign_(descending ? -1 : 1) {}

  // Sorts elements lo to hi. The smaller part is sorted by recursion and the larger one by
  // the loop, which keeps the depth logarithmic; the parts are disjoint, so the order of
  // their sorting does not change the result.
  void Sort(std::int32_t lo, std::int32_t hi) const {
    while (lo < hi) {
      std::int32_t i = lo;
      std::int32_t j = hi;
      std::int32_t p = (lo + hi) / 2;
      do {
        while (i < hi && Before(i, p)) ++i;
        while (j > lo && Before(p, j)) --j;
        if (i > j) break;
        if (i == j) {
          ++i;
          --j;
        } else {
          Swap(i, j);
          // The pivot is an element, not a value: follow it when it moves.
          if (i == p) {
            p = j;
          } else if (j == p) {
            p = i;
          }
          ++i;
          --j;
        }
      } while (i <= j);
      if (j - lo < hi - i) {
        if (lo < j) Sort(lo, j);
        lo = i;
      } else {
        if (i < hi) Sort(i, hi);
        hi = j;
      }
    }
  }

 private:
  bool Before(std::int32_t a, std::int32_t b) const {
    return sign_ * compare_(Key(a), Key(b), width_) < 0;
  }
  const std::uint8_t* Key(std::int32_t index) const {
    return keys_ + static_cast<std::ptrdiff_t>(index) * record_len_;
  }
  void Swap(std::int32_t a, std::int32_t b) const {
    std::uint8_t* record_a = records_ + static_cast<std::ptrdiff_t>(a) * record_len_;
    std::uint8_t* record_b = records_ + static_cast<std::ptrdiff_t>(b) * record_len_;
    std::swap_ranges(record_a, record_a + record_len_, record_b);
  }

  const std::uint8_t* keys_;
  std::uint8_t* records_;
  int record_len_;
  int width_;
  KeyCompare compare_;
  int sign_;
};

}  // namespace

void SortRecords(std::uint8_t* records, std::int32_t count, int record_len_bytes, int key_offset,
                 int key_type, bool descending) {
  if (count < 2 || count > kMaxSortCount) return;
  RecordSorter(records, record_len_bytes, key_offset, key_type, descending).Sort(0, count - 1);
}

void SortRecordsByKeys(std::uint8_t* records, int record_len_bytes, std::int32_t count,
                       std::span<const SortKey> keys) {
  if (count < 2 || keys.empty()) return;
  const SortKey& key = keys.front();
  SortRecords(records, count, record_len_bytes, key.offset, key.length_or_type, key.direction != 0);
  if (keys.size() == 1) return;
  int width = KeyWidth(key.length_or_type);
  auto field = [&](std::int32_t index) {
    return records + static_cast<std::ptrdiff_t>(index) * record_len_bytes + key.offset;
  };
  std::int32_t start = 0;
  for (std::int32_t index = 1; index <= count; ++index) {
    if (index < count && std::memcmp(field(index), field(start), width) == 0) continue;
    if (index - start > 1) {
      SortRecordsByKeys(records + static_cast<std::ptrdiff_t>(start) * record_len_bytes,
                        record_len_bytes, index - start, keys.subspan(1));
    }
    start = index;
  }
}

}  // namespace brmk
