/*
 * Drives the DOS-style file routines through real files: a test acts by DOS path and handle, then
 * checks the returned error number and often looks at the same file through its host path. The DOS
 * path C:\X appears as c/X below the fixture's directory, so a lookup that ignores case can be
 * told apart from the spelling really stored on disk. Injected faults are shared by the threads of
 * the process and last until used up or cleared, while the last error belongs to one thread. Tests
 * that arm an endless fault or set an environment variable must therefore undo it before the next
 * step relies on normal behaviour.
 */
#include "common/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "common/locks.h"
#include "common/owned_file.h"
#include "common/process.h"
#include "common/tests/temp_dir.h"

namespace brmk {
namespace {

class FilesTest : public TempDirTest {
 protected:
  // Creates a DOS file with the given bytes through the routines themselves.
  void MakeFile(const std::string& dos_path, const std::string& content) {
    FileHandle handle = kNoHandle;
    // A failed ASSERT returns from this helper only, so the calling test goes on, though it is
    // already marked as failed.
    ASSERT_EQ(CreateFile(dos_path, handle), kOk);
    // A transfer of 0 bytes is refused with kBufferTooSmall, so an empty file is made by creating
    // it and writing nothing.
    if (!content.empty()) {
      ASSERT_EQ(WriteBytes(handle, content.data(), content.size()), kOk);
    }
    ASSERT_EQ(CloseFile(handle), kOk);
  }
};

TEST_F(FilesTest, BytesWrittenAreReadBackAndLengthsAgree) {
  FileHandle handle = kNoHandle;
  ASSERT_EQ(CreateFile("C:\\DATA.BIN", handle), kOk);
  // Numbers given out start no lower than 5, which keeps them clear of 0, a number the error table
  // further down expects to be refused as a bad handle.
  EXPECT_GE(handle, 5);
  ASSERT_EQ(WriteBytes(handle, "0123456789", 10), kOk);
  std::int64_t position = -1;
  ASSERT_EQ(FilePosition(handle, position), kOk);
  EXPECT_EQ(position, 10);
  // The write left the position at 10. Going back to 3 makes the next four bytes those at offsets
  // 3 to 6, "3456".
  ASSERT_EQ(SeekFile(handle, 3), kOk);
  char buffer[4] = {};
  ASSERT_EQ(ReadBytes(handle, buffer, 4), kOk);
  EXPECT_EQ(std::string(buffer, 4), "3456");
  std::int64_t length = 0;
  // The position is 7 here, so a length of 10 shows that the size does not depend on where the
  // handle stands.
  ASSERT_EQ(FileLength(handle, length), kOk);
  EXPECT_EQ(length, 10);
  ASSERT_EQ(SyncFile(handle), kOk);
  ASSERT_EQ(CloseFile(handle), kOk);
  // The first close gave the number up, so a second one finds no open file behind it.
  EXPECT_EQ(CloseFile(handle), kBadFileHandle);

  EXPECT_EQ(ReadHostFile("c/DATA.BIN"), "0123456789");
  ASSERT_EQ(FileLengthByName("c:\\data.bin", length), kOk);
  EXPECT_EQ(length, 10);
  // FileExists returns only a bool. The last error tells a found file (kOk) from a missing one
  // (kFileNotFound), so it has to be set on success as well.
  EXPECT_TRUE(FileExists("C:\\Data.Bin"));
  EXPECT_EQ(LastFileError(), kOk);
  EXPECT_FALSE(FileExists("C:\\OTHER.BIN"));
  EXPECT_EQ(LastFileError(), kFileNotFound);

  // Create replaces: the old contents are gone.
  MakeFile("C:\\DATA.BIN", "xy");
  EXPECT_EQ(ReadHostFile("c/DATA.BIN"), "xy");

  // Open-or-create keeps an existing file (found in any case) and creates a missing one empty.
  ASSERT_EQ(OpenOrCreateFile("C:\\data.bin", handle), kOk);
  ASSERT_EQ(FileLength(handle, length), kOk);
  EXPECT_EQ(length, 2);
  ASSERT_EQ(CloseFile(handle), kOk);
  EXPECT_EQ(ReadHostFile("c/DATA.BIN"), "xy");
  ASSERT_EQ(OpenOrCreateFile("C:\\New.Bin", handle), kOk);
  ASSERT_EQ(CloseFile(handle), kOk);
  EXPECT_TRUE(FileExists("C:\\NEW.BIN"));
  EXPECT_EQ(ReadHostFile("c/New.Bin"), "");
  // Only the file itself is created when missing; a missing directory on the way to it stays an
  // error.
  EXPECT_EQ(OpenOrCreateFile("C:\\NO\\DIR.BIN", handle), kPathNotFound);
}

TEST_F(FilesTest, RecordsAreNumberedFromOne) {
  FileHandle handle = kNoHandle;
  ASSERT_EQ(CreateFile("C:\\RECS", handle), kOk);
  // Record n of size s starts at (n - 1) * s, so record 3 goes to offset 8 of a still empty file.
  // Records 1 and 2 then fill the gap, which shows that the order of writing does not matter.
  ASSERT_EQ(WriteRecord(handle, 3, 4, "CCCC"), kOk);
  ASSERT_EQ(WriteRecord(handle, 1, 4, "AAAA"), kOk);
  ASSERT_EQ(WriteRecord(handle, 2, 4, "BBBB"), kOk);
  char record[4] = {};
  ASSERT_EQ(ReadRecord(handle, 2, 4, record), kOk);
  EXPECT_EQ(std::string(record, 4), "BBBB");
  std::int64_t position = 0;
  ASSERT_EQ(FilePosition(handle, position), kOk);
  EXPECT_EQ(position, 8);  // just after the record read
  record[0] = 'k';
  record[1] = record[2] = 'e';
  record[3] = 'p';
  // Record 4 would start at offset 12, exactly the end of the file. Nothing is read, and the
  // buffer must keep what the caller had in it.
  EXPECT_EQ(ReadRecord(handle, 4, 4, record), kInputPastEnd);
  EXPECT_EQ(std::string(record, 4), "keep");
  // Numbers below 1 would give a negative offset (record 0 of size 4 gives -4), so they are
  // refused before any transfer.
  EXPECT_EQ(ReadRecord(handle, 0, 4, record), kInvalidParameter);
  EXPECT_EQ(WriteRecord(handle, -1, 4, record), kInvalidParameter);
  EXPECT_EQ(ReadRecord(handle, 1, 0, record), kBufferTooSmall);  // a transfer of 0 bytes
  EXPECT_EQ(WriteRecord(handle, 1, 0, record), kBufferTooSmall);
  ASSERT_EQ(CloseFile(handle), kOk);
  EXPECT_EQ(ReadHostFile("c/RECS"), "AAAABBBBCCCC");
}

TEST_F(FilesTest, ShortReadsAndEmptyTransfers) {
  MakeFile("C:\\FIVE", "12345");
  FileHandle handle = kNoHandle;
  ASSERT_EQ(OpenFile("C:\\FIVE", handle), kOk);
  char buffer[8];
  std::memset(buffer, '.', sizeof buffer);
  // Starts at a value no call here can return, so that a count left unset would show.
  std::size_t got = 99;
  // Eight bytes are asked for and five exist. A short read is reported as an error, yet the five
  // bytes are delivered and counted, and the rest of the buffer keeps its dots.
  EXPECT_EQ(ReadBytes(handle, buffer, 8, &got), kInputPastEnd);
  EXPECT_EQ(LastFileError(), kInputPastEnd);
  EXPECT_EQ(got, 5U);
  EXPECT_EQ(std::string(buffer, 8), "12345...");
  // The short read moved the position to the end, so even one more byte gives a count of 0.
  EXPECT_EQ(ReadBytes(handle, buffer, 1, &got), kInputPastEnd);
  EXPECT_EQ(got, 0U);
  EXPECT_EQ(ReadBytes(handle, buffer, 0), kBufferTooSmall);
  EXPECT_EQ(WriteBytes(handle, buffer, 0), kBufferTooSmall);
  EXPECT_EQ(LastFileError(), kBufferTooSmall);
  ASSERT_EQ(CloseFile(handle), kOk);
}

TEST_F(FilesTest, ReadAtAnOffsetLeavesThePosition) {
  MakeFile("C:\\AT", "0123456789");
  FileHandle handle = kNoHandle;
  ASSERT_EQ(OpenFile("C:\\AT", handle), kOk);
  ASSERT_EQ(SeekFile(handle, 2), kOk);
  char buffer[8];
  // Reads offsets 6 to 8 while the handle stands at 2. The plain read that follows must still
  // begin at 2 and give "23".
  ASSERT_EQ(ReadBytesAt(handle, 6, buffer, 3), kOk);
  EXPECT_EQ(std::string(buffer, 3), "678");
  std::int64_t position = 0;
  ASSERT_EQ(FilePosition(handle, position), kOk);
  EXPECT_EQ(position, 2);
  ASSERT_EQ(ReadBytes(handle, buffer, 2), kOk);
  EXPECT_EQ(std::string(buffer, 2), "23");

  std::memset(buffer, '.', sizeof buffer);
  std::size_t got = 99;
  // Offset 7 leaves three bytes of ten, so the count is 3 and the last two of the five places
  // asked for stay dots.
  EXPECT_EQ(ReadBytesAt(handle, 7, buffer, 5, &got), kInputPastEnd);
  EXPECT_EQ(got, 3U);
  EXPECT_EQ(std::string(buffer, 5), "789..");
  // An offset equal to the length is valid but has nothing to read, so it gives kInputPastEnd,
  // unlike a negative offset, which is an invalid parameter.
  EXPECT_EQ(ReadBytesAt(handle, 10, buffer, 1, &got), kInputPastEnd);
  EXPECT_EQ(got, 0U);
  EXPECT_EQ(ReadBytesAt(handle, 0, buffer, 0), kBufferTooSmall);
  EXPECT_EQ(ReadBytesAt(handle, -1, buffer, 1), kInvalidParameter);
  EXPECT_EQ(LastFileError(), kInvalidParameter);
  EXPECT_EQ(ReadBytesAt(kNoHandle, 0, buffer, 1), kBadFileHandle);
  ASSERT_EQ(CloseFile(handle), kOk);
}

TEST_F(FilesTest, LengthIsCutAndExtendedWithZeros) {
  MakeFile("C:\\LEN", "abcdef");
  FileHandle handle = kNoHandle;
  ASSERT_EQ(OpenFile("C:\\LEN", handle), kOk);
  ASSERT_EQ(SetFileLength(handle, 3), kOk);
  EXPECT_EQ(ReadHostFile("c/LEN"), "abc");
  // The file was cut to "abc" first, so growing it to 5 must give two zero bytes and not bring the
  // old "de" back.
  ASSERT_EQ(SetFileLength(handle, 5), kOk);
  // The length is passed because the string would otherwise end at its first zero byte.
  EXPECT_EQ(ReadHostFile("c/LEN"), std::string("abc\0\0", 5));
  EXPECT_EQ(SetFileLength(handle, -1), kInvalidParameter);
  ASSERT_EQ(CloseFile(handle), kOk);
}

TEST_F(FilesTest, ErrorNumbersOfRealFailures) {
  MakeFile("C:\\THERE.DAT", "x");
  MakeFile("D:\\OTHER.DAT", "y");
  std::filesystem::create_directories(Host("c/SUB"));
  // The 197 letters fit in a host file name, so opening this one simply finds no file. The 300
  // letters below go past the usual host limit of 255 and make the name itself bad.
  const std::string name200 = "C:\\" + std::string(197, 'N');
  const std::string name_too_long = "C:\\" + std::string(300, 'N');
  FileHandle handle = kNoHandle;
  std::int64_t length = 0;
  struct Row {
    const char* what;
    int actual;
    int expected;
  };
  // The calls run while the table is being built, from top to bottom, as a braced list guarantees.
  // The order matters: the rename through ".." makes THERE.DAT.X, which the row after it then
  // tries to move to D:.
  const Row rows[] = {
      {"open missing file", OpenFile("C:\\MISSING.DAT", handle), kFileNotFound},
      {"open in missing directory", OpenFile("C:\\NODIR\\X.DAT", handle), kPathNotFound},
      {"create in missing directory", CreateFile("C:\\NODIR\\X.DAT", handle), kPathNotFound},
      {"open through a file", OpenFile("C:\\THERE.DAT\\X", handle), kPathNotFound},
      {"open a directory", OpenFile("C:\\SUB", handle), kOtherError},
      {"open empty name", OpenFile("", handle), kBadFileName},
      {"open 200 characters", OpenFile(name200, handle), kFileNotFound},
      {"create a name too long for the host", CreateFile(name_too_long, handle), kBadFileName},
      {"open unmapped drive", OpenFile("Q:\\X.DAT", handle), kInvalidDrive},
      {"length of missing file", FileLengthByName("C:\\MISSING.DAT", length), kFileNotFound},
      {"length of a directory", FileLengthByName("C:\\SUB", length), kFileNotFound},
      {"delete missing file", DeleteFile("C:\\MISSING.DAT"), kFileNotFound},
      {"delete a directory", DeleteFile("C:\\SUB"), kAccessDenied},
      {"rename through ..", RenameFile("C:\\THERE.DAT", "C:\\SUB\\..\\there.dat.x"), kOk},
      {"rename to another drive", RenameFile("C:\\THERE.DAT.X", "D:\\NEW.DAT"),
       kRenameAcrossDrives},
      {"rename missing", RenameFile("C:\\MISSING.DAT", "C:\\NEW.DAT"), kFileNotFound},
      {"close bad handle", CloseFile(12345), kBadFileHandle},
      {"read no handle", ReadBytes(kNoHandle, &length, 1), kBadFileHandle},
      {"write stdin handle", WriteBytes(0, "x", 1), kBadFileHandle},
      {"length bad handle", FileLength(77, length), kBadFileHandle},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.actual, row.expected) << row.what;
  }
  // The one handle variable is shared by the open and create rows, so a single failure that stored
  // a number in it would show here.
  EXPECT_EQ(handle, kNoHandle);

