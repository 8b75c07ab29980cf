// The sorted rewrite of a DIR file and its backup copy.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bkfiler/dirdata/backup_copy.h"
#include "bkfiler/dirdata/dir_file.h"
#include "bkfiler/dirdata/dir_index.h"
#include "bkfiler/dirdata/dir_scan.h"
#include "bkfiler/dirdata/write_sorted_dir.h"
#include "bkfiler/tests/dir_file_fixture.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/owned_file.h"
#include "tests/support/dir_builders.h"

namespace brmk::bkfiler {
namespace {

namespace b = brmk::builders;

using test::kDirPath;

class RewriteTest : public test::DirFileFixture {
 protected:
  // Writes the new DIR file as a save does, through one reader.
  DosError Write(const std::vector<std::int32_t>& order, std::string& failed) {
    EntryReader reader(dir_.handle, dir_.length_bytes);
    return WriteSortedDir(dir_, order, reader, failed);
  }
  // Backs the loaded DIR file up as a load does, in two steps.
  DosError Backup(bool& reading_failed) {
    DirBackup backup;
    DosError error = backup.Begin(kDirPath, dir_.handle, dir_.loaded_length, "C:\\FILES\\MAIN.BAK");
    if (error == kOk) {
      error = backup.Complete();
    }
    reading_failed = backup.reading_failed();
    return error;
  }
};

const std::string kHeader = "\r\n  The files\r\n";
const std::string kA = b::DirFileLine("A.ZIP", "1", "01-01-95", "a") + "\r\n";
const std::string kB = b::DirFileLine("B.ZIP", "2", "01-01-95", "b") + "\r\n" +
                       b::DirContinuationLine("b two") + "\r\n";
const std::string kC = b::DirFileLine("C.ZIP", "3", "01-01-95", "c, no line end");

TEST_F(RewriteTest, EntriesAreWrittenInTheOrderGivenAndTheMarkedOnesLeftOut) {
  std::string long_entry = b::DirFileLine("LONG.ZIP", "4", "01-01-95", "long") + "\r\n";
  for (int i = 0; i < 20; ++i) {
    long_entry += b::DirContinuationLine("line " + std::to_string(i)) + "\r\n";
  }
  Load(kHeader + kA + long_entry + kB + kC);
  ASSERT_EQ(AppendEntry(dir_, 1, {b::DirFileLine("A.ZIP", "1", "01-01-95", "edited")}), kOk);
  dir_.entries[2].action = kDeleteAction;  // B: deleted, sorted, not written
  std::string failed;
  ASSERT_EQ(Write({4, 3, 2, 1}, failed), kOk);
  EXPECT_EQ(failed, "");
  EXPECT_EQ(dir_.handle, kNoHandle);
  // C had no line end: it gets one, so that it never runs into the entry after it. The long
  // entry is copied whole.
  EXPECT_EQ(Dir(), kHeader + kC + "\r\n" + long_entry +
                       b::DirFileLine("A.ZIP", "1", "01-01-95", "edited") + "\r\n");
  EXPECT_FALSE(Exists("c/FILES/MAIN.$$$"));
}

// A DIR file of more than a few hundred kilobytes: entries are copied in large blocks, and an
// entry longer than a block, or one without a line end, may fall across their edges.
TEST_F(RewriteTest, EntriesOfALargeFileComeOutWholeWhereverTheBlocksEnd) {
  std::vector<std::string> entries;
  std::string very_long = b::DirFileLine("VERYLONG.ZIP", "9", "01-01-95", "long") + "\r\n";
  while (very_long.size() < 700'000) {
    very_long += b::DirContinuationLine("a line of the longest description there is") + "\r\n";
  }
  entries.push_back(very_long);
  for (int i = 0; i < 8000; ++i) {
    entries.push_back(b::DirFileLine("F" + std::to_string(i) + ".ZIP", "1", "01-01-95", "f") +
                      "\r\n");
    if (i % 3 == 0) {
      entries.back() += b::DirContinuationLine("more") + "\n";  // a bare LF ends it too
    }
  }
  entries.push_back(kC);  // no line end
  std::string text = kHeader;
  for (const std::string& entry : entries) {
    text += entry;
  }
  Load(text);
  ASSERT_EQ(dir_.entries.size(), entries.size());
  // The last entry first, then every other one from the end, then the rest.
  std::vector<std::int32_t> order;
  std::string expected = kHeader;
  for (int pass = 0; pass < 2; ++pass) {
    for (auto number = static_cast<std::int32_t>(entries.size()); number >= 1; --number) {
      if (number % 2 == pass) {
        order.push_back(number);
        expected += entries[static_cast<std::size_t>(number - 1)];
        if (expected.back() != '\n') {
          expected += "\r\n";
        }
      }
    }
  }
  std::string failed;
  ASSERT_EQ(Write(order, failed), kOk);
  EXPECT_TRUE(Dir() == expected) << Dir().size() << " bytes, expected " << expected.size();
}

TEST_F(RewriteTest, ADirFileChangedByAnotherProgramIsNotRewritten) {
  Load(kHeader + kA + kB);
  // Another program (the BBS, after an upload) appends an entry.
  WriteHostFile("c/FILES/MAIN.DIR", kHeader + kA + kB + kC);
  std::string failed;
  EXPECT_EQ(Write({2, 1}, failed), kSharingConflict);
  EXPECT_EQ(failed, kDirPath);
  EXPECT_EQ(Dir(), kHeader + kA + kB + kC);
  EXPECT_EQ(DiscardChanges(dir_), kSharingConflict);
  EXPECT_EQ(Dir(), kHeader + kA + kB + kC);
}

TEST_F(RewriteTest, AFailedWriteLeavesTheDirFileAndNoWorkFile) {
  const std::string old_text = kHeader + kA + kB;
  Load(old_text);
  for (const char* routine : {"create", "write", "sync", "rename"}) {
    InjectFault(routine, kDiskFull);
    std::string failed;
    EXPECT_EQ(Write({2, 1}, failed), kDiskFull) << routine;
    ClearFaults();
    EXPECT_EQ(failed, std::string(routine) == "rename" ? kDirPath : "C:\\FILES\\MAIN.$$$")
        << routine;
    EXPECT_EQ(Dir(), old_text) << routine;
    EXPECT_FALSE(Exists("c/FILES/MAIN.$$$")) << routine;
    EXPECT_NE(dir_.handle, kNoHandle) << routine;
  }
}

// A failure in the midst of the copy of a DIR file several blocks long, of reading the DIR file
// or of writing the new one, ends the rewrite naming the file it was in.
TEST_F(RewriteTest, AFailureInTheMidstOfALargeFileNamesTheFileItWasIn) {
  std::string text = kHeader;
  std::vector<std::int32_t> order;
  for (int i = 0; i < 12000; ++i) {
    text += b::DirFileLine("F" + std::to_string(i) + ".ZIP", "1", "01-01-95", "f") + "\r\n";
    order.insert(order.begin(), i + 1);
  }
  Load(text);
  // A copy of the DIR file cut to its first page: read as if the DIR file were cut under the
  // rewrite, its reads fail past the page.
  WriteHostFile("c/FILES/CUT.DIR", text.substr(0, static_cast<std::size_t>(sysconf(_SC_PAGESIZE))));
  OwnedFile cut;
  ASSERT_EQ(OpenFile("C:\\FILES\\CUT.DIR", cut, /*read_only=*/true), kOk);
  struct Row {
    const char* what;
    std::function<void()> fault;
    bool read_cut = false;
    DosError error;
    std::string failed;
  };
  const Row rows[] = {
      {"a write after the first", [] { InjectFault("write", kDiskFull, 1); }, false, kDiskFull,
       "C:\\FILES\\MAIN.$$$"},
      {"a read past the cut", [] {}, true, kInputPastEnd, kDirPath},
      {"the read of an unmapped file",
       [] {
         InjectFault("map", kDeviceError);
         InjectFault("read", kDeviceError);
       },
       false, kDeviceError, kDirPath},
  };
  for (const Row& row : rows) {
    row.fault();
    EntryReader reader(row.read_cut ? cut.handle() : dir_.handle, dir_.length_bytes);
    std::string failed;
    EXPECT_EQ(WriteSortedDir(dir_, order, reader, failed), row.error) << row.what;
    ClearFaults();
    EXPECT_EQ(failed, row.failed) << row.what;
    EXPECT_TRUE(Dir() == text) << row.what;
    EXPECT_FALSE(Exists("c/FILES/MAIN.$$$")) << row.what;
    EXPECT_NE(dir_.handle, kNoHandle) << row.what;
  }
}

TEST_F(RewriteTest, TheBackupIsACopyAndAFailedOneKeepsTheOldBackup) {
  Load(kHeader + kA + kB);
  EXPECT_EQ(BackupPath(kDirPath), "C:\\FILES\\MAIN.BAK");
  bool reading_failed = true;
  ASSERT_EQ(Backup(reading_failed), kOk);
  EXPECT_FALSE(reading_failed);
  EXPECT_EQ(ReadHostFile("c/FILES/MAIN.BAK"), kHeader + kA + kB);

  WriteHostFile("c/FILES/MAIN.BAK", "old backup");
  InjectFault("read", kDeviceError);
  EXPECT_EQ(Backup(reading_failed), kDeviceError);
  ClearFaults();
  EXPECT_TRUE(reading_failed);
  InjectFault("write", kDiskFull);
  EXPECT_EQ(Backup(reading_failed), kDiskFull);
  ClearFaults();
  EXPECT_FALSE(reading_failed);
  EXPECT_EQ(ReadHostFile("c/FILES/MAIN.BAK"), "old backup");
  EXPECT_FALSE(Exists("c/FILES/MAIN.BA$"));
}

}  // namespace
}  // namespace brmk::bkfiler
