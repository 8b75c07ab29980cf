// Tests of the file sort engine: the slot layout, the in-memory sorts, and FileSort on real
// files in a temporary current directory, in memory and through run files, with its failure
// codes, injected file faults and a low open-file limit.

#include "common/file_sort.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/file_sort_order.h"
#include "common/file_sort_slots.h"
#include "common/files.h"
#include "common/text.h"
#include "common/transient_files.h"
#include "tests/support/temp_dir.h"

namespace brmk {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// --- Helpers ---------------------------------------------------------------------------------

void WriteHostFile(const std::string& name, const Bytes& bytes) {
  // Truncating matters because tests write DATA and OUT.NDX again and again in one directory:
  // bytes of a longer earlier file must not remain.
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadHostFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  // A file that cannot be opened reads as empty, so tests that care whether it exists ask
  // fs::exists.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::int32_t> ReadIndex(const std::string& name) {
  Bytes bytes = ReadHostFile(name);
  // An index is a bare row of 4-byte record numbers. A size that is no multiple of 4 fails the
  // test, and the loop bound below then leaves the odd bytes unread.
  EXPECT_EQ(bytes.size() % 4, 0u) << name;
  std::vector<std::int32_t> numbers;
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    numbers.push_back(GetInt32(&bytes[i]));
  }
  return numbers;
}

// The names of the run files in the current directory, sorted.
std::vector<std::string> RunFiles() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    std::string name = entry.path().filename().string();
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    if (name.rfind("FileSort.", 0) == 0) {
      names.push_back(name);
    }
  }
  // A directory is listed in no particular order. The sort is by text, so "FileSort.10" would come
  // before "FileSort.2"; the tests that compare names expect at most five files.
  std::sort(names.begin(), names.end());
  return names;
}

// A budget setting under which `count` slots of `slot_bytes` make `chunks` (2 or more) chunks.
std::int64_t BudgetForChunks(std::int64_t count, int slot_bytes, std::int64_t chunks) {
  // For 1003 slots of 32 bytes and 4 chunks this is 32096 / 3 = 10698 bytes above the reserve,
  // room for 334 slots. One chunk would divide by zero, so callers use the default budget for that
  // case.
  return count * slot_bytes / (chunks - 1) + kSortReserveBytes;
}

// An independent comparison of two records by a key table: by value, text folded to upper
// case when asked.
int ReferenceCompare(const std::uint8_t* a, const std::uint8_t* b, const std::vector<SortKey>& keys,
                     bool fold_case) {
  // The keys are tried in table order, and the first one that differs decides; a later key matters
  // just for records that tie on those before it.
  for (const SortKey& key : keys) {
    const std::uint8_t* x = a + key.offset;
    const std::uint8_t* y = b + key.offset;
    int order = 0;
    // The argument is there for its type alone. The bytes are copied out with memcpy because a key
    // may start at an odd offset, where reading it through a typed pointer would be undefined.
    auto by_value = [&](auto sample) {
      decltype(sample) u;
      decltype(sample) v;
      std::memcpy(&u, x, sizeof u);
      std::memcpy(&v, y, sizeof v);
      order = u < v ? -1 : (v < u ? 1 : 0);
    };
    switch (key.length_or_type) {
      case kKeyInt16:
        by_value(std::int16_t{});
        break;
      case kKeyInt32:
        by_value(std::int32_t{});
        break;
      case kKeySingle:
        by_value(float{});
        break;
      case kKeyDouble:
        by_value(double{});
        break;
      default:
        // The bytes are unsigned, so 0x80 sorts after 'a'. Folding happens on the copies c and d
        // and touches the letters a to z alone: 'a' (97) becomes 'A' (65), and "[" stays as it is.
        for (int i = 0; i < key.length_or_type && order == 0; ++i) {
          int c = x[i];
          int d = y[i];
          if (fold_case && c >= 'a' && c <= 'z') {
            c -= 32;
          }
          if (fold_case && d >= 'a' && d <= 'z') {
            d -= 32;
          }
          order = c < d ? -1 : (c > d ? 1 : 0);
        }
    }
    // Any value other than 0 means descending; the random test uses 5 for this.
    if (key.direction != 0) {
      order = -order;
    }
    if (order != 0) {
      return order;
    }
  }
  return 0;
}

// Checks that `index` lists each of records first to last once, in key order: its keys equal,
// position by position, those of an independent stable sort of the same records.
void ExpectSortedIndex(const std::vector<std::int32_t>& index, const Bytes& data, int record_len,
                       std::int32_t first, std::int32_t last, const std::vector<SortKey>& keys,
                       bool fold_case) {
  // Both ends belong to the range: records 2 to 4 make 3 entries.
  std::vector<std::int32_t> expected(static_cast<std::size_t>(last - first + 1));
  std::iota(expected.begin(), expected.end(), first);
  auto record = [&](std::int32_t number) {
    // Record numbers start at 1, so record 1 lies at byte 0.
    return data.data() + static_cast<std::size_t>(number - 1) * record_len;
  };
  std::vector<std::int32_t> listed = index;
  std::sort(listed.begin(), listed.end());
  // This has to come first: the loop below uses the entries of `index` to address `data` and to
  // step through `expected`, so a wrong number or count would read outside them.
  ASSERT_EQ(listed, expected) << "the index is not a permutation of the record range";
  std::stable_sort(expected.begin(), expected.end(), [&](std::int32_t a, std::int32_t b) {
    return ReferenceCompare(record(a), record(b), keys, fold_case) < 0;
  });
  for (std::size_t i = 0; i < index.size(); ++i) {
    // The keys are compared and not the record numbers, because FileSort may list records with
    // equal keys in a different order from the stable sort.
    ASSERT_EQ(ReferenceCompare(record(index[i]), record(expected[i]), keys, fold_case), 0)
        << "position " << i << ": record " << index[i] << " where record " << expected[i]
        << " belongs";
  }
}

// Each test runs in its own temporary directory as the current directory, with the default
// memory budget and no faults.
class FileSortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old directory has to be noted before the change, since TearDown returns to it.
    old_dir_ = fs::current_path();
    fs::current_path(dir_.path());
    unsetenv("BRMK_SORT_MEMORY");
    ClearFaults();
  }
  void TearDown() override {
    ClearFaults();
    unsetenv("BRMK_SORT_MEMORY");
    // The process leaves the temporary directory while dir_ still exists; members are destroyed
    // after TearDown.
    fs::current_path(old_dir_);
  }

  static void SetBudget(std::int64_t bytes) {
    setenv("BRMK_SORT_MEMORY", std::to_string(bytes).c_str(), 1);
  }

  // Sorts the whole of DATA with `keys`; returns the code.
  static int SortWhole(const std::vector<SortKey>& keys, std::int16_t record_length) {
    // Zero for both ends asks for the whole file. FileSort writes the real range back into these
    // variables, and tests that need it call FileSort themselves. A negative record_length asks
    // for a sort that ignores the case of letters.
    std::int32_t first = 0;
    std::int32_t last = 0;
    return FileSort("DATA", "OUT.NDX", first, last, keys, record_length);
  }

  test::TempDir dir_;
  fs::path old_dir_;
};

// Records of `record_len` bytes holding a text key at offset 0, one per text.
Bytes TextRecords(const std::vector<std::string>& texts, int record_len) {
  Bytes data;
  for (const std::string& text : texts) {
    // Short texts are padded with blanks and long ones are cut at the record length. The padding
    // is part of the key when the key is wider than the text.
    Bytes record(static_cast<std::size_t>(record_len), ' ');
    std::memcpy(record.data(), text.data(), std::min<std::size_t>(text.size(), record.size()));
    data.insert(data.end(), record.begin(), record.end());
  }
  return data;
}

// --- Slot layout -----------------------------------------------------------------------------