  MakeFile("C:\\B.DAT", "b");
  // The move to D: failed, so the source is still there under its new name. RenameFile refuses a
  // target that exists, found here in another case, where ReplaceFile would take its place.
  EXPECT_EQ(RenameFile("C:\\there.dat.x", "C:\\b.dat"), kFileAlreadyExists);
  EXPECT_EQ(LastFileError(), kFileAlreadyExists);
  EXPECT_EQ(ReadHostFile("c/B.DAT"), "b");
}

TEST_F(FilesTest, RenameMovesAndRespells) {
  MakeFile("C:\\OLD.DAT", "data");
  std::filesystem::create_directories(Host("c/Sub"));
  // The existing directory is found as SUB but keeps its host spelling Sub, while the new file
  // name is stored just as given.
  ASSERT_EQ(RenameFile("C:\\OLD.DAT", "C:\\SUB\\New.Dat"), kOk);
  EXPECT_EQ(ReadHostFile("c/Sub/New.Dat"), "data");
  EXPECT_FALSE(FileExists("C:\\OLD.DAT"));
  // Both names lead to the same file, stored as New.Dat. The target must not count as already
  // existing, and the rename changes only the spelling to NEW.DAT.
  ASSERT_EQ(RenameFile("C:\\SUB\\NEW.DAT", "C:\\SUB\\NEW.DAT"), kOk);
  EXPECT_TRUE(std::filesystem::exists(Host("c/Sub/NEW.DAT")));
  EXPECT_FALSE(std::filesystem::exists(Host("c/Sub/New.Dat")));
}

TEST_F(FilesTest, ReplaceRenamesOverAnExistingFile) {
  MakeFile("C:\\USERS", "old");
  MakeFile("C:\\USERS.$$$", "new");
  // The target is given in lower case but exists as USERS. The new contents take over that
  // spelling; otherwise the host would hold two files whose DOS names are equal.
  ASSERT_EQ(ReplaceFile("C:\\users.$$$", "C:\\users"), kOk);
  EXPECT_EQ(ReadHostFile("c/USERS"), "new");
  EXPECT_FALSE(std::filesystem::exists(Host("c/USERS.$$$")));
  EXPECT_FALSE(std::filesystem::exists(Host("c/users")));
  MakeFile("C:\\W.$$$", "w");
  EXPECT_EQ(ReplaceFile("C:\\W.$$$", "D:\\USERS"), kRenameAcrossDrives);
  EXPECT_EQ(ReplaceFile("C:\\NONE.$$$", "C:\\USERS"), kFileNotFound);
}

TEST_F(FilesTest, AFilePutInThePlaceOfAnOpenOneIsNoticed) {
  MakeFile("C:\\DIR1", "old");
  FileHandle handle = kNoHandle;
  ASSERT_EQ(OpenFile("C:\\dir1", handle), kOk);
  EXPECT_TRUE(HandleStillNamesFile(handle, "C:\\DIR1"));
  // Replacing puts another file under the name, while the open handle stays with the old one.
  // Comparing names alone could not tell the two apart.
  MakeFile("C:\\DIR1.$$$", "new");
  ASSERT_EQ(ReplaceFile("C:\\DIR1.$$$", "C:\\DIR1"), kOk);
  EXPECT_FALSE(HandleStillNamesFile(handle, "C:\\DIR1"));
  // A changed file is an answer and not a failure, so the last error is kOk. When the name is gone
  // the result is also false, but the last error says kFileNotFound, which lets a caller tell the
  // two cases apart.
  EXPECT_EQ(LastFileError(), kOk);
  ASSERT_EQ(DeleteFile("C:\\DIR1"), kOk);
  EXPECT_FALSE(HandleStillNamesFile(handle, "C:\\DIR1"));
  EXPECT_EQ(LastFileError(), kFileNotFound);
  EXPECT_EQ(CloseFile(handle), kOk);
}

TEST_F(FilesTest, ReplaceKeepsTheOldFileAsBackupOnlyWhenThereIsOne) {
  MakeFile("C:\\USERS", "old");
  MakeFile("C:\\USERS.BAK", "older");
  // A modification time far in the past, so that a backup stamped with the time of copying could
  // not pass for one that kept the old file's time.
  const timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, Host("c/USERS").c_str(), old_times, 0), 0);
  MakeFile("C:\\USERS.$$$", "new");
  // Starts as true, so the success below has to clear it actively.
  bool backup_failed = true;
  ASSERT_EQ(ReplaceFile("C:\\USERS.$$$", "C:\\USERS", "C:\\users.bak", &backup_failed), kOk);
  EXPECT_FALSE(backup_failed);
  EXPECT_EQ(ReadHostFile("c/USERS"), "new");
  EXPECT_EQ(ReadHostFile("c/USERS.BAK"), "old");
  struct stat info {};
  ASSERT_EQ(stat(Host("c/USERS.BAK").c_str(), &info), 0);
  EXPECT_EQ(info.st_mtim.tv_sec, 1000000000);  // the backup looks like the old file

  // A new file has no old one to keep: the older backup stays.
  MakeFile("C:\\QXPNDX.$$$", "index");
  MakeFile("C:\\QXPNDX.BAK", "older index");
  ASSERT_EQ(ReplaceFile("C:\\QXPNDX.$$$", "C:\\QXPNDX.A", "C:\\QXPNDX.BAK"), kOk);
  EXPECT_EQ(ReadHostFile("c/QXPNDX.A"), "index");
  EXPECT_EQ(ReadHostFile("c/QXPNDX.BAK"), "older index");

  // A backup that names the target or the work file would destroy it.
  MakeFile("C:\\USERS.$$$", "newer");
  // The backup name differs from the target only in case, so it is the same file and the call must
  // be refused before anything is touched.
  EXPECT_EQ(ReplaceFile("C:\\USERS.$$$", "C:\\USERS", "C:\\Users", &backup_failed),
            kInvalidParameter);
  EXPECT_TRUE(backup_failed);
  EXPECT_EQ(ReplaceFile("C:\\USERS.$$$", "C:\\USERS", "C:\\USERS.$$$"), kInvalidParameter);
  EXPECT_EQ(ReadHostFile("c/USERS"), "new");
  EXPECT_EQ(ReadHostFile("c/USERS.$$$"), "newer");

  // A failed copy leaves the target, the older backup and the work file, and no part copy.
  InjectFault("backup", kDiskFull);
  // The failure comes at the backup step, before the new file takes the target's name. The caller
  // gets the error, and backup_failed tells it that the backup was the cause.
  EXPECT_EQ(ReplaceFile("C:\\USERS.$$$", "C:\\USERS", "C:\\USERS.BAK", &backup_failed), kDiskFull);
  ClearFaults();
  EXPECT_TRUE(backup_failed);
  EXPECT_EQ(ReadHostFile("c/USERS"), "new");
  EXPECT_EQ(ReadHostFile("c/USERS.BAK"), "old");
  std::vector<std::string> names;
  // Lists the whole directory so that a part copy left under an unexpected name would be found
  // too. The order of a directory listing is not defined, hence the sort.
  for (const auto& entry : std::filesystem::directory_iterator(Host("c"))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"QXPNDX.A", "QXPNDX.BAK", "USERS", "USERS.$$$",
                                             "USERS.BAK"}));
}

