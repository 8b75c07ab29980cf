// The sort keys of DIR entries and the order the file sort engine gives them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bkfiler/dirdata/dir_index.h"
#include "bkfiler/dirdata/dir_scan.h"
#include "bkfiler/sort/entry_order.h"
#include "bkfiler/sort/sort_keys.h"
#include "common/dos_path.h"
#include "common/errors.h"
#include "common/tests/temp_dir.h"
#include "common/text.h"
#include "tests/support/dir_builders.h"

namespace brmk::bkfiler {
namespace {

namespace b = brmk::builders;

// Day 1 is 1 January 1980, and years 80 to 99 come before 00 to 79. So 01-01-00 is 20 years of 365
// days, 5 leap days and 1, which is 7306.
TEST(DirDateDayNumber, ReadsTwoDigitYearsAcrossTheCentury) {
  const struct {
    const char* date;
    std::int32_t day_number;
  } cases[] = {
      {"01-01-80", 1},
      {"12-31-79", 36525},  // 2079: after every date of the last century
      {"01-01-00", 7306},
      {"03-01-00", 7366},  // 2000 is a leap year
      {"02-30-95", 5540},  // day 1 to 31 is enough: 30 February is 2 March
      {" 3-02-95", 5540},  // a blank for a leading zero
      {"13-01-94", kBadDateDayNumber},
      {"00-10-94", kBadDateDayNumber},
      {"01-32-94", kBadDateDayNumber},
      {"        ", kBadDateDayNumber},
      {"01/01/94", kBadDateDayNumber},
      {"1a-01-94", kBadDateDayNumber},
      {"01-01-9", kBadDateDayNumber},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirDateDayNumber(c.date), c.day_number) << c.date;
  }
}

TEST(PutSortKey, TakesEachKeyFromItsColumns) {
  const std::string line = b::DirFileLine("PKZ.EXE", "  12a45", "07-15-93", "x");
  std::uint8_t key[16];
  PutSortKey(line, kSortByName, key);
  // The name key fills all 16 bytes, padded with blanks and without a closing NUL, so the string
  // is built with an explicit length.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key), 16), "PKZ.EXE         ");
  PutSortKey(line, kSortBySize, key);
  EXPECT_EQ(GetInt32(key), 12);  // the leading digits count
  PutSortKey(b::DirFileLine("A", "", "07-15-93", "x"), kSortBySize, key);
  EXPECT_EQ(GetInt32(key), 0);  // blanks count as 0
  PutSortKey(line, kSortByDate, key);
  EXPECT_EQ(GetInt32(key), DirDateDayNumber("07-15-93"));
  PutSortKey(line.substr(0, 29), kSortByDate, key);  // an entry that ends inside the date
  EXPECT_EQ(GetInt32(key), kBadDateDayNumber);
  EXPECT_EQ(KeyRecordBytes(kSortByName), 16);
  EXPECT_EQ(KeyRecordBytes(kSortByDate), 4);
  EXPECT_EQ(KeyRecordBytes(9), 16);  // an unknown method sorts by name
}

class EntryOrderTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // Order() looks for leftover work files in the root of C:, so that is made the current
    // directory.
    ASSERT_EQ(ChangeDosDirectory("C:\\"), kOk);
  }
  void TearDown() override {
    // Order() reads entries through this handle, so it has to stay open until the test body is
    // done.
    CloseIgnoringError(dir_.handle);
    TempDirTest::TearDown();
  }
  // Writes the lines as a DIR file and leaves it indexed in dir_. Call it once in a test, as
  // TearDown() closes a single handle.
  void Load(const std::vector<std::string>& file_lines) {
    std::string text = "header\r\n";
    for (const std::string& line : file_lines) {
      text += line + "\r\n" + b::DirContinuationLine("more") + "\r\n";
    }
    WriteHostFile("c/MAIN.DIR", text);
    FileHandle handle = kNoHandle;
    ASSERT_EQ(OpenFile("C:\\MAIN.DIR", handle), kOk);
    DirScan scan;
    ASSERT_EQ(ScanDirFile(handle, static_cast<std::int64_t>(text.size()), false, scan), kOk);
    dir_.path = "C:\\MAIN.DIR";
    ASSERT_EQ(IndexDirFile(handle, static_cast<std::int64_t>(text.size()), scan, 0, 1, dir_), kOk);
  }
  // Returns the entry numbers, counted from 1 in file order, as sorted; direction 0 is ascending
  // and 1 descending. The checks are EXPECT because ASSERT needs a function that returns void.
  std::vector<std::int32_t> Order(int method, int direction) {
    std::vector<std::int32_t> order;
    EntryReader reader(dir_.handle, dir_.length_bytes);
    EXPECT_EQ(OrderEntries(dir_, {method, direction}, reader, order), kOk);
    EXPECT_FALSE(Exists("c/QXFIL.$$$"));
    EXPECT_FALSE(Exists("c/QXFIL.INX"));
    return order;
  }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(Host(relative)); }

  DirFile dir_;
};