TEST(SlotLayoutTest, SlotSizeIsTheSmallestPowerOfTwoHoldingKeysAndTag) {
  struct Case {
    int key_width;
    int slot_bytes;
  };
  // The tag takes 6 bytes after the keys: 2 + 6 = 8 fills the smallest slot, 3 + 6 = 9 needs 16,
  // and 16378 + 6 = 16384 fills the largest. One byte more has no slot, which is reported as 0.
  const Case cases[] = {{0, 8},       {2, 8},       {3, 16},       {10, 16},       {11, 32},
                        {26, 32},     {27, 64},     {58, 64},      {59, 128},      {122, 128},
                        {123, 256},   {250, 256},   {251, 512},    {506, 512},     {507, 1024},
                        {1018, 1024}, {1019, 2048}, {2042, 2048},  {2043, 4096},   {4090, 4096},
                        {4091, 8192}, {8186, 8192}, {8187, 16384}, {16378, 16384}, {16379, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(SlotSizeFor(c.key_width), c.slot_bytes) << c.key_width;
  }
}

TEST(SlotLayoutTest, SlotHoldsTheKeysInTableOrderThenTheTag) {
  // Record: "abcdefgh" then int16 0x1234 at offset 8; keys: the int16, then 3 text bytes at 5.
  Bytes record = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x34, 0x12};
  // The widths add up to 2 + 3 + 8 = 13, more than the 10 bytes of the record. That is allowed
  // because keys may overlap: the double covers bytes 0 to 7 and the text bytes 5 to 7.
  const std::vector<SortKey> keys = {{8, kKeyInt16, 1}, {5, 3, 0}, {0, kKeyDouble, 0}};
  SlotLayout layout(keys, /*fold_case=*/true);
  EXPECT_EQ(layout.key_width_bytes(), 13);
  ASSERT_EQ(layout.slot_keys().size(), 3u);
  // Inside the slot the keys are packed in table order, at 0, then 2, then 2 + 3 = 5. Their
  // offsets in the record no longer matter, while type and direction are carried over.
  EXPECT_EQ(layout.slot_keys()[0].offset, 0);
  EXPECT_EQ(layout.slot_keys()[1].offset, 2);
  EXPECT_EQ(layout.slot_keys()[1].length_or_type, 3);
  EXPECT_EQ(layout.slot_keys()[2].offset, 5);
  EXPECT_EQ(layout.slot_keys()[0].direction, 1);
  // What counts is the furthest key end, 8 + 2 = 10, and not the sum of the widths.
  EXPECT_TRUE(layout.FitsRecord(10));
  EXPECT_FALSE(layout.FitsRecord(9));

  // 13 key bytes and 6 tag bytes need a 32-byte slot. The filler value shows whether Fill writes
  // past byte 18.
  Bytes slot(32, 0xEE);
  // The tag is the record number, then the run number, low byte first: 70000 is 0x11170 and is
  // stored as 70 11 01 00, and run 3 follows as 03 00.
  layout.Fill(record.data(), 70000, 3, slot.data());
  // The text key is upper-cased, the double (numeric) is copied as it stands.
  const Bytes expected = {0x34, 0x12, 'F', 'G',  'H',  'a',  'b',  'c',  'd', 'e',
                          'f',  'g',  'h', 0x70, 0x11, 0x01, 0x00, 0x03, 0x00};
  EXPECT_EQ(Bytes(slot.begin(), slot.begin() + 19), expected);
  EXPECT_EQ(slot[19], 0xEE) << "the spare bytes are not touched";
  EXPECT_EQ(layout.RecordNumber(slot.data()), 70000);
  EXPECT_EQ(layout.RunNumber(slot.data()), 3);
}

// --- In-memory sorts -------------------------------------------------------------------------

// Keys of one type in ascending order.
struct KeyOrderCase {
  const char* name;
  // Either one of the type codes or, for text, the length in bytes, as in SortKey.
  int key_type;
  std::vector<Bytes> keys_in_order;  // ascending
};

Bytes Int16Bytes(std::int16_t v) {
  // The low byte comes first: -2 gives FE FF.
  return {std::uint8_t(v & 0xFF), std::uint8_t((v >> 8) & 0xFF)};
}
Bytes Int32Bytes(std::int32_t v) {
  Bytes b(4);
  PutInt32(b.data(), v);
  return b;
}
Bytes SingleBytes(float v) {
  Bytes b(4);
  PutSingle(b.data(), v);
  return b;
}
Bytes DoubleBytes(double v) {
  Bytes b(8);
  std::memcpy(b.data(), &v, 8);
  return b;
}

TEST(SortRecordsTest, EveryKeyTypeOrdersByItsValueBothWays) {
  // The values are picked to expose a comparison by raw bytes. 255 is FF 00 00 00 and 256 is 00 01
  // 00 00, which bytewise would sort the wrong way round; negative numbers have their top bit set
  // and would land after the positive ones.
  const KeyOrderCase cases[] = {
      {"text as unsigned bytes",
       3,
       {{'A', 'B', 'C'}, {'A', 'B', 'D'}, {'a', 0, 0}, {0x80, 0, 0}, {0xFF, 0, 0}}},
      {"int16",
       kKeyInt16,
       {Int16Bytes(-32768), Int16Bytes(-2), Int16Bytes(-1), Int16Bytes(0), Int16Bytes(1),
        Int16Bytes(300), Int16Bytes(32767)}},
      {"int32",
       kKeyInt32,
       {Int32Bytes(INT32_MIN), Int32Bytes(-70000), Int32Bytes(-1), Int32Bytes(0), Int32Bytes(255),
        Int32Bytes(256), Int32Bytes(INT32_MAX)}},
      {"single",
       kKeySingle,
       {SingleBytes(-1e30f), SingleBytes(-2.5f), SingleBytes(-1.0f), SingleBytes(-0.25f),
        SingleBytes(0.0f), SingleBytes(0.5f), SingleBytes(3e20f)}},
      {"double",
       kKeyDouble,
       {DoubleBytes(-1e300), DoubleBytes(-2.5), DoubleBytes(-1.0), DoubleBytes(0.0),
        DoubleBytes(1e-300), DoubleBytes(2.0)}},
  };
  const int record_len = 12;
  for (const KeyOrderCase& c : cases) {
    for (bool descending : {false, true}) {
      // Records of 12 bytes in a scrambled order: the key at offset 1, its rank in byte 11.
      const int n = static_cast<int>(c.keys_in_order.size());
      std::vector<int> ranks(static_cast<std::size_t>(n));
      std::iota(ranks.begin(), ranks.end(), 0);
      // A fixed seed gives the same numbers in each run, so a failure can be repeated.
      std::mt19937 random(7);
      std::shuffle(ranks.begin(), ranks.end(), random);
      Bytes records;
      for (int rank : ranks) {
        Bytes record(record_len, 0);
        const Bytes& key = c.keys_in_order[static_cast<std::size_t>(rank)];
        // Offset 1 puts the numeric keys at odd addresses on purpose. The widest key, a double,
        // ends at byte 8 and leaves byte 11 free for the rank.
        std::copy(key.begin(), key.end(), record.begin() + 1);
        record[11] = static_cast<std::uint8_t>(rank);
        records.insert(records.end(), record.begin(), record.end());
      }
      SortRecords(records.data(), n, record_len, 1, c.key_type, descending);
      for (int i = 0; i < n; ++i) {
        // The keys of a case are all different, so one order is right: ascending puts rank i at
        // position i, descending puts rank n - 1 first.
        int expected_rank = descending ? n - 1 - i : i;
        EXPECT_EQ(records[static_cast<std::size_t>(i * record_len + 11)], expected_rank)
            << c.name << (descending ? " descending" : " ascending") << ", position " << i;
      }
    }
  }
}

TEST(SortRecordsTest, SortsUpTo32767RecordsAndLeavesMoreUntouched) {
  // 32767 is the largest count that is sorted. With one record more the call must do nothing, not
  // even a partial sort.
  for (std::int32_t count : {32767, 32768}) {
    Bytes records(static_cast<std::size_t>(count) * 4);
    for (std::int32_t i = 0; i < count; ++i) {
      // The keys run from count down to 1, so a sorted array reads 1, 2, 3 and an untouched one is
      // easy to tell from it.
      PutInt32(&records[static_cast<std::size_t>(i) * 4], count - i);
    }
    const Bytes before = records;
    SortRecords(records.data(), count, 4, 0, kKeyInt32, false);
    if (count == 32768) {
      EXPECT_EQ(records, before);
    } else {
      for (std::int32_t i = 0; i < count; ++i) {
        ASSERT_EQ(GetInt32(&records[static_cast<std::size_t>(i) * 4]), i + 1);
      }
    }
  }
}