TEST_F(FilesTest, OwnedFileClosesWhenItsOwnerGoesOutOfScope) {
  MakeFile("C:\\F.DAT", "0123");
  FileHandle handle = kNoHandle;
  {
    OwnedFile file;
    ASSERT_EQ(OpenFile("C:\\F.DAT", file, true), kOk);
    handle = file.handle();
    // Moving hands the handle on without closing it: the descriptor is still open below, and the
    // end of the scope then closes it through the new owner.
    OwnedFile moved = std::move(file);
    EXPECT_EQ(moved.handle(), handle);
    EXPECT_GE(HostDescriptor(handle), 0);
  }
  // The raw number was kept to look it up after the owner is gone; -1 means that no open file
  // stands behind it.
  EXPECT_EQ(HostDescriptor(handle), -1);

  // A failed open leaves the owner empty, having closed what it held.
  OwnedFile file;
  ASSERT_EQ(CreateFile("C:\\G.DAT", file), kOk);
  handle = file.handle();
  // The owner still holds G.DAT here. Opening into it gives that file up even though the new open
  // fails.
  EXPECT_EQ(OpenFile("C:\\NONE.DAT", file), kFileNotFound);
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(HostDescriptor(handle), -1);

  // Close reports what the close gives, and gives the handle up either way.
  ASSERT_EQ(OpenOrCreateFile("C:\\G.DAT", file), kOk);
  InjectFault("close", kDeviceError);
  EXPECT_EQ(file.Close(), kDeviceError);
  ClearFaults();
  EXPECT_FALSE(file.is_open());
  // An owner that holds nothing has nothing to close, so this is a success and not a bad handle.
  EXPECT_EQ(file.Close(), kOk);
}