TEST_F(EntryOrderTest, NamesCompareAsBytes) {
  Load({b::DirFileLine("ZIP.ZIP", "1", "01-01-95", ""),
        b::DirFileLine("_FILE.ZIP", "1", "01-01-95", ""),
        b::DirFileLine("9LIVES.ZIP", "1", "01-01-95", ""),
        b::DirFileLine("ALPHA.ZIP", "1", "01-01-95", "")});
  // In byte order '9' (0x39) comes before 'A' (0x41), 'Z' (0x5A) and '_' (0x5F), which puts
  // _FILE.ZIP, entry 2, last.
  EXPECT_EQ(Order(kSortByName, 0), (std::vector<std::int32_t>{3, 4, 1, 2}));
  EXPECT_EQ(Order(kSortByName, 1), (std::vector<std::int32_t>{2, 1, 4, 3}));
}

TEST_F(EntryOrderTest, SizesAndDatesByValueWithBadDatesBelowAll) {
  Load({b::DirFileLine("A", "300", "05-01-03", ""), b::DirFileLine("B", "", "13-01-94", ""),
        b::DirFileLine("C", "20", "12-31-98", ""), b::DirFileLine("D", "1000", "  -  -  ", "")});
  // The sizes compare as 0, 20, 300 and 1000; as text, "1000" would come before "20".
  EXPECT_EQ(Order(kSortBySize, 0), (std::vector<std::int32_t>{2, 3, 1, 4}));
  const std::vector<std::int32_t> ascending = Order(kSortByDate, 0);
  ASSERT_EQ(ascending.size(), 4u);
  // B and D share the bad date key, so their order between themselves is left open. Only the valid
  // dates are checked: C in 1998, then A in 2003.
  EXPECT_EQ((std::vector<std::int32_t>{ascending[2], ascending[3]}),
            (std::vector<std::int32_t>{3, 1}));
  const std::vector<std::int32_t> descending = Order(kSortByDate, 1);
  ASSERT_EQ(descending.size(), 4u);
  EXPECT_EQ((std::vector<std::int32_t>{descending[0], descending[1]}),
            (std::vector<std::int32_t>{1, 3}));
}

TEST_F(EntryOrderTest, EqualKeysListEveryEntryOnce) {
  std::vector<std::string> lines;
  lines.reserve(50);
  for (int i = 0; i < 50; ++i) {
    lines.push_back(b::DirFileLine("SAME.ZIP", std::to_string(i % 3), "01-01-95", ""));
  }
  Load(lines);
  std::vector<std::int32_t> order = Order(kSortByName, 0);
  // All 50 names tie and no order among ties is promised here. Sorting the numbers leaves 1 to 50,
  // where a lost or repeated entry shows up as a mismatch.
  std::sort(order.begin(), order.end());
  for (std::int32_t i = 0; i < 50; ++i) {
    EXPECT_EQ(order[static_cast<std::size_t>(i)], i + 1);
  }
}

TEST_F(EntryOrderTest, AFailingSortGivesItsCodeAndLeavesNoWorkFile) {
  Load({b::DirFileLine("B", "1", "01-01-95", ""), b::DirFileLine("A", "1", "01-01-95", "")});
  // The 1 lets one create succeed first, so the sort fails when it already has a file to clean up.
  InjectFault("create", kTooManyOpenFiles, 1);  // the index file of the engine
  std::vector<std::int32_t> order;
  EntryReader reader(dir_.handle, dir_.length_bytes);
  // Called directly, since Order() expects kOk. EXPECT lets the test go on to ClearFaults() even
  // when the code is wrong.
  EXPECT_EQ(OrderEntries(dir_, {kSortByName, 0}, reader, order), kTooManyOpenFiles);
  ClearFaults();
  EXPECT_TRUE(order.empty());
  EXPECT_FALSE(Exists("c/QXFIL.$$$"));
  EXPECT_FALSE(Exists("c/QXFIL.INX"));
}

}  // namespace
}  // namespace brmk::bkfiler