TEST(SortRecordsTest, RandomArraysComeOutInOrderAndKeepEveryRecord) {
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    // The count may come out as 0 or 1, so the sort must also accept an empty array and a single
    // record.
    int count = static_cast<int>(random() % 300);
    int spread = 1 + static_cast<int>(random() % 50);  // few distinct keys: many ties
    Bytes records(static_cast<std::size_t>(count) * 8);
    for (int i = 0; i < count; ++i) {
      PutInt16(&records[static_cast<std::size_t>(i) * 8],
               static_cast<int>(random() % spread) - spread / 2);
      // The number stored with the key identifies the record after it has moved.
      PutInt32(&records[static_cast<std::size_t>(i) * 8 + 4], i);
    }
    bool descending = (round % 2) == 1;
    SortRecords(records.data(), count, 8, 0, kKeyInt16, descending);
    std::vector<std::int32_t> ids;
    for (int i = 0; i < count; ++i) {
      ids.push_back(GetInt32(&records[static_cast<std::size_t>(i) * 8 + 4]));
      if (i == 0) {
        continue;
      }
      int before = GetInt16(&records[static_cast<std::size_t>(i - 1) * 8]);
      int now = GetInt16(&records[static_cast<std::size_t>(i) * 8]);
      ASSERT_TRUE(descending ? before >= now : before <= now) << "round " << round << " at " << i;
    }
    // Sorted, the numbers must be exactly 0 to count - 1: a lost record would leave a gap and a
    // doubled one would repeat. The order check above would notice neither.
    std::sort(ids.begin(), ids.end());
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(ids[static_cast<std::size_t>(i)], i);
    }
  }
}

// The quicksort written out plainly on the records themselves, exchanging them byte by byte,
// with the key at offset 0 compared by `compare` (negative, 0, positive).
template <typename Compare>
void PlainQuicksort(std::uint8_t* records, int record_len, int lo, int hi, const Compare& compare) {
  if (lo == hi) {
    return;
  }
  auto key = [&](int index) { return records + index * record_len; };
  int i = lo;
  int j = hi;
  int p = (lo + hi) / 2;
  do {
    while (compare(key(i), key(p)) < 0 && i < hi) {
      ++i;
    }
    while (compare(key(j), key(p)) > 0 && j > lo) {
      --j;
    }
    if (i > j) {
      break;
    }
    if (i == j) {
      ++i;
      --j;
    } else {
      for (int b = 0; b < record_len; ++b) {
        std::swap(records[i * record_len + b], records[j * record_len + b]);
      }
      if (i == p) {
        p = j;
      } else if (j == p) {
        p = i;
      }
      ++i;
      --j;
    }
  } while (i <= j);
  if (lo < j) {
    PlainQuicksort(records, record_len, lo, j, compare);
  }
  if (i < hi) {
    PlainQuicksort(records, record_len, i, hi, compare);
  }
}

// Equal keys end in the order that this quicksort gives them, so that a sort of the same file
// lists ties exactly as before: for a number, and for a text long enough that keys which agree
// in their first 8 or 12 bytes differ only after them.
TEST(SortRecordsTest, ArrangesRecordsExactlyAsThePlainQuicksort) {
  constexpr int kTextBytes = 15;
  const std::string text_keys[] = {"ABCDEFGH",        "ABCDEFGHIJK",   "ABCDEFGHIJKL",
                                   "ABCDEFGHIJKLM",   "ABCDEFGHIJKLN", "ABCDEFGHIJKLMNO",
                                   "ABCDEFGHIJKLMNP", "ABCDEFGHIJkLM"};
  for (const int key_type : {static_cast<int>(kKeyInt16), kTextBytes}) {
    const int key_bytes = key_type == kKeyInt16 ? 2 : kTextBytes;
    const int record_len = key_bytes + 4;
    auto compare = [&](const std::uint8_t* a, const std::uint8_t* b) {
      if (key_type == kKeyInt16) {
        return GetInt16(a) - GetInt16(b);
      }
      return std::memcmp(a, b, kTextBytes);
    };
    std::mt19937 random(17);
    for (int round = 0; round < 100; ++round) {
      const int count = 2 + static_cast<int>(random() % 400);
      const int spread = 1 + static_cast<int>(random() % 30);
      Bytes records(static_cast<std::size_t>(count) * record_len, 0);
      for (int i = 0; i < count; ++i) {
        std::uint8_t* record = &records[static_cast<std::size_t>(i) * record_len];
        if (key_type == kKeyInt16) {
          PutInt16(record, static_cast<int>(random() % spread));
        } else {
          const std::string& text = text_keys[random() % std::size(text_keys)];
          std::copy(text.begin(), text.end(), record);
        }
        PutInt32(record + key_bytes, i);
      }
      Bytes expected = records;
      PlainQuicksort(expected.data(), record_len, 0, count - 1, compare);
      SortRecords(records.data(), count, record_len, 0, key_type, false);
      ASSERT_EQ(records, expected) << "key type " << key_type << " round " << round;
    }
  }
}

// The same with few ties among keys that are otherwise all different, both ways, where the
// parts of the quicksort without ties are taken from a sort of another kind.
TEST(SortRecordsTest, FewTiesAmongDistinctKeysEndAsThePlainQuicksortLeavesThem) {
  struct Case {
    const char* name;
    int key_type;  // the key at offset 0 of records of 20 bytes, their number in bytes 16-19
    int most_count;
    int spread;  // distinct keys
  };
  const Case cases[] = {
      {"int16", kKeyInt16, 3000, 60000},
      {"int16, few records", kKeyInt16, 300, 60000},
      {"text of 16 bytes alike in the first 12", 16, 3000, 9999},
  };
  constexpr int kRecordLen = 20;
  std::mt19937 random(17);
  for (const Case& c : cases) {
    const bool text = c.key_type > 0;
    for (bool descending : {false, true}) {
      auto compare = [&](const std::uint8_t* a, const std::uint8_t* b) {
        const int order = text ? std::memcmp(a, b, 16) : GetInt16(a) - GetInt16(b);
        return descending ? -order : order;
      };
      for (int round = 0; round < 40; ++round) {
        const int count = 2 + static_cast<int>(random() % static_cast<unsigned>(c.most_count));
        Bytes records(static_cast<std::size_t>(count) * kRecordLen);
        for (int i = 0; i < count; ++i) {
          std::uint8_t* record = &records[static_cast<std::size_t>(i) * kRecordLen];
          const int value = static_cast<int>(random() % static_cast<unsigned>(c.spread));
          if (text) {
            char key[17];
            std::snprintf(key, sizeof key, "SAMEHEADSAME%04d", value);
            std::memcpy(record, key, 16);
          } else {
            PutInt16(record, value - c.spread / 2);
          }
          PutInt32(record + 16, i);
        }
        Bytes expected = records;
        PlainQuicksort(expected.data(), kRecordLen, 0, count - 1, compare);
        SortRecords(records.data(), count, kRecordLen, 0, c.key_type, descending);
        ASSERT_EQ(records, expected)
            << c.name << (descending ? ", descending" : "") << ", round " << round;
      }
    }
  }
}