TEST_F(FilesTest, DeleteRemovesTheFileInAnyCase) {
  MakeFile("C:\\Gone.Txt", "x");
  ASSERT_EQ(DeleteFile("C:\\GONE.TXT"), kOk);
  EXPECT_FALSE(std::filesystem::exists(Host("c/Gone.Txt")));
}

// Root may write anything, so the refusal is shown by a child that drops to an ordinary user.
TEST_F(FilesTest, ReadOnlyFileOpensForReadingOnlyWhenAsked) {
  MakeFile("C:\\LOCKED.DAT", "secret");
  ASSERT_EQ(chmod(Host("c/LOCKED.DAT").c_str(), 0444), 0);
  // The child may run as another user, who needs search permission on this directory to reach the
  // file at all.
  ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only root has to change user; an ordinary user is already refused by the file mode. Code 90
    // means that the change was not possible and leads to a skip, while 91 to 96 each name the
    // step that went wrong.
    if (geteuid() == 0 && setuid(65534) != 0) {
      // The child leaves with _exit throughout, so that it neither returns into the test framework
      // nor runs the fixture's cleanup on files the parent still uses.
      _exit(90);
    }
    FileHandle handle = kNoHandle;
    if (OpenFile("C:\\LOCKED.DAT", handle) != kAccessDenied) {
      _exit(91);
    }
    if (handle != kNoHandle) {
      _exit(92);
    }
    // The third argument asks for reading only. Without it the open wants write access too and is
    // refused, as the first attempt showed.
    if (OpenFile("C:\\LOCKED.DAT", handle, true) != kOk) {
      _exit(93);
    }
    char buffer[6];
    if (ReadBytes(handle, buffer, 6) != kOk || std::memcmp(buffer, "secret", 6) != 0) {
      _exit(94);
    }
    if (WriteBytes(handle, "x", 1) == kOk) {
      _exit(95);
    }
    // Creating over an existing file would empty it, which needs write permission on that file.
    if (CreateFile("C:\\LOCKED.DAT", handle) != kAccessDenied) {
      _exit(96);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit code has a meaning only if the child ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 90) {
    GTEST_SKIP() << "cannot drop to an ordinary user here";
  }
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FilesTest, WholeArraysRoundTripInPieces) {
  // 40,000 16-bit integers: 80,000 bytes, more than two pieces of 32 KB.
  std::vector<std::int16_t> values(40000);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The cast keeps the low 16 bits: element 39,999 is 279,993 before it and 17,849 after. The
    // pattern repeats only after 65,536 elements, so the 40,000 values all differ and a piece put
    // in the wrong place would show.
    values[i] = static_cast<std::int16_t>(i * 7);
  }
  ASSERT_EQ(WriteArrayFile("C:\\ARRAY.DAT", values.data(), 40000, kElementInt16), kOk);
  std::int64_t length = 0;
  ASSERT_EQ(FileLengthByName("C:\\ARRAY.DAT", length), kOk);
  EXPECT_EQ(length, 80000);
  std::vector<std::int16_t> back(40000);
  ASSERT_EQ(ReadArrayFile("C:\\ARRAY.DAT", back.data(), 40000, kElementInt16), kOk);
  EXPECT_EQ(back, values);

  // Pieces: two writes succeed and the third (the last 14,464 bytes) is made to fail.
  InjectFault("write", kDiskFull, 2);
  EXPECT_EQ(WriteArrayFile("C:\\ARRAY.DAT", values.data(), 40000, kElementInt16), kDiskFull);
  ClearFaults();
  // The two pieces of 32,768 bytes that got through stay on disk, 65,536 bytes in all. A failed
  // array write leaves a shortened file and not the old contents.
  ASSERT_EQ(FileLengthByName("C:\\ARRAY.DAT", length), kOk);
  EXPECT_EQ(length, 65536);

  const double doubles[3] = {1.5, -2.25, 1e300};
  ASSERT_EQ(WriteArrayFile("C:\\D.DAT", doubles, 3, kElementDouble), kOk);
  // The fourth element is a guard: reading three must not touch it, and neither must the later
  // attempt to read four from a file that holds three.
  double doubles_back[4] = {0, 0, 0, 42};
  ASSERT_EQ(ReadArrayFile("C:\\D.DAT", doubles_back, 3, kElementDouble), kOk);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(doubles_back[i], doubles[i]);
  }
  EXPECT_EQ(ReadArrayFile("C:\\D.DAT", doubles_back, 4, kElementDouble), kInputPastEnd);
  EXPECT_EQ(doubles_back[3], 42);

  const char records[] = "abcdefghijklmnopqrstu";
  // A plain positive size stands for records of that many bytes: 3 times 7 is 21, the letters a to
  // u without the string's closing zero.
  ASSERT_EQ(WriteArrayFile("C:\\R.DAT", records, 3, 7), kOk);
  EXPECT_EQ(ReadHostFile("c/R.DAT"), "abcdefghijklmnopqrstu");
  // A count of 0 is an empty transfer and gets the error for that, whereas a size of 0 or a plain
  // negative size such as -5 is an invalid parameter.
  EXPECT_EQ(WriteArrayFile("C:\\R.DAT", records, 0, 7), kBufferTooSmall);
  EXPECT_EQ(WriteArrayFile("C:\\R.DAT", records, 1, 0), kInvalidParameter);
  EXPECT_EQ(WriteArrayFile("C:\\R.DAT", records, 1, -5), kInvalidParameter);
  EXPECT_EQ(ReadArrayFile("C:\\NONE.DAT", back.data(), 1, kElementInt32), kFileNotFound);
}

