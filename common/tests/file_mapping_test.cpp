#include "common/file_mapping.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "common/errors.h"
#include "common/files.h"
#include "common/tests/temp_dir.h"

namespace brmk {
namespace {

class FileMappingTest : public TempDirTest {
 protected:
  // A file of `pages` pages whose byte i is i mod 251, opened for reading.
  FileHandle OpenPages(int pages) {
    std::string bytes(static_cast<std::size_t>(pages * page_bytes_), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      bytes[i] = static_cast<char>(i % 251);
    }
    WriteHostFile("c/DATA", bytes);
    FileHandle handle = kNoHandle;
    EXPECT_EQ(OpenFile("C:\\DATA", handle, true), kOk);
    return handle;
  }

  const long page_bytes_ = sysconf(_SC_PAGESIZE);
};

TEST_F(FileMappingTest, MapsARangeThatStartsInsideAPage) {
  FileHandle handle = OpenPages(3);
  FileMapping mapping;
  const std::int64_t offset = page_bytes_ + 77;
  ASSERT_EQ(mapping.Map(handle, offset, 2 * page_bytes_ - 77), kOk);
  ASSERT_NE(mapping.data(), nullptr);
  EXPECT_EQ(mapping.data()[0], offset % 251);
  EXPECT_EQ(mapping.data()[page_bytes_], (offset + page_bytes_) % 251);
  EXPECT_EQ(CloseFile(handle), kOk);
}

TEST_F(FileMappingTest, AFileThatCannotBeMappedGivesItsErrorAndNoBytes) {
  FileHandle handle = OpenPages(1);
  InjectFault("map", kDeviceError, 0, 1);
  FileMapping refused;
  EXPECT_EQ(refused.Map(handle, 0, 10), kDeviceError);
  EXPECT_EQ(refused.data(), nullptr);
  FileMapping no_file;
  EXPECT_EQ(no_file.Map(kNoHandle, 0, 10), kBadFileHandle);
  EXPECT_EQ(no_file.data(), nullptr);
  EXPECT_EQ(CloseFile(handle), kOk);
}

// What a body reads: bytes of a mapping up to a limit, the last one it reached.
struct Reading {
  const std::uint8_t* bytes;
  std::int64_t count;
  std::int64_t reached = -1;
  int sum = 0;
};

void ReadAll(void* context) {
  auto* reading = static_cast<Reading*>(context);
  for (std::int64_t i = 0; i < reading->count; ++i) {
    reading->sum += reading->bytes[i];
    reading->reached = i;
  }
}

TEST_F(FileMappingTest, AReadBeyondTheEndOfAFileCutShorterGives62) {
  FileHandle handle = OpenPages(4);
  FileMapping mapping;
  ASSERT_EQ(mapping.Map(handle, 0, 4 * page_bytes_), kOk);
  Reading whole{mapping.data(), 4 * page_bytes_};
  EXPECT_EQ(ReadMappedBytes(&ReadAll, &whole), kOk);
  EXPECT_EQ(whole.reached, 4 * page_bytes_ - 1);

  // Another program cuts the file to one page and a half: the rest of its second page reads
  // as zeros, the first byte of the third page faults.
  std::filesystem::resize_file(Host("c/DATA"), page_bytes_ + page_bytes_ / 2);
  Reading cut{mapping.data(), 4 * page_bytes_};
  EXPECT_EQ(ReadMappedBytes(&ReadAll, &cut), kInputPastEnd);
  EXPECT_EQ(cut.reached, 2 * page_bytes_ - 1);
  // The guard is gone afterwards and a read within the file still works.
  Reading first_page{mapping.data(), page_bytes_};
  EXPECT_EQ(ReadMappedBytes(&ReadAll, &first_page), kOk);
  int first_page_sum = 0;
  for (long i = 0; i < page_bytes_; ++i) {
    first_page_sum += static_cast<int>(i % 251);
  }
  EXPECT_EQ(first_page.sum, first_page_sum);
  EXPECT_EQ(CloseFile(handle), kOk);
}

// A body that tells it has begun, waits for a go, and then reads all of its mapping.
struct WaitingReading {
  Reading reading;
  std::atomic<bool>* begun;
  const std::atomic<bool>* go;
};

void ReadAllWhenTold(void* context) {
  auto* waiting = static_cast<WaitingReading*>(context);
  waiting->begun->store(true);
  while (!waiting->go->load()) {
  }
  ReadAll(&waiting->reading);
}

TEST_F(FileMappingTest, ReadsOnSeveralThreadsAtOnceEachGetTheirOwnEnd) {
  // Two files cut shorter, each read past its end on a thread of its own: the other thread's
  // read is still running, guarded, when the first one has come back with its 62.
  FileHandle first = OpenPages(4);
  FileMapping first_mapping;
  ASSERT_EQ(first_mapping.Map(first, 0, 4 * page_bytes_), kOk);
  WriteHostFile("c/OTHER", std::string(static_cast<std::size_t>(4 * page_bytes_), '\1'));
  FileHandle second = kNoHandle;
  ASSERT_EQ(OpenFile("C:\\OTHER", second, true), kOk);
  FileMapping second_mapping;
  ASSERT_EQ(second_mapping.Map(second, 0, 4 * page_bytes_), kOk);
  for (const char* name : {"c/DATA", "c/OTHER"}) {
    std::filesystem::resize_file(Host(name), page_bytes_);
  }

  std::atomic<bool> begun = false;
  std::atomic<bool> go = false;
  WaitingReading other{{second_mapping.data(), 4 * page_bytes_}, &begun, &go};
  DosError other_end = kOk;
  std::thread reader([&] { other_end = ReadMappedBytes(&ReadAllWhenTold, &other); });
  while (!begun.load()) {
  }
  Reading mine{first_mapping.data(), 4 * page_bytes_};
  EXPECT_EQ(ReadMappedBytes(&ReadAll, &mine), kInputPastEnd);
  EXPECT_EQ(mine.reached, page_bytes_ - 1);
  go.store(true);
  reader.join();
  EXPECT_EQ(other_end, kInputPastEnd);
  EXPECT_EQ(other.reading.reached, page_bytes_ - 1);
  EXPECT_EQ(other.reading.sum, page_bytes_);
  EXPECT_EQ(CloseFile(first), kOk);
  EXPECT_EQ(CloseFile(second), kOk);
}

}  // namespace
}  // namespace brmk