// The merge buffer's order: entries that lie in pieces each already in order on the first key,
// arranged from a merge of the pieces, end exactly as the sort of all of them leaves them,
// whatever the ties, the number of pieces, the arrays left from an earlier sort, and a piece that
// is not in order after all.
TEST(OrderPiecesByKeysTest, ArrangesEntriesAsTheSortOfAllOfThemDoes) {
  struct Case {
    const char* name;
    std::vector<SortKey> keys;  // in records of 24 bytes: the first key at 0, an int16 at 16
    std::int64_t spread;        // distinct values of the first key
    int count;
    int pieces;
  };
  const Case cases[] = {
      {"text of 12, few ties, 5 pieces", {{0, 12, 0}}, 100000000, 25000, 5},
      {"text of 12, no ties, descending, 2 pieces", {{0, 12, 1}}, 1000000000000, 6000, 2},
      {"text of 16 alike in the first 12, many ties, 3 pieces", {{0, 16, 0}}, 40, 3000, 3},
      {"int16, ties everywhere, descending, 17 pieces", {{0, kKeyInt16, 1}}, 7, 4000, 17},
      {"int32, then int16 among its ties, 4 pieces",
       {{0, kKeyInt32, 0}, {16, kKeyInt16, 1}},
       300,
       3000,
       4},
      {"double, compared by value, 3 pieces", {{0, kKeyDouble, 0}}, 50, 2000, 3},
      {"few entries, one piece", {{0, 12, 0}}, 30, 100, 1},
      {"more than 32,767 entries, 2 pieces", {{0, kKeyInt32, 0}}, 1000, 33000, 2},
  };
  constexpr int kRecordLen = 24;
  std::mt19937 random(31);
  SortScratch kept;  // carried from sort to sort, as the merge keeps it
  for (const Case& c : cases) {
    const SortKey& first_key = c.keys.front();
    const std::vector<SortKey> first_only = {first_key};
    for (int round = 0; round < 8; ++round) {
      SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
      Bytes records(static_cast<std::size_t>(c.count) * kRecordLen);
      for (int i = 0; i < c.count; ++i) {
        std::uint8_t* record = &records[static_cast<std::size_t>(i) * kRecordLen];
        const auto value =
            static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(c.spread));
        const auto centred = static_cast<int>(value - c.spread / 2);
        switch (first_key.length_or_type) {
          case kKeyInt16:
            PutInt16(record, centred);
            break;
          case kKeyInt32:
            PutInt32(record, centred * 70000);
            break;
          case kKeyDouble: {
            const double real = centred / 8.0;
            std::memcpy(record, &real, 8);
            break;
          }
          default: {
            char text[17];
            if (first_key.length_or_type == 16) {
              std::snprintf(text, sizeof text, "SAMEHEADSAME%04d", static_cast<int>(value));
            } else {
              std::snprintf(text, sizeof text, "%012lld", static_cast<long long>(value));
            }
            std::memcpy(record, text, static_cast<std::size_t>(first_key.length_or_type));
          }
        }
        PutInt16(record + 16, static_cast<int>(random() % 5));
        PutInt32(record + 20, i);
      }
      // Pieces from random starts, each put in order on the first key (ties in any order); in
      // some rounds one piece is left as it came.
      std::vector<std::size_t> starts = {0};
      for (int k = 1; k < c.pieces; ++k) {
        starts.push_back(random() % static_cast<unsigned>(c.count + 1));
      }
      std::sort(starts.begin(), starts.end());
      const std::size_t unsorted_piece = round % 4 == 3 ? random() % starts.size() : starts.size();
      for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : c.count;
        if (k == unsorted_piece) {
          continue;
        }
        std::vector<Bytes> piece;
        for (std::size_t i = starts[k]; i < end; ++i) {
          piece.emplace_back(records.begin() + static_cast<std::ptrdiff_t>(i * kRecordLen),
                             records.begin() + static_cast<std::ptrdiff_t>((i + 1) * kRecordLen));
        }
        std::sort(piece.begin(), piece.end(), [&](const Bytes& a, const Bytes& b) {
          return ReferenceCompare(a.data(), b.data(), first_only, false) < 0;
        });
        for (std::size_t i = starts[k]; i < end; ++i) {
          std::copy(piece[i - starts[k]].begin(), piece[i - starts[k]].end(),
                    records.begin() + static_cast<std::ptrdiff_t>(i * kRecordLen));
        }
      }
      std::vector<SortEntry> entries(static_cast<std::size_t>(c.count));
      for (int i = 0; i < c.count; ++i) {
        entries[static_cast<std::size_t>(i)].index = i;
      }
      RankEntries(entries, records.data(), kRecordLen, first_key);
      std::vector<SortEntry> expected = entries;
      SortScratch fresh;
      OrderEntriesByKeys(expected, records.data(), kRecordLen, c.keys, fresh);
      OrderPiecesByKeys(entries, starts, records.data(), kRecordLen, c.keys, kept);
      for (std::size_t i = 0; i < entries.size(); ++i) {
        ASSERT_EQ(entries[i].index, expected[i].index) << "position " << i;
        ASSERT_EQ(entries[i].rank, expected[i].rank) << "position " << i;
        ASSERT_EQ(entries[i].next_rank, expected[i].next_rank) << "position " << i;
      }
    }
  }
}

TEST(SortRecordsByKeysTest, TiesOnOneKeyAreSortedOnTheNext) {
  // Records: text key of 2 bytes (descending), then int16 (ascending), then a text id.
  struct Row {
    const char* text;
    std::int16_t number;
    char id;
  };
  const Row rows[] = {{"AA", 5, 'a'}, {"BB", 3, 'b'},  {"AA", -1, 'c'}, {"BB", 3, 'd'},
                      {"AB", 0, 'e'}, {"BB", -7, 'f'}, {"AA", 2, 'g'}};
  Bytes records;
  for (const Row& row : rows) {
    // Two characters are copied and the closing zero of the literal is left out. Text, number and
    // id make records of 2 + 2 + 1 = 5 bytes.
    records.insert(records.end(), row.text, row.text + 2);
    Bytes number = Int16Bytes(row.number);
    records.insert(records.end(), number.begin(), number.end());
    records.push_back(static_cast<std::uint8_t>(row.id));
  }
  const SortKey keys[] = {{0, 2, 1}, {2, kKeyInt16, 0}};
  // The record length comes before the count here, the reverse of SortRecords: 7 records of 5
  // bytes.
  SortRecordsByKeys(records.data(), 5, 7, keys);
  std::string ids;
  for (int i = 0; i < 7; ++i) {
    ids += static_cast<char>(records[static_cast<std::size_t>(i) * 5 + 4]);
  }
  // BB: -7 f, then the two 3s (b, d in either order); AB: e; AA: -1 c, 2 g, 5 a.
  EXPECT_TRUE(ids == "fbdecga" || ids == "fdbecga") << ids;
}

// --- FileSort: results -----------------------------------------------------------------------

TEST_F(FileSortTest, OneRecordGivesIndexOneAndReplacesAnOldIndex) {
  WriteHostFile("DATA", TextRecords({"ONLY"}, 10));
  // The old index holds 25 entries and the new one has one, so the exact comparison below fails if
  // anything of the old file is left.
  WriteHostFile("OUT.NDX", Bytes(100, 0xAA));
  std::int32_t first = 0;
  std::int32_t last = 0;
  const SortKey keys[] = {{0, 4, 0}};
  ASSERT_EQ(FileSort("DATA", "OUT.NDX", first, last, keys, 10), 0);
  // The zeros passed in have been replaced by the range that was sorted.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 1);
  EXPECT_EQ(ReadIndex("OUT.NDX"), std::vector<std::int32_t>{1});
}

TEST_F(FileSortTest, TrailingPartialRecordIsIgnored) {
  Bytes data = TextRecords({"PEAR", "APPLE", "FIG"}, 8);
  // 27 bytes / 8 gives 3 whole records. If the rest were counted, its "AAA" would come first in
  // the index.
  data.insert(data.end(), {'A', 'A', 'A'});  // 3 bytes of a fourth record
  WriteHostFile("DATA", data);
  std::int32_t first = 0;
  std::int32_t last = 0;
  const SortKey keys[] = {{0, 5, 0}};
  ASSERT_EQ(FileSort("DATA", "OUT.NDX", first, last, keys, 8), 0);
  EXPECT_EQ(last, 3);
  EXPECT_EQ(ReadIndex("OUT.NDX"), (std::vector<std::int32_t>{2, 3, 1}));
}

TEST_F(FileSortTest, GivenRangeListsOnlyItsRecords) {
  WriteHostFile("DATA", TextRecords({"E", "D", "C", "B", "A", "F"}, 4));
  // Records 2 to 4 hold D, C and B. The index gives their numbers in the file, 4, 3, 2, and not
  // positions inside the range, and "A" in record 5 stays out.
  std::int32_t first = 2;
  std::int32_t last = 4;
  const SortKey keys[] = {{0, 1, 0}};
  ASSERT_EQ(FileSort("DATA", "OUT.NDX", first, last, keys, 4), 0);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 4);
  EXPECT_EQ(ReadIndex("OUT.NDX"), (std::vector<std::int32_t>{4, 3, 2}));
}