TEST_F(FilesTest, InjectedFaultsComeBackFromEveryRoutine) {
  MakeFile("C:\\F.DAT", "0123456789");
  FileHandle handle = kNoHandle;
  ASSERT_EQ(OpenFile("C:\\F.DAT", handle), kOk);
  char buffer[4] = {'k', 'e', 'e', 'p'};
  std::int64_t value = 0;
  FileHandle other = kNoHandle;
  FileIdentity identity;
  struct Row {
    const char* routine;
    int error;
    std::function<int()> call;
  };
  // The calls are stored as lambdas, since each must run only after its own fault is set. One
  // fault name can cover several routines, such as "read" for the sequential, record and offset
  // reads, and "any" also catches a write.
  const std::vector<Row> rows = {
      {"open", kWriteProtected, [&] { return OpenFile("C:\\F.DAT", other); }},
      {"open", kAccessDenied, [&] { return OpenFile("C:\\F.DAT", other, true); }},
      {"create", kDirectoryFull, [&] { return CreateFile("C:\\G.DAT", other); }},
      {"read", kDeviceError, [&] { return ReadBytes(handle, buffer, 4); }},
      {"read", kLockConflict, [&] { return ReadRecord(handle, 1, 4, buffer); }},
      {"read", kDriveNotReady, [&] { return ReadBytesAt(handle, 0, buffer, 4); }},
      {"write", kDiskFull, [&] { return WriteBytes(handle, "zz", 2); }},
      {"write", kDeviceWriteFault, [&] { return WriteRecord(handle, 1, 2, "zz"); }},
      {"seek", kOtherError, [&] { return SeekFile(handle, 0); }},
      {"seek", kOtherError, [&] { return FilePosition(handle, value); }},
      {"length", kDriveNotReady, [&] { return FileLength(handle, value); }},
      {"length", kPathNotFound, [&] { return FileLengthByName("C:\\F.DAT", value); }},
      {"delete", kAccessDenied, [&] { return DeleteFile("C:\\F.DAT"); }},
      {"rename", kAccessDenied, [&] { return RenameFile("C:\\F.DAT", "C:\\H.DAT"); }},
      {"rename", kWriteProtected, [&] { return ReplaceFile("C:\\F.DAT", "C:\\H.DAT"); }},
      {"setlength", kDiskFull, [&] { return SetFileLength(handle, 100); }},
      {"sync", kDeviceError, [&] { return SyncFile(handle); }},
      {"identify", kDeviceError, [&] { return IdentifyFile(handle, identity); }},
      {"identify", kDriveNotReady, [&] { return IdentifyPath("C:\\F.DAT", identity); }},
      {"lock", kLockConflict, [&] { return LockRange(handle, 0, 4); }},
      {"unlock", kOtherError, [&] { return UnlockRange(handle, 0, 4); }},
      {"any", kSharingConflict, [&] { return WriteBytes(handle, "zz", 2); }},
  };
  for (const Row& row : rows) {
    // Without counts the fault goes on failing until it is cleared, so ClearFaults must come
    // before the next row. Otherwise a leftover fault could reach the checks after the loop.
    InjectFault(row.routine, row.error);
    EXPECT_EQ(row.call(), row.error) << row.routine;
    EXPECT_EQ(LastFileError(), row.error) << row.routine;
    ClearFaults();
  }
  // The failed opens and the failed create all shared this variable and must not have stored a
  // handle in it.
  EXPECT_EQ(other, kNoHandle);
  EXPECT_EQ(std::string(buffer, 4), "keep");         // failed reads left the buffer alone
  EXPECT_EQ(ReadHostFile("c/F.DAT"), "0123456789");  // and failed writes the file
  EXPECT_TRUE(FileExists("C:\\F.DAT"));

  // FileExists cannot return an error number, so it is checked apart from the table: a fault gives
  // false, and only the last error shows that the file was not simply missing.
  InjectFault("exists", kDriveNotReady);
  EXPECT_FALSE(FileExists("C:\\F.DAT"));
  EXPECT_EQ(LastFileError(), kDriveNotReady);
  ClearFaults();

  // A close that fails still gives the handle up.
  InjectFault("close", kDeviceError);
  EXPECT_EQ(CloseFile(handle), kDeviceError);
  ClearFaults();
  EXPECT_EQ(CloseFile(handle), kOk);
}

