/*
 * Checks that MappedFile gives the same bytes whether the file is really mapped or, after a fault
 * injected into "map", read into memory by Open. The tests write host files of known bytes, open
 * them by DOS path or through a handle the caller keeps, and compare the buffers that the gather
 * and copy calls fill. A fault has to be injected before the Open that should meet it. Other cases
 * cut a mapped file short or ask for more bytes than it has, and expect kInputPastEnd from the
 * call that reaches for them.
 */
#include "common/mapped_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "common/files.h"
#include "common/owned_file.h"
#include "common/tests/temp_dir.h"

namespace brmk {
namespace {

class MappedFileTest : public TempDirTest {
 protected:
  // A file of `count` records of `kRecordBytes` whose bytes all hold the record number.
  void WriteRecords(int count) {
    std::string bytes;
    for (int number = 1; number <= count; ++number) {
      // The number is cut to one byte, so the contents identify a record only up to 255. Counting
      // from 1 keeps those records distinct from the zeros given for a missing one.
      bytes.append(kRecordBytes, static_cast<char>(number));
    }
    WriteHostFile("c/DATA", bytes);
  }

  static constexpr std::size_t kRecordBytes = 1000;
};

TEST_F(MappedFileTest, GathersRecordsInAnyOrderAndZerosForNumbersOutsideTheFile) {
  WriteRecords(9);
  for (const auto& [mapped, entry] : {std::pair{true, MappedFile::PageEntry::kAtOnce},
                                      std::pair{true, MappedFile::PageEntry::kAsRead},
                                      std::pair{false, MappedFile::PageEntry::kAtOnce}}) {
    if (!mapped) {
      InjectFault("map", kDeviceError, 0, 1);  // read into memory instead
    }
    MappedFile file;
    ASSERT_EQ(file.Open("C:\\DATA", entry), kOk);
    EXPECT_EQ(file.RecordCount(kRecordBytes), 9);
    // Record numbers count from 1, so 7 starts at byte 6 * 1000. 0 and -3 lie before the first
    // record and 10 just after the ninth; the 0xEE fill shows that their places are overwritten
    // with zeros, not skipped.
    const std::vector<std::int32_t> numbers = {7, 0, 2, 10, 9, -3};
    std::vector<std::uint8_t> out(numbers.size() * kRecordBytes, 0xEE);
    ASSERT_EQ(file.GatherRecords(kRecordBytes, numbers, out.data()), kOk);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const std::uint8_t expected = numbers[i] >= 1 && numbers[i] <= 9 ? numbers[i] : 0;
      // Neighbouring records differ, so a copy shifted by one byte shows at the first or the last
      // byte.
      EXPECT_EQ(out[i * kRecordBytes], expected) << i << (mapped ? " mapped" : " read");
      EXPECT_EQ(out[i * kRecordBytes + kRecordBytes - 1], expected) << i;
    }
    std::vector<std::uint8_t> fields(6);
    // Here the first record is an index from 0: index 2 and a count of 3 mean records 3, 4 and 5.
    // The two bytes at offset 998 end exactly where the record does.
    ASSERT_EQ(file.CopyFields(kRecordBytes, 2, 3, kRecordBytes - 2, 2, fields.data()), kOk);
    EXPECT_EQ(fields, (std::vector<std::uint8_t>{3, 3, 4, 4, 5, 5}));
  }
}

TEST_F(MappedFileTest, AMissingFileGives53AndAnEmptyOneHoldsNoRecord) {
  MappedFile missing;
  EXPECT_EQ(missing.Open("C:\\NONE"), kFileNotFound);
  WriteHostFile("c/EMPTY", "");
  MappedFile empty;
  // mmap refuses a length of zero, so an empty file is a case of its own: Open must still succeed,
  // and record 1 then counts as outside the file.
  ASSERT_EQ(empty.Open("C:\\EMPTY"), kOk);
  EXPECT_EQ(empty.RecordCount(kRecordBytes), 0);
  const std::vector<std::int32_t> numbers = {1};
  std::vector<std::uint8_t> out(kRecordBytes, 0xEE);
  ASSERT_EQ(empty.GatherRecords(kRecordBytes, numbers, out.data()), kOk);
  EXPECT_EQ(out, std::vector<std::uint8_t>(kRecordBytes, 0));
}

TEST_F(MappedFileTest, AFileCutShorterWhileMappedGives62) {
  const long page_bytes = sysconf(_SC_PAGESIZE);
  // With 4096-byte pages this is 16384 / 1000 = 16 records, and the last one, from byte 15000,
  // lies in the fourth page.
  const int records = static_cast<int>(4 * page_bytes / kRecordBytes);
  // Whether its pages were entered at once or are entered as they are read.
  for (const auto entry : {MappedFile::PageEntry::kAtOnce, MappedFile::PageEntry::kAsRead}) {
    // The round before left the file at 10 bytes, so it is written anew.
    WriteRecords(records);
    MappedFile file;
    ASSERT_EQ(file.Open("C:\\DATA", entry), kOk);
    // The mapping keeps its length, but touching a page wholly past the new end raises SIGBUS on
    // POSIX systems. The first page still has file bytes behind it, so it is the last record that
    // makes the gather fail.
    std::filesystem::resize_file(Host("c/DATA"), 10);
    const std::vector<std::int32_t> numbers = {1, records};
    std::vector<std::uint8_t> out(numbers.size() * kRecordBytes);
    EXPECT_EQ(file.GatherRecords(kRecordBytes, numbers, out.data()), kInputPastEnd);
    std::vector<std::uint8_t> fields(static_cast<std::size_t>(records));
    EXPECT_EQ(file.CopyFields(kRecordBytes, 0, fields.size(), 0, 1, fields.data()), kInputPastEnd);
  }
}

TEST_F(MappedFileTest, CopiesByteRangesInAnyOrderFromAFileTheCallerHoldsOpen) {
  std::string text(300, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char>('a' + i % 26);
  }
  WriteHostFile("c/TEXT", text);
  OwnedFile open;
  ASSERT_EQ(OpenFile("C:\\TEXT", open, /*read_only=*/true), kOk);
  // Scattered ranges of several lengths (one empty), then every byte from the last to the first.
  std::vector<ByteRange> ranges = {{280, 20}, {0, 3}, {150, 0}, {26, 100}};
  // The results are packed without gaps and the empty range adds nothing: 20 + 3 + 100 = 123
  // bytes, so the first single byte lands at offset 123.
  std::string expected = text.substr(280, 20) + text.substr(0, 3) + text.substr(26, 100);
  for (std::int64_t i = 299; i >= 0; --i) {
    ranges.push_back({i, 1});
    expected += text[static_cast<std::size_t>(i)];
  }
  for (bool mapped : {true, false}) {
    if (!mapped) {
      InjectFault("map", kDeviceError, 0, 1);  // read into memory instead
    }
    MappedFile file;
    // Both rounds use the same handle, so the first MappedFile must leave it open when it is
    // destroyed.
    ASSERT_EQ(file.Open(open.handle(), 300), kOk);
    EXPECT_EQ(file.length_bytes(), 300);
    std::string out(expected.size(), '\0');
    ASSERT_EQ(file.CopyRanges(ranges, reinterpret_cast<std::uint8_t*>(out.data())), kOk);
    EXPECT_EQ(out, expected) << (mapped ? "mapped" : "read");
  }
}

TEST_F(MappedFileTest, BytesAskedForPastTheEndOfAFileHeldOpenGive62OrTheReadsError) {
  const long page_bytes = sysconf(_SC_PAGESIZE);
  WriteHostFile("c/TEXT", "ten bytes.");
  OwnedFile open;
  ASSERT_EQ(OpenFile("C:\\TEXT", open, /*read_only=*/true), kOk);
  // Mapped, the copy of bytes past the end fails; read into memory, the open does.
  MappedFile mapped;
  // Mapping more than the file holds succeeds; only the range at page_bytes + 1, in the second
  // page, has no file bytes behind it.
  ASSERT_EQ(mapped.Open(open.handle(), 2 * page_bytes), kOk);
  const std::vector<ByteRange> past_end = {{0, 4}, {page_bytes + 1, 4}};
  std::vector<std::uint8_t> out(8);
  EXPECT_EQ(mapped.CopyRanges(past_end, out.data()), kInputPastEnd);
  struct Row {
    std::int64_t length_bytes;
    const char* read_fault;  // besides the failed mapping
    DosError error;
  };
  // The first row wants two pages from a ten-byte file, so the read itself comes up short. The
  // second wants exactly ten bytes, so only the injected read fault can fail it.
  const Row rows[] = {{2 * page_bytes, nullptr, kInputPastEnd}, {10, "read", kDeviceError}};
  for (const Row& row : rows) {
    InjectFault("map", kDeviceError, 0, 1);
    if (row.read_fault != nullptr) {
      InjectFault(row.read_fault, kDeviceError, 0, 1);
    }
    MappedFile read;
    EXPECT_EQ(read.Open(open.handle(), row.length_bytes), row.error) << row.length_bytes;
    ClearFaults();
  }
}

}  // namespace
}  // namespace brmk