TEST_F(FileSortTest, EqualKeysAreEachListedOnceInMemoryAndThroughRunFiles) {
  const int count = 500;
  WriteHostFile("DATA", TextRecords(std::vector<std::string>(count, "SAME"), 6));
  const SortKey keys[] = {{0, 4, 0}};
  // The second budget is 500 * 16 / 5 = 1600 bytes above the reserve, room for 100 of the 500
  // slots, so that sort has to go through run files.
  for (std::int64_t budget : {kDefaultSortMemoryBytes, BudgetForChunks(count, 16, 6)}) {
    SetBudget(budget);
    ASSERT_EQ(SortWhole({keys[0]}, 6), 0) << budget;
    std::vector<std::int32_t> index = ReadIndex("OUT.NDX");
    // All keys are equal, so any order is right; sorting the index leaves the question whether
    // each number occurs once.
    std::sort(index.begin(), index.end());
    std::vector<std::int32_t> expected(count);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(index, expected) << budget;
    EXPECT_TRUE(RunFiles().empty());
  }
}

TEST_F(FileSortTest, CaseInsensitiveModeFoldsLettersAndLeavesTheDataFileAlone) {
  const Bytes data =
      TextRecords({"banana", "Apple", "cherry", "APPLE", "Banana", "[x]", "apple"}, 8);
  WriteHostFile("DATA", data);
  const std::vector<SortKey> keys = {{0, 6, 0}};
  // '[' (91) lies between the capitals and the small letters.
  ASSERT_EQ(SortWhole(keys, -8), 0);
  std::vector<std::int32_t> folded = ReadIndex("OUT.NDX");
  ExpectSortedIndex(folded, data, 8, 1, 7, keys, /*fold_case=*/true);
  // This tells the direction of the folding: "[" is 91, just after 'Z' (90), while folding to
  // small letters, which start at 97, would have put it first.
  EXPECT_EQ(folded.back(), 6) << "[x] sorts after every folded letter";
  // Letters are folded for the comparison alone; the file keeps its spelling.
  EXPECT_EQ(ReadHostFile("DATA"), data);

  ASSERT_EQ(SortWhole(keys, 8), 0);
  // Without folding the capitals come first: APPLE, Apple, Banana, then [x], then the words in
  // small letters.
  EXPECT_EQ(ReadIndex("OUT.NDX"), (std::vector<std::int32_t>{4, 2, 5, 6, 7, 1, 3}));
}

TEST_F(FileSortTest, NumericKeysOrderNegativesFirstAndDirectionsMix) {
  // Record: int32 at 0, single at 4, double at 8, text id at 16.
  struct Row {
    std::int32_t whole;
    float real;
    double wide;
  };
  const Row rows[] = {{0, -1.0f, 1.0},  {-1, 2.0f, -3.0}, {0, -2.5f, 0.5},
                      {-1, -2.5f, 2.0}, {7, 0.0f, -0.5},  {0, -1.0f, -1.0}};
  Bytes data;
  for (const Row& row : rows) {
    Bytes record(20, 0);
    PutInt32(record.data(), row.whole);
    PutSingle(record.data() + 4, row.real);
    std::memcpy(record.data() + 8, &row.wide, 8);
    data.insert(data.end(), record.begin(), record.end());
  }
  WriteHostFile("DATA", data);
  struct Case {
    std::vector<SortKey> keys;
    std::vector<std::int32_t> index;
  };
  // In the first case records 2 and 4 share -1 and the single puts 4 first. Records 1 and 6 tie on
  // 0 and on -1.0, so the double decides and 6 comes before 1. The third case reverses just the
  // double, which turns that pair round.
  const Case cases[] = {
      {{{0, kKeyInt32, 0}, {4, kKeySingle, 0}, {8, kKeyDouble, 0}}, {4, 2, 3, 6, 1, 5}},
      {{{0, kKeyInt32, 1}, {4, kKeySingle, 0}, {8, kKeyDouble, 0}}, {5, 3, 6, 1, 4, 2}},
      {{{4, kKeySingle, 0}, {8, kKeyDouble, 1}}, {4, 3, 1, 6, 5, 2}},
      {{{8, kKeyDouble, 0}}, {2, 6, 5, 3, 1, 4}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(SortWhole(c.keys, 20), 0);
    EXPECT_EQ(ReadIndex("OUT.NDX"), c.index)
        << "first key type " << c.keys[0].length_or_type << " direction " << c.keys[0].direction;
  }
}

// The run files of a sort, kept by a failing delete so that they can be read after it: their
// names, sizes and tags, and the same key order as the sort in memory.
TEST_F(FileSortTest, SmallBudgetWritesRunFilesOneToCPlusOneAndRemovesThem) {
  // 1,003 records of 24 bytes, key 20 bytes (S = 32); C = 4 chunks of 250 and one of 3.
  const int count = 1003;
  std::mt19937 random(5);
  std::vector<std::string> texts;
  texts.reserve(count);
  for (int i = 0; i < count; ++i) {
    // 1003 records share at most 400 texts, so ties are certain. The digits are compared as text,
    // where "10" comes before "9".
    texts.push_back(std::to_string(random() % 400));
  }
  const Bytes data = TextRecords(texts, 24);
  WriteHostFile("DATA", data);
  const std::vector<SortKey> keys = {{0, 20, 0}};

  ASSERT_EQ(SortWhole(keys, 24), 0);
  const std::vector<std::int32_t> in_memory = ReadIndex("OUT.NDX");
  ExpectSortedIndex(in_memory, data, 24, 1, count, keys, false);

  SetBudget(BudgetForChunks(count, 32, 4));
  // The sort still returns 0: a run file that cannot be deleted does not spoil a finished index.
  // The fault is lifted right after the sort.
  InjectFault("delete", kAccessDenied);
  ASSERT_EQ(SortWhole(keys, 24), 0);
  ClearFaults();
  const std::vector<std::int32_t> merged = ReadIndex("OUT.NDX");
  ExpectSortedIndex(merged, data, 24, 1, count, keys, false);
  // The two indexes are compared by the texts they point to, because ties may be listed in a
  // different order once runs are merged.
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(texts[static_cast<std::size_t>(merged[i] - 1)],
              texts[static_cast<std::size_t>(in_memory[i] - 1)]);
  }
  ASSERT_EQ(RunFiles(), (std::vector<std::string>{"FileSort.1", "FileSort.2", "FileSort.3",
                                                  "FileSort.4", "FileSort.5"}));
  for (int run = 1; run <= 5; ++run) {
    const Bytes tags = ReadHostFile("FileSort." + std::to_string(run));
    const int entries = run <= 4 ? 250 : 3;
    // An entry is 6 bytes, a 4-byte record number and a 2-byte run number; the keys are not
    // written to the file.
    ASSERT_EQ(tags.size(), static_cast<std::size_t>(entries) * 6) << run;
    std::vector<std::int32_t> numbers;
    for (int e = 0; e < entries; ++e) {
      numbers.push_back(GetInt32(&tags[static_cast<std::size_t>(e) * 6]));
      EXPECT_EQ(GetInt16(&tags[static_cast<std::size_t>(e) * 6 + 4]), run);
    }
    // Each run holds its own chunk of records, in key order.
    std::vector<std::int32_t> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::int32_t> chunk(static_cast<std::size_t>(entries));
    // Chunks follow one another in the file: run 2 covers records 251 to 500, and run 5 the
    // remaining 1001 to 1003.
    std::iota(chunk.begin(), chunk.end(), (run - 1) * 250 + 1);
    EXPECT_EQ(sorted, chunk) << run;
    ExpectSortedIndex(numbers, data, 24, (run - 1) * 250 + 1, (run - 1) * 250 + entries, keys,
                      false);
  }

  // The kept files are cleared by hand, so that the last check sees just what the next sort
  // leaves. The small budget is still set, so that sort uses run files as well.
  for (const std::string& name : RunFiles()) {
    fs::remove(name);
  }
  ASSERT_EQ(SortWhole(keys, 24), 0);
  ExpectSortedIndex(ReadIndex("OUT.NDX"), data, 24, 1, count, keys, false);
  EXPECT_TRUE(RunFiles().empty());
}