TEST_F(FilesTest, FaultsCountSkipsAndTimes) {
  MakeFile("C:\\F.DAT", "");
  FileHandle handle = kNoHandle;
  ASSERT_EQ(OpenFile("C:\\F.DAT", handle), kOk);
  InjectFault("write", kDiskFull, 1, 2);  // one success, then two failures
  EXPECT_EQ(WriteBytes(handle, "a", 1), kOk);
  EXPECT_EQ(WriteBytes(handle, "b", 1), kDiskFull);
  // One of the two failures is still to come, so the fault counts as pending until the next write
  // has taken it.
  EXPECT_TRUE(FaultsPending());
  EXPECT_EQ(WriteBytes(handle, "c", 1), kDiskFull);
  EXPECT_FALSE(FaultsPending()) << "both failures given";
  EXPECT_EQ(WriteBytes(handle, "d", 1), kOk);
  InjectFault("write", kDiskFull);  // no end
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(WriteBytes(handle, "e", 1), kDiskFull);
  }
  // The third argument is the number of calls let through and the fourth the number of failures:
  // none pass and one fails, after which writes work again.
  InjectFault("write", kDeviceError, 0, 1);  // replaces the one above
  EXPECT_EQ(WriteBytes(handle, "f", 1), kDeviceError);
  EXPECT_EQ(WriteBytes(handle, "g", 1), kOk);
  // The single failure has been given, so asking for the next one directly finds none.
  EXPECT_EQ(TakeInjectedFault("write"), kOk);
  ASSERT_EQ(CloseFile(handle), kOk);
  // Only the writes that returned kOk left a byte; the failed ones added nothing and did not move
  // the position.
  EXPECT_EQ(ReadHostFile("c/F.DAT"), "adg");
}

