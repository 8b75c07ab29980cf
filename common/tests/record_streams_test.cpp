#include "common/record_streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/files.h"
#include "common/owned_file.h"
#include "common/tests/temp_dir.h"
#include "common/work_file.h"

namespace brmk {
namespace {

constexpr std::size_t kRecordBytes = 400;  // 163 records a block

class RecordStreamsTest : public TempDirTest {
 protected:
  // A file of `count` records, record i filled with the byte i % 251, and `tail` more bytes.
  void MakeRecords(const std::string& relative, int count, std::size_t tail = 0) const {
    std::string bytes;
    for (int i = 1; i <= count; ++i) {
      bytes.append(kRecordBytes, static_cast<char>(i % 251));
    }
    bytes.append(tail, 'x');
    WriteHostFile(relative, bytes);
  }
};

// The record numbers that a reader delivers, from the byte each record is filled with.
std::vector<int> ReadAll(RecordReader& reader, std::vector<DosError>& errors) {
  std::vector<int> numbers;
  std::vector<char> record(kRecordBytes);
  while (!reader.AtEnd()) {
    if (DosError error = reader.Read(record.data()); error != kOk) {
      errors.push_back(error);
      continue;
    }
    numbers.push_back(static_cast<unsigned char>(record[0]));
  }
  return numbers;
}

std::vector<int> Numbers(int from, int to) {
  std::vector<int> numbers;
  for (int i = from; i <= to; ++i) {
    numbers.push_back(i % 251);
  }
  return numbers;
}

TEST_F(RecordStreamsTest, ReaderDeliversEveryWholeRecordInOrderAcrossBlocks) {
  MakeRecords("c/USERS", 400, 10);  // a part record at the end is not a record
  OwnedFile users;
  ASSERT_EQ(OpenFile("C:\\USERS", users), kOk);
  ASSERT_EQ(SeekFile(users.handle(), 123), kOk);
  RecordReader reader(users.handle(), kRecordBytes);
  ASSERT_EQ(reader.Start(), kOk);
  EXPECT_EQ(reader.record_count(), 400);
  std::vector<DosError> errors;
  EXPECT_EQ(ReadAll(reader, errors), Numbers(1, 400));
  EXPECT_TRUE(errors.empty());
  char untouched[kRecordBytes] = {'k'};
  EXPECT_EQ(reader.Read(untouched), kInputPastEnd);
  EXPECT_EQ(untouched[0], 'k');
  std::int64_t position = 0;
  ASSERT_EQ(FilePosition(users.handle(), position), kOk);
  EXPECT_EQ(position, 123);  // the reader does not move the handle

  MakeRecords("c/EMPTY", 0, 399);
  OwnedFile empty;
  ASSERT_EQ(OpenFile("C:\\EMPTY", empty), kOk);
  RecordReader none(empty.handle(), kRecordBytes);
  ASSERT_EQ(none.Start(), kOk);
  EXPECT_TRUE(none.AtEnd());
}

TEST_F(RecordStreamsTest, AFailedReadSkipsOneRecordAndAShrunkenFileEndsEarly) {
  MakeRecords("c/USERS", 400);
  OwnedFile users;
  ASSERT_EQ(OpenFile("C:\\USERS", users), kOk);
  RecordReader reader(users.handle(), kRecordBytes);
  ASSERT_EQ(reader.Start(), kOk);
  InjectFault("read", kDeviceError, 1, 1);  // the second block, from record 164
  std::vector<DosError> errors;
  std::vector<int> expected = Numbers(1, 163);
  for (int number : Numbers(165, 400)) {
    expected.push_back(number);
  }
  EXPECT_EQ(ReadAll(reader, errors), expected);
  EXPECT_EQ(errors, std::vector<DosError>{kDeviceError});

  // Cut to 200 records after the start: the records that are still there, then 62 for each
  // one that is gone, never a record that was not read.
  ASSERT_EQ(reader.Start(), kOk);
  ASSERT_EQ(SetFileLength(users.handle(), 200 * kRecordBytes), kOk);
  errors.clear();
  EXPECT_EQ(ReadAll(reader, errors), Numbers(1, 200));
  EXPECT_EQ(errors, std::vector<DosError>(200, kInputPastEnd));
}

TEST_F(RecordStreamsTest, WriterAppendsRecordsToAWorkFile) {
  MakeRecords("c/USERS", 240);
  OwnedFile users;
  ASSERT_EQ(OpenFile("C:\\USERS", users), kOk);
  RecordReader reader(users.handle(), kRecordBytes);
  ASSERT_EQ(reader.Start(), kOk);
  WorkFile work;
  ASSERT_EQ(work.Create({.target_dos_path = "C:\\USERS", .work_dos_path = "C:\\USERS.$$$"}), kOk);
  RecordWriter writer(work, kRecordBytes);
  // Keeps the odd records, as a pack keeps the users not deleted.
  std::vector<char> record(kRecordBytes);
  while (!reader.AtEnd()) {
    ASSERT_EQ(reader.Read(record.data()), kOk);
    if (static_cast<unsigned char>(record[0]) % 2 == 1) {
      ASSERT_EQ(writer.Write(record.data()), kOk);
    }
  }
  EXPECT_EQ(writer.records_written(), 120);
  ASSERT_EQ(users.Close(), kOk);
  ASSERT_EQ(work.Commit(), kOk);

  ASSERT_EQ(OpenFile("C:\\USERS", users), kOk);
  RecordReader packed(users.handle(), kRecordBytes);
  ASSERT_EQ(packed.Start(), kOk);
  std::vector<int> odd;
  for (int i = 1; i <= 240; i += 2) {
    odd.push_back(i);
  }
  std::vector<DosError> errors;
  EXPECT_EQ(ReadAll(packed, errors), odd);
}

}  // namespace
}  // namespace brmk