TEST_F(FileSortTest, MoreThan32767RecordsAreSplitEvenWhenTheyFitTheBudget) {
  const int count = 40000;
  Bytes data(static_cast<std::size_t>(count) * 8);
  std::mt19937 random(3);
  for (int i = 0; i < count; ++i) {
    // The conversion covers the whole range of the type, so about half of the keys are negative.
    PutInt32(&data[static_cast<std::size_t>(i) * 8], static_cast<std::int32_t>(random()));
  }
  WriteHostFile("DATA", data);
  const std::vector<SortKey> keys = {{0, kKeyInt32, 0}};
  // Deletes fail here too, so that the run files can be counted afterwards. Two are expected: two
  // chunks of 20000 stay under the limit of 32767 and leave no remainder.
  InjectFault("delete", kAccessDenied);
  ASSERT_EQ(SortWhole(keys, 8), 0);
  ClearFaults();
  EXPECT_EQ(RunFiles(), (std::vector<std::string>{"FileSort.1", "FileSort.2"}));
  ExpectSortedIndex(ReadIndex("OUT.NDX"), data, 8, 1, count, keys, false);
}

TEST_F(FileSortTest, SmallestBudgetSortsChunksOfOneRecord) {
  // M = 2 slots: 7 records give 4 chunks of one record and one of three.
  const Bytes data = TextRecords({"G", "C", "E", "A", "F", "B", "D"}, 2);
  WriteHostFile("DATA", data);
  // One key byte and the 6-byte tag need 8 bytes per slot.
  SetBudget(kSortReserveBytes + 2 * 8);
  ASSERT_EQ(SortWhole({{0, 1, 0}}, 2), 0);
  EXPECT_EQ(ReadIndex("OUT.NDX"), (std::vector<std::int32_t>{4, 6, 2, 7, 3, 5, 1}));
  EXPECT_TRUE(RunFiles().empty());
}

// Random files, key tables, case modes and budgets against the independent sort.
TEST_F(FileSortTest, RandomSortsMatchAnIndependentSort) {
  std::mt19937 random(2024);
  // Gives 0 to n - 1 and needs n above 0, since the remainder by zero is undefined. The arguments
  // below are chosen to keep to that.
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 60; ++round) {
    // Keys laid out one after another with gaps, so that typed fields never overlap.
    std::vector<SortKey> keys;
    int offset = below(4);
    const int key_count = 1 + below(3);
    for (int k = 0; k < key_count; ++k) {
      const std::int16_t types[] = {1, 3, 12, kKeyInt16, kKeyInt32, kKeySingle, kKeyDouble};
      std::int16_t type = types[below(7)];
      // The direction is 0 or 5, so values other than 1 are tried for descending.
      keys.push_back(
          {static_cast<std::int16_t>(offset), type, static_cast<std::int16_t>(below(2) * 5)});
      offset += KeyWidth(type) + below(3);
    }
    const int record_len = offset + below(6);
    const int count = 1 + below(2500);
    const int spread = 2 + below(40);  // few distinct values: many ties on each key
    Bytes data(static_cast<std::size_t>(count) * record_len);
    for (int i = 0; i < count; ++i) {
      std::uint8_t* record = &data[static_cast<std::size_t>(i) * record_len];
      for (int b = 0; b < record_len; ++b) {
        // The whole record is filled with noise first, gaps included, so bytes outside the keys
        // would disturb the result if they were ever compared. The key fields are then
        // overwritten.
        record[b] = static_cast<std::uint8_t>(random());
      }
      for (const SortKey& key : keys) {
        std::uint8_t* field = record + key.offset;
        // With the largest spread, 41, this gives -20 to 20; times 1000 it still fits an int16.
        // Quarters of such numbers are exact in a single as well as in a double, so ties stay
        // ties.
        int value = below(spread) - spread / 2;
        double real = value == 0 ? 0.0 : value / 4.0;
        switch (key.length_or_type) {
          case kKeyInt16:
            PutInt16(field, value * 1000);
            break;
          case kKeyInt32:
            PutInt32(field, value * 100000);
            break;
          case kKeySingle:
            PutSingle(field, static_cast<float>(real));
            break;
          case kKeyDouble:
            std::memcpy(field, &real, 8);
            break;
          default: {
            // Both cases of letters, two signs that lie outside them and two bytes above 127. The
            // limit of 10 below keeps the terminating zero of the literal from being picked.
            const char letters[] = "aAbBzZ[~\x80\xE1";
            for (int b = 0; b < key.length_or_type; ++b) {
              field[b] = static_cast<std::uint8_t>(letters[below(std::min(spread, 10))]);
            }
          }
        }
      }
    }
    WriteHostFile("DATA", data);
    const bool fold_case = below(2) == 1;
    int key_width = 0;
    for (const SortKey& key : keys) {
      key_width += KeyWidth(key.length_or_type);
    }
    const int slot_bytes = SlotSizeFor(key_width);
    const std::int64_t chunks = 1 + below(40);
    // Two slots are the least that FileSort accepts. A small file divided into many chunks would
    // fall below that, so the budget is raised to it.
    SetBudget(chunks == 1 ? kDefaultSortMemoryBytes
                          : std::max<std::int64_t>(BudgetForChunks(count, slot_bytes, chunks),
                                                   kSortReserveBytes + 2 * slot_bytes));
    std::int32_t first = 0;
    std::int32_t last = 0;
    // One round in five sorts a part of the file. With 10 records, first is 1 to 5 and last at
    // most 9; a count above 2 keeps both arguments of below positive.
    if (round % 5 == 4 && count > 2) {
      first = 1 + below(count / 2);
      last = first + below(count - first);
    }
    // FileSort overwrites first, so the value asked for is kept to tell whether the whole file was
    // meant.
    const std::int32_t asked_first = first;
    SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(count) +
                 " records, chunks " + std::to_string(chunks));
    ASSERT_EQ(FileSort("DATA", "OUT.NDX", first, last, keys,
                       static_cast<std::int16_t>(fold_case ? -record_len : record_len)),
              0);
    if (asked_first == 0) {
      EXPECT_EQ(first, 1);
      EXPECT_EQ(last, count);
    }
    ExpectSortedIndex(ReadIndex("OUT.NDX"), data, record_len, first, last, keys, fold_case);
    ASSERT_TRUE(RunFiles().empty());
  }
}