TEST_F(FilesTest, ThreadsUseTheRoutinesAtOnceEachWithItsOwnFilesAndLastError) {
  // Each thread makes, writes, reads back and closes files of its own, over and over, while the
  // others open and close theirs: every handle it gets is its own, every byte comes back.
  constexpr int kThreads = 4;
  constexpr int kRounds = 40;
  // Each thread writes only its own element, so no lock is needed, and the main thread reads them
  // after the joins.
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&wrong, t] {
      for (int round = 0; round < kRounds; ++round) {
        // Three names per thread are used in turn, so that from the fourth round on the create
        // replaces a file made earlier.
        const std::string path = "C:\\T" + std::to_string(t) + "_" + std::to_string(round % 3);
        // Each thread has its own letter and the length grows from 100 to 139, so bytes from
        // another thread's file or from an earlier round would not compare equal.
        const std::string bytes(100 + round, static_cast<char>('a' + t));
        FileHandle handle = kNoHandle;
        std::string back(bytes.size(), '\0');
        // The write leaves the position at the end, so the bytes are read back by offset, which
        // needs no seek.
        if (CreateFile(path, handle) != kOk ||
            WriteBytes(handle, bytes.data(), bytes.size()) != kOk ||
            ReadBytesAt(handle, 0, back.data(), back.size()) != kOk || CloseFile(handle) != kOk ||
            back != bytes) {
          ++wrong[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));

  // The last error is each thread's own.
  FileHandle handle = kNoHandle;
  EXPECT_EQ(OpenFile("C:\\MISSING", handle), kFileNotFound);
  // The other thread's success sets its own last error to kOk. T0_0 exists because the first
  // worker's rounds left it behind.
  std::thread([] { EXPECT_TRUE(FileExists("C:\\T0_0")); }).join();
  EXPECT_EQ(LastFileError(), kFileNotFound);
}

TEST_F(FilesTest, FaultsCountEveryCallOfEveryThread) {
  constexpr int kThreads = 4;
  constexpr int kWrites = 50;
  // 4 threads times 50 writes make 200 calls. The first 100 pass, the next one fails and the rest
  // pass, whichever threads make them.
  InjectFault("write", kDiskFull, kThreads * kWrites / 2, 1);
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&failures, t] {
      FileHandle handle = kNoHandle;
      // A failed ASSERT ends only this thread's function; the test itself goes on to the joins and
      // the sum.
      ASSERT_EQ(CreateFile("C:\\W" + std::to_string(t), handle), kOk);
      for (int i = 0; i < kWrites; ++i) {
        failures[t] += WriteBytes(handle, "x", 1) == kDiskFull ? 1 : 0;
      }
      EXPECT_EQ(CloseFile(handle), kOk);
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  // Which thread meets the failure depends on timing, so only the sum is fixed. With a separate
  // count per thread, none would get past its 50 writes to the fault and the sum would be 0.
  EXPECT_EQ(std::accumulate(failures.begin(), failures.end(), 0), 1);
  EXPECT_FALSE(FaultsPending());
}

TEST_F(FilesTest, IdentitiesTellWhetherANameStillLeadsToTheOpenFile) {
  MakeFile("C:\\USERS", "old");
  MakeFile("C:\\OTHER", "other");
  FileHandle handle = kNoHandle;
  ASSERT_EQ(OpenFile("C:\\USERS", handle), kOk);
  FileIdentity held;
  FileIdentity named;
  ASSERT_EQ(IdentifyFile(handle, held), kOk);
  ASSERT_EQ(IdentifyPath("c:\\users", named), kOk);
  // One identity comes from the handle and the other from the name in another case, and the two
  // must compare equal while both lead to the same file.
  EXPECT_EQ(held, named);
  FileIdentity other;
  ASSERT_EQ(IdentifyPath("C:\\OTHER", other), kOk);
  EXPECT_NE(other, held);

  // Another program writes a new file and renames it over the old name.
  MakeFile("C:\\USERS.NEW", "new");
  // The handle stays open across the replacement, so the host keeps the old file although no name
  // leads to it any more, and its identity can still be read and compared.
  ASSERT_EQ(ReplaceFile("C:\\USERS.NEW", "C:\\USERS"), kOk);
  ASSERT_EQ(IdentifyPath("C:\\USERS", named), kOk);
  EXPECT_NE(named, held);
  FileIdentity still;
  ASSERT_EQ(IdentifyFile(handle, still), kOk);
  EXPECT_EQ(still, held) << "the handle keeps the file it opened";

  ASSERT_EQ(DeleteFile("C:\\USERS"), kOk);
  EXPECT_EQ(IdentifyPath("C:\\USERS", named), kFileNotFound);
  EXPECT_EQ(IdentifyFile(kNoHandle, named), kBadFileHandle);
  ASSERT_EQ(CloseFile(handle), kOk);
}

TEST_F(FilesTest, FaultSettingReachesAChildProgram) {
  struct Row {
    const char* setting;
    int expected;
  };
  // A setting is the routine, the error number and, if given, how many calls to let through first;
  // commas join several. Text that does not fit this form sets no fault, and the program ends with
  // kOk.
  const Row rows[] = {
      {"write:61:1", kDiskFull},  // the second write fails
      {"write:61:2", kOk},        // both writes pass
      {"create:67", kDirectoryFull}, {"open:75,close:25", kDeviceWriteFault}, {"nonsense", kOk},
  };
  for (const Row& row : rows) {
    // The child inherits the environment. The last argument makes each row overwrite the setting
    // of the row before.
    setenv("BRMK_FAULT", row.setting, 1);
    int status = -1;
    // The return value says whether the program could be run and waited for. The status is its
    // exit code, which carries the error number it met, and starts at -1 so that an unset one
    // cannot match.
    EXPECT_EQ(RunAndWait({FAULT_PROBE_PATH, "C:\\PROBE.DAT"}, status), kOk);
    EXPECT_EQ(status, row.expected) << row.setting;
  }
  unsetenv("BRMK_FAULT");
}

TEST_F(FilesTest, NulDeviceSwallowsWrites) {
  FileHandle handle = kNoHandle;
  // The device is known in any case and, as the last lines show, with a trailing colon. Writes to
  // it succeed, yet it has nothing to read and its length stays 0.
  ASSERT_EQ(OpenFile("nul", handle), kOk);
  ASSERT_EQ(WriteBytes(handle, "hello", 5), kOk);
  char c;
  EXPECT_EQ(ReadBytes(handle, &c, 1), kInputPastEnd);
  std::int64_t length = -1;
  ASSERT_EQ(FileLength(handle, length), kOk);
  EXPECT_EQ(length, 0);
  ASSERT_EQ(SyncFile(handle), kOk);
  ASSERT_EQ(CloseFile(handle), kOk);
  ASSERT_EQ(CreateFile("NUL:", handle), kOk);
  ASSERT_EQ(CloseFile(handle), kOk);
}

TEST_F(FilesTest, PrintersWriteToAFileOrACommand) {
  setenv("BRMK_LPT1", Host("lpt1.out").c_str(), 1);
  // A value that starts with a bar is a command fed with the printed bytes; otherwise it is a file
  // path. The doubled space must not keep tee from getting its file name.
  setenv("BRMK_LPT2", ("|tee  " + Host("lpt2.out")).c_str(), 1);
  setenv("BRMK_LPT3", "|/nonexistent/printer -x", 1);
  FileHandle handle = kNoHandle;
  ASSERT_EQ(OpenPrinter(1, handle), kOk);
  // The count of 11 is eight characters, the carriage return, the line feed and the form feed, and
  // all of them must arrive unchanged.
  ASSERT_EQ(WriteBytes(handle, "page one\r\n\f", 11), kOk);
  ASSERT_EQ(CloseFile(handle), kOk);
  ASSERT_EQ(OpenPrinter(1, handle), kOk);  // a printer file is added to, not replaced
  ASSERT_EQ(WriteBytes(handle, "two", 3), kOk);
  ASSERT_EQ(CloseFile(handle), kOk);
  EXPECT_EQ(ReadHostFile("lpt1.out"), "page one\r\n\ftwo");

  ASSERT_EQ(OpenPrinter(2, handle), kOk);
  ASSERT_EQ(WriteBytes(handle, "piped", 5), kOk);
  ASSERT_EQ(CloseFile(handle), kOk);  // waits for the command
  EXPECT_EQ(ReadHostFile("lpt2.out"), "piped");

  // A command that cannot be started is reported by the open itself and not left for the first
  // write to find.
  EXPECT_EQ(OpenPrinter(3, handle), kUnknownDevice);
  EXPECT_EQ(handle, kNoHandle);
  setenv("BRMK_LPT3", "|", 1);
  EXPECT_EQ(OpenPrinter(3, handle), kUnknownDevice);
  // A missing directory behind a printer is reported as an unknown device and not as
  // kPathNotFound, which the file routines give for it.
  setenv("BRMK_LPT3", Host("no/such/dir/lpt3").c_str(), 1);
  EXPECT_EQ(OpenPrinter(3, handle), kUnknownDevice);
  EXPECT_EQ(OpenPrinter(4, handle), kUnknownDevice);
  unsetenv("BRMK_LPT1");
  unsetenv("BRMK_LPT2");
  unsetenv("BRMK_LPT3");
}

TEST_F(FilesTest, ADataFileNamedLikeAPrinterIsAFileOfThatName) {
  // A configured user file of "LPT1" must not send the user records to the printer command.
  setenv("BRMK_LPT1", Host("printed").c_str(), 1);
  FileHandle handle = kNoHandle;
  // Three ways to spell such a name: with drive and directory, with a trailing colon, and bare in
  // lower case. CreateFile and OpenFile must treat them as files, since printers are reached
  // through OpenPrinter.
  for (const char* name : {"C:\\LPT1", "C:LPT2:", "lpt3"}) {
    ASSERT_EQ(CreateFile(name, handle), kOk) << name;
    ASSERT_EQ(WriteBytes(handle, "record", 6), kOk) << name;
    ASSERT_EQ(CloseFile(handle), kOk) << name;
    ASSERT_EQ(OpenFile(name, handle), kOk) << name;
    char back[6] = {};
    EXPECT_EQ(ReadBytes(handle, back, sizeof back), kOk) << name;
    EXPECT_EQ(std::string(back, sizeof back), "record") << name;
    ASSERT_EQ(CloseFile(handle), kOk) << name;
  }
  EXPECT_EQ(ReadHostFile("c/LPT1"), "record");
  // The trailing colon is kept as part of the host file name.
  EXPECT_EQ(ReadHostFile("c/LPT2:"), "record");
  EXPECT_FALSE(std::filesystem::exists(Host("printed")));
  unsetenv("BRMK_LPT1");
}

TEST_F(FilesTest, PathsLongerThanADosNameWork) {
  const std::string directory = "C:\\" + std::string(60, 'D') + "\\" + std::string(60, 'E');
  // The directories are made on the host, because creating a file does not create missing
  // directories.
  std::filesystem::create_directories(
      Host("c/" + std::string(60, 'D') + "/" + std::string(60, 'E')));
  const std::string file = directory + "\\NODEINFO.DAT";
  // The name is 3 + 60 + 1 + 60 + 13 = 137 characters; this guards the test against a later change
  // that would make it too short to prove anything.
  ASSERT_GT(file.size(), 120u);
  FileHandle handle = kNoHandle;
  ASSERT_EQ(CreateFile(file, handle), kOk);
  ASSERT_EQ(WriteBytes(handle, "long", 4), kOk);
  ASSERT_EQ(CloseFile(handle), kOk);
  EXPECT_TRUE(FileExists(file));
  std::int64_t length = 0;
  EXPECT_EQ(FileLengthByName(file, length), kOk);
  EXPECT_EQ(length, 4);
}

TEST_F(FilesTest, PrinterCommandThatFailsIsADeviceError) {
  // A command that reads nothing and ends: the writes find no reader (the program must not
  // be ended by SIGPIPE), and the close reports the failure.
  setenv("BRMK_LPT1", "|false", 1);
  FileHandle handle = kNoHandle;
  ASSERT_EQ(OpenPrinter(1, handle), kOk);
  // One megabyte is more than a pipe normally holds. A small write could fit in the pipe and
  // succeed before the command ended, so the error would not show reliably.
  std::vector<char> page(1 << 20, 'x');
  EXPECT_EQ(WriteBytes(handle, page.data(), page.size()), kDeviceWriteFault);
  // The write reports the broken pipe and the close reports the command's failing exit status, so
  // the two errors differ.
  EXPECT_EQ(CloseFile(handle), kDeviceError);
  unsetenv("BRMK_LPT1");
}

// Needs no files, so it runs without the fixture and checks the mapping function alone.
TEST(ErrorFromErrno, MapsTheHostErrors) {
  struct Row {
    int errno_value;
    bool missing_directory;
    int expected;
  };
  // ENOENT alone cannot say whether the file or its directory is missing, so the caller passes
  // that in as the flag. Several host errors may share one number, and EISDIR and EINVAL show the
  // general kOtherError.
  const Row rows[] = {
      {0, false, kOk},
      {ENOENT, false, kFileNotFound},
      {ENOENT, true, kPathNotFound},
      {ENOTDIR, false, kPathNotFound},
      {EACCES, false, kAccessDenied},
      {EPERM, false, kAccessDenied},
      {EEXIST, false, kFileAlreadyExists},
      {ENOSPC, false, kDiskFull},
      {EROFS, false, kWriteProtected},
      {EMFILE, false, kTooManyOpenFiles},
      {ENFILE, false, kTooManyOpenFiles},
      {EXDEV, false, kRenameAcrossDrives},
      {EBADF, false, kBadFileHandle},
      {EIO, false, kDeviceError},
      {EPIPE, false, kDeviceWriteFault},
      {EISDIR, false, kOtherError},
      {EINVAL, false, kOtherError},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ErrorFromErrno(row.errno_value, row.missing_directory), row.expected)
        << std::strerror(row.errno_value);
  }
}

}  // namespace
}  // namespace brmk