// The order in which the merge lists equal keys follows from its algorithm alone (the loads,
// the refills and the quicksort of the buffer). These indexes, given as their FNV-1a hashes,
// are what the engine has always written for these files, so that sorting the same file again
// lists its ties as before; the cases go through many runs, refills near the ends of the runs, a
// remainder chunk, several keys, case folding and a given range, and through keys with no ties,
// a few and many.
TEST_F(FileSortTest, RunFileSortsListTiesAsTheyAlwaysHave) {
  struct Case {
    const char* name;
    int count;
    int record_len;
    std::vector<SortKey> keys;
    bool fold_case;
    bool digits;  // text keys as the value's decimal digits, so that wide spreads tie little
    int spread;   // distinct values of each key
    std::int64_t chunks;
    std::int32_t first;  // 0: the whole file
    std::int32_t last;
    std::uint64_t index_hash;
  };
  const Case cases[] = {
      {"text key, few values, 9 chunks",
       5000,
       20,
       {{3, 12, 0}},
       true,
       false,
       7,
       9,
       0,
       0,
       0xa292bde7bc75aac4},
      {"three keys, 17 chunks",
       4000,
       24,
       {{0, kKeyInt16, 1}, {4, 3, 0}, {8, kKeyDouble, 0}},
       false,
       false,
       5,
       17,
       0,
       0,
       0xef9a1fe2bef0c760},
      {"given range, 6 chunks",
       4000,
       16,
       {{2, 6, 1}},
       false,
       false,
       20,
       6,
       500,
       3700,
       0xbf5d8085d968d2df},
      {"more than 32,767 records in the default budget",
       70000,
       8,
       {{0, kKeyInt32, 0}},
       false,
       false,
       300,
       1,
       0,
       0,
       0x8cf72e2ced20be87},
      {"chunks of one record, then a long remainder",
       60,
       4,
       {{0, 1, 0}},
       false,
       false,
       3,
       40,
       0,
       0,
       0xb9da0c200f6a8719},
      {"file names of 12 bytes, few ties, 4 chunks",
       40000,
       12,
       {{0, 12, 0}},
       false,
       true,
       10000000,
       4,
       0,
       0,
       0xf1ff44db974f7f21},
      {"no ties, descending, 3 chunks",
       30000,
       16,
       {{2, 12, 1}},
       false,
       true,
       2000000000,
       3,
       0,
       0,
       0x38f32a80fe5fa692},
      {"names of 30 bytes, many ties, 2 chunks",
       32000,
       32,
       {{2, 30, 0}},
       true,
       true,
       30000,
       2,
       0,
       0,
       0x05f79a74701223d6},
      {"file names, a few hundred values, 3 chunks",
       30000,
       12,
       {{0, 12, 0}},
       false,
       true,
       500,
       3,
       0,
       0,
       0xd814796bba0d2e02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(99);
    Bytes data(static_cast<std::size_t>(c.count) * c.record_len);
    for (int i = 0; i < c.count; ++i) {
      std::uint8_t* record = &data[static_cast<std::size_t>(i) * c.record_len];
      for (int b = 0; b < c.record_len; ++b) {
        record[b] = static_cast<std::uint8_t>('a' + random() % 3);
      }
      for (const SortKey& key : c.keys) {
        const int value = static_cast<int>(random() % static_cast<unsigned>(c.spread));
        std::uint8_t* field = record + key.offset;
        if (key.length_or_type == kKeyInt16) {
          PutInt16(field, value - c.spread / 2);
        } else if (key.length_or_type == kKeyInt32) {
          PutInt32(field, (value - c.spread / 2) * 70000);
        } else if (key.length_or_type == kKeyDouble) {
          const int centred = value - c.spread / 2;
          const double real = centred / 8.0;
          std::memcpy(field, &real, 8);
        } else if (c.digits) {
          unsigned rest = static_cast<unsigned>(value);
          for (int b = key.length_or_type - 1; b >= 0; --b, rest /= 10) {
            field[b] = static_cast<std::uint8_t>('0' + rest % 10);
          }
        } else {
          for (int b = 0; b < key.length_or_type; ++b) {
            field[b] = static_cast<std::uint8_t>("aBbA"[(value >> b) & 3]);
          }
        }
      }
    }
    WriteHostFile("DATA", data);
    int key_width = 0;
    for (const SortKey& key : c.keys) {
      key_width += KeyWidth(key.length_or_type);
    }
    const int slot_bytes = SlotSizeFor(key_width);
    const std::int32_t first_asked = c.first == 0 ? 1 : c.first;
    const std::int32_t last_asked = c.last == 0 ? c.count : c.last;
    SetBudget(c.chunks == 1 ? kDefaultSortMemoryBytes
                            : std::max<std::int64_t>(BudgetForChunks(last_asked - first_asked + 1,
                                                                     slot_bytes, c.chunks),
                                                     kSortReserveBytes + 2 * slot_bytes));
    // The records are read in place from a mapping of the file, or with reads where the file
    // cannot be mapped; the index is the same.
    for (bool mapped : {true, false}) {
      SCOPED_TRACE(mapped ? "mapped" : "read");
      if (!mapped) {
        InjectFault("map", kDeviceError);
      }
      std::int32_t first = c.first;
      std::int32_t last = c.last;
      ASSERT_EQ(FileSort("DATA", "OUT.NDX", first, last, c.keys,
                         static_cast<std::int16_t>(c.fold_case ? -c.record_len : c.record_len)),
                0);
      ClearFaults();
      const std::vector<std::int32_t> index = ReadIndex("OUT.NDX");
      ExpectSortedIndex(index, data, c.record_len, first_asked, last_asked, c.keys, c.fold_case);
      std::uint64_t hash = 14695981039346656037u;
      for (std::uint8_t byte : ReadHostFile("OUT.NDX")) {
        hash = (hash ^ byte) * 1099511628211u;
      }
      EXPECT_EQ(hash, c.index_hash) << std::hex << "0x" << hash;
    }
  }
}

// A signal that ends the program while a sort runs removes the run files that exist at that
// moment: each is registered as a transient file from its creation to its deletion. The child
// sorts again and again; once a run file shows, it gets a signal whose handler removes the
// registered files and exits with their number.
TEST_F(FileSortTest, RunFilesAreRegisteredWhileTheyExist) {
  const int count = 100000;
  Bytes data(static_cast<std::size_t>(count) * 8);
  std::mt19937 random(4);
  for (int i = 0; i < count; ++i) {
    PutInt32(&data[static_cast<std::size_t>(i) * 8], static_cast<std::int32_t>(random()));
  }
  WriteHostFile("DATA", data);
  SetBudget(BudgetForChunks(count, 16, 8));
  ASSERT_EQ(SortWhole({{0, kKeyInt32, 0}}, 8), 0);
  EXPECT_EQ(TransientFileCount(), 0) << "a finished sort leaves nothing registered";

  int registered = 0;
  for (int attempt = 0; attempt < 5 && registered == 0; ++attempt) {
    const pid_t child = fork();
    if (child == 0) {
      signal(SIGUSR1, [](int) {
        const int files = TransientFileCount();
        RemoveTransientFilesNow();
        _exit(files);
      });
      while (true) {
        SortWhole({{0, kKeyInt32, 0}}, 8);
      }
    }
    for (int wait = 0; wait < 5000 && RunFiles().empty(); ++wait) {
      usleep(1000);
    }
    kill(child, SIGUSR1);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    registered = WEXITSTATUS(status);
    EXPECT_TRUE(RunFiles().empty()) << registered << " registered";
  }
  EXPECT_GE(registered, 1);
  EXPECT_LE(registered, 9);
}

// --- FileSort: failures ----------------------------------------------------------------------

TEST_F(FileSortTest, MissingInputGives53AndTouchesNoFile) {
  EXPECT_EQ(SortWhole({{0, 4, 0}}, 10), kFileNotFound);
  EXPECT_FALSE(fs::exists("OUT.NDX"));
  // The check comes before the index is made, so an old index stays as it was.
  WriteHostFile("OUT.NDX", Bytes(8, 1));
  EXPECT_EQ(SortWhole({{0, 4, 0}}, 10), kFileNotFound);
  EXPECT_EQ(ReadHostFile("OUT.NDX"), Bytes(8, 1));
}

TEST_F(FileSortTest, RefusedSortsGiveTheirCodeAndLeaveNoIndex) {
  struct Case {
    const char* name;
    std::size_t data_bytes;
    std::vector<SortKey> keys;
    std::int64_t budget;  // 0: the default
    int record_length;
    int code;
  };
  // A 4-byte key and the tag need a 16-byte slot.
  const std::int64_t two_slots = kSortReserveBytes + 2 * 16;
  // "Too short" is judged by where a key ends: 8 + 4 = 12 lies beyond a record of 10 although the
  // key is narrower than it. In the last row the key is too long and the memory too small at once,
  // and the memory error is the one reported.
  const Case cases[] = {
      {"empty file", 0, {{0, 4, 0}}, 0, 10, kInputPastEnd},
      {"no whole record", 9, {{0, 4, 0}}, 0, 10, kInputPastEnd},
      {"keys wider than the record",
       100,
       {{0, 6, 0}, {6, kKeyDouble, 0}},
       0,
       10,
       kSortRecordTooShort},
      {"key beyond the record end", 100, {{8, kKeyInt32, 0}}, 0, 10, kSortRecordTooShort},
      {"keys above 16,378 bytes", 16379, {{0, 16379, 0}}, 0, 16379, kSortKeysTooWide},
      {"two slots above the budget", 100, {{0, 4, 0}}, two_slots - 1, 10, kSortNoMemory},
      {"the last failing check wins", 100, {{0, 20, 0}}, kSortReserveBytes, 10, kSortNoMemory},
  };
  for (const Case& c : cases) {
    WriteHostFile("DATA", Bytes(c.data_bytes, 'x'));
    // With an old index in place, its absence afterwards proves that a refused sort removes it. A
    // missing input differs: there the old index survives.
    WriteHostFile("OUT.NDX", Bytes(8, 1));
    if (c.budget > 0) {
      SetBudget(c.budget);
    } else {
      unsetenv("BRMK_SORT_MEMORY");
    }
    EXPECT_EQ(SortWhole(c.keys, static_cast<std::int16_t>(c.record_length)), c.code) << c.name;
    EXPECT_FALSE(fs::exists("OUT.NDX")) << c.name;
  }
  // Records of no bytes cannot be sorted, even over a given range with keys of no width.
  unsetenv("BRMK_SORT_MEMORY");
  WriteHostFile("DATA", Bytes(100, 'x'));
  std::int32_t first = 1;
  std::int32_t last = 5;
  const std::vector<SortKey> no_width = {{0, 0, 0}};
  EXPECT_EQ(FileSort("DATA", "OUT.NDX", first, last, no_width, 0), kSortRecordTooShort);
  EXPECT_FALSE(fs::exists("OUT.NDX"));
  // Exactly two slots of the budget are enough.
  SetBudget(two_slots);
  WriteHostFile("DATA", TextRecords({"B", "A", "C"}, 10));
  EXPECT_EQ(SortWhole({{0, 4, 0}}, 10), 0);
  EXPECT_EQ(ReadIndex("OUT.NDX"), (std::vector<std::int32_t>{2, 1, 3}));
}

// Every file operation of a sort failing in turn, in memory and through run files, with the
// records mapped and read: the sort ends with the injected number (or 78 when the failing open
// is a handle count), leaves no index and no run file, and a fault that is never reached lets
// the sort succeed.
TEST_F(FileSortTest, EveryFailingFileOperationEndsTheSortCleanly) {
  const int count = 200;
  std::mt19937 random(9);
  std::vector<std::string> texts;
  texts.reserve(count);
  for (int i = 0; i < count; ++i) {
    texts.push_back(std::to_string(random() % 1000));
  }
  const Bytes data = TextRecords(texts, 16);
  WriteHostFile("DATA", data);
  const std::vector<SortKey> keys = {{0, 10, 0}};
  const int injected = kDeviceError;
  for (bool mapped : {true, false}) {
    for (std::int64_t chunks : {1, 4}) {
      for (const char* routine : {"open", "create", "read", "write", "seek", "length"}) {
        bool reached_the_end = false;
        for (int skip = 0; skip < 2000 && !reached_the_end; ++skip) {
          SetBudget(chunks == 1 ? kDefaultSortMemoryBytes : BudgetForChunks(count, 16, chunks));
          WriteHostFile("OUT.NDX", Bytes(8, 1));
          if (!mapped) {
            InjectFault("map", kBadFileHandle);
          }
          InjectFault(routine, injected, skip);
          int code = SortWhole(keys, 16);
          ClearFaults();
          std::string where = std::string(routine) + " after " + std::to_string(skip) +
                              (chunks == 1 ? " in memory" : " with run files") +
                              (mapped ? ", mapped" : ", read");
          ASSERT_TRUE(RunFiles().empty()) << where;
          if (code == 0) {
            reached_the_end = true;
            ExpectSortedIndex(ReadIndex("OUT.NDX"), data, 16, 1, count, keys, false);
            continue;
          }
          EXPECT_TRUE(code == injected ||
                      (std::string(routine) == "open" && code == kTooManyOpenFiles))
              << where << ": code " << code;
          ASSERT_FALSE(fs::exists("OUT.NDX")) << where;
        }
        EXPECT_TRUE(reached_the_end) << routine;
      }
    }
  }
}

TEST_F(FileSortTest, ARangeTheFileDoesNotHoldWholeGives62) {
  WriteHostFile("DATA", TextRecords({"E", "D", "C", "B", "A", "F", "G", "H", "I", "J"}, 4));
  const SortKey keys[] = {{0, 1, 0}};
  for (bool mapped : {true, false}) {
    for (std::int64_t budget : {kDefaultSortMemoryBytes, BudgetForChunks(16, 8, 4)}) {
      SCOPED_TRACE(std::string(mapped ? "mapped" : "read") + ", budget " + std::to_string(budget));
      SetBudget(budget);
      if (!mapped) {
        InjectFault("map", kDeviceError);
      }
      std::int32_t first = 5;
      std::int32_t last = 20;
      EXPECT_EQ(FileSort("DATA", "OUT.NDX", first, last, keys, 4), kInputPastEnd);
      ClearFaults();
      EXPECT_FALSE(fs::exists("OUT.NDX"));
      EXPECT_TRUE(RunFiles().empty());
    }
  }
}

// --- Open-file limit -------------------------------------------------------------------------

// Lowers the open-file limit of this (child) process so that exactly `free_handles` more
// files can be opened.
void LeaveFreeHandles(int free_handles) {
  // The limit applies to descriptor numbers and not to a count of files, so `limit` minus the open
  // ones below it is what can still be opened. With 0, 1 and 2 open and 4 wanted, the search ends
  // at 7.
  int open_below = 0;
  for (int limit = 0;; ++limit) {
    if (limit - open_below == free_handles) {
      // The hard limit is lowered too, and an ordinary process cannot raise that again, so this
      // must run in a child.
      rlimit lowered = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
      setrlimit(RLIMIT_NOFILE, &lowered);
      return;
    }
    // The call fails with -1 for a number that is not open, which makes it a plain test without
    // side effects.
    if (fcntl(limit, F_GETFD) != -1) {
      ++open_below;
    }
  }
}

// Runs `body` in a forked child and returns its exit status (or -1 when it did not exit).
template <typename Body>
int InChild(Body body) {
  pid_t child = fork();
  if (child == 0) {
    // _exit ends the child at once. A normal exit would run the parent's exit handlers a second
    // time and write out buffered output twice. The value must lie in 0 to 255, as an exit status
    // keeps no more.
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FileSortTest, CountFreeHandlesCountsUpTo255AndClosesThemAgain) {
  EXPECT_EQ(CountFreeHandles(), 255);
  EXPECT_EQ(CountFreeHandles(), 255) << "the handles of the first count were closed";
  // Reaching the end of the free handles is expected, so the count must not leave an error number
  // behind.
  EXPECT_EQ(LastFileError(), 0);
  for (int free_handles : {0, 1, 9}) {
    int counted = InChild([free_handles] {
      LeaveFreeHandles(free_handles);
      int first = CountFreeHandles();
      int second = CountFreeHandles();
      // 250 marks a failed check inside the child, where a test assertion would not reach the
      // parent; it differs from the counts 0, 1 and 9.
      return first == second && LastFileError() == 0 ? first : 250;
    });
    EXPECT_EQ(counted, free_handles);
  }
}

TEST_F(FileSortTest, FewerThanCPlus3FreeHandlesGive78) {
  // 103 records of 8 bytes with a 4-byte key (S = 16).
  std::vector<std::string> texts;
  texts.reserve(103);
  for (int i = 0; i < 103; ++i) {
    // 101 is prime, so the first 101 texts are all different and come in a scrambled order; the
    // last two records repeat the first two.
    texts.push_back(std::to_string((i * 37) % 101));
  }
  const Bytes data = TextRecords(texts, 8);
  WriteHostFile("DATA", data);
  struct Case {
    std::int64_t chunks;  // C; 4 chunks leave a remainder chunk: 5 run files
    int free_handles;
    int code;
  };
  // One chunk needs 1 + 3 = 4 free handles and four chunks need 7. Each is tried with exactly
  // enough and with one less.
  const Case cases[] = {{1, 3, kTooManyOpenFiles}, {1, 4, 0}, {4, 6, kTooManyOpenFiles}, {4, 7, 0}};
  for (const Case& c : cases) {
    SetBudget(c.chunks == 1 ? kDefaultSortMemoryBytes : BudgetForChunks(103, 16, c.chunks));
    WriteHostFile("OUT.NDX", Bytes(8, 1));
    // The code of the sort travels back as the exit status. The child works in the same directory,
    // so the parent can inspect the files it leaves.
    int code = InChild([&c] {
      LeaveFreeHandles(c.free_handles);
      // Confirms that the limit took effect before the sort relies on it; 250 cannot be mistaken
      // for the two expected codes.
      if (CountFreeHandles() != c.free_handles) {
        return 250;
      }
      std::int32_t first = 0;
      std::int32_t last = 0;
      const SortKey keys[] = {{0, 4, 0}};
      return FileSort("DATA", "OUT.NDX", first, last, keys, 8);
    });
    SCOPED_TRACE("C " + std::to_string(c.chunks) + ", free handles " +
                 std::to_string(c.free_handles));
    ASSERT_EQ(code, c.code);
    EXPECT_TRUE(RunFiles().empty());
    if (code == 0) {
      ExpectSortedIndex(ReadIndex("OUT.NDX"), data, 8, 1, 103, {{0, 4, 0}}, false);
    } else {
      // The old index written above must be gone as well when the sort is refused for lack of
      // handles.
      EXPECT_FALSE(fs::exists("OUT.NDX"));
    }
  }
}

}  // namespace
}  // namespace brmk
