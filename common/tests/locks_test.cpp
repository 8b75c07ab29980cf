#include "common/locks.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "common/errors.h"
#include "common/files.h"
#include "common/tests/temp_dir.h"

namespace brmk {
namespace {

class LocksTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    WriteHostFile("c/USERS", std::string(400, 'u'));
  }
};

// A classic POSIX record lock (what another node's program holds) on a range of a file.
bool PosixLock(int fd, short type, off_t start, off_t length) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = start;
  range.l_len = length;
  return fcntl(fd, F_SETLK, &range) == 0;
}

// The child obeys one-letter commands on a pipe and answers each on another:
// 'L' takes a POSIX lock on bytes 10..19, 'T' tries it and releases it again
// (answers 'y' when it could be taken, 'n' when not), 'U' releases it.
void RunLockChild(const std::string& path, int commands, int answers) {
  int fd = open(path.c_str(), O_RDWR);
  char command;
  while (read(commands, &command, 1) == 1) {
    char answer = 'y';
    if (command == 'L') {
      answer = PosixLock(fd, F_WRLCK, 10, 10) ? 'y' : 'n';
    }
    if (command == 'T') {
      answer = PosixLock(fd, F_WRLCK, 10, 10) ? 'y' : 'n';
      if (answer == 'y') {
        PosixLock(fd, F_UNLCK, 10, 10);
      }
    }
    if (command == 'U') {
      answer = PosixLock(fd, F_UNLCK, 10, 10) ? 'y' : 'n';
    }
    if (write(answers, &answer, 1) != 1) {
      break;
    }
  }
  _exit(0);
}

TEST_F(LocksTest, RangesConflictWithAnotherProcessesRecordLocks) {
  int to_child[2];
  int from_child[2];
  ASSERT_EQ(pipe(to_child), 0);
  ASSERT_EQ(pipe(from_child), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(to_child[1]);
    close(from_child[0]);
    RunLockChild(Host("c/USERS"), to_child[0], from_child[1]);
  }
  close(to_child[0]);
  close(from_child[1]);
  auto ask = [&](char command) {
    char answer = '?';
    EXPECT_EQ(write(to_child[1], &command, 1), 1);
    EXPECT_EQ(read(from_child[0], &answer, 1), 1);
    return answer;
  };

  FileHandle handle = kNoHandle;
  ASSERT_EQ(OpenFile("C:\\USERS", handle), kOk);
  ASSERT_EQ(ask('L'), 'y');
  EXPECT_EQ(LockRange(handle, 10, 10), kLockConflict);
  EXPECT_EQ(LastFileError(), kLockConflict);
  EXPECT_EQ(LockRange(handle, 19, 5), kLockConflict);
  EXPECT_EQ(LockRange(handle, 0, 10), kOk);  // touching, not overlapping
  EXPECT_EQ(LockRange(handle, 20, 380), kOk);
  EXPECT_EQ(UnlockRange(handle, 0, 400), kOk);
  ASSERT_EQ(ask('U'), 'y');
  EXPECT_EQ(LockRange(handle, 10, 10), kOk);

  // And the other way round: our lock keeps the other process out until it is released.
  EXPECT_EQ(ask('T'), 'n');
  EXPECT_EQ(UnlockRange(handle, 10, 10), kOk);
  EXPECT_EQ(ask('T'), 'y');
  ASSERT_EQ(CloseFile(handle), kOk);

  close(to_child[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(from_child[0]);
}

TEST_F(LocksTest, TwoHandlesOfOneProgramConflict) {
  FileHandle first = kNoHandle;
  FileHandle second = kNoHandle;
  ASSERT_EQ(OpenFile("C:\\USERS", first), kOk);
  ASSERT_EQ(OpenFile("C:\\USERS", second, true), kOk);
  ASSERT_EQ(LockRange(first, 0, 400), kOk);
  EXPECT_EQ(LockRange(second, 399, 1), kLockConflict);
  ASSERT_EQ(UnlockRange(first, 0, 400), kOk);
  EXPECT_EQ(LockRange(second, 399, 1), kOk);
  EXPECT_EQ(LockRange(first, 0, 400), kLockConflict);
  // Closing a handle drops its locks.
  ASSERT_EQ(CloseFile(second), kOk);
  EXPECT_EQ(LockRange(first, 0, 400), kOk);
  ASSERT_EQ(CloseFile(first), kOk);
}

TEST_F(LocksTest, BadArgumentsAreRefused) {
  EXPECT_EQ(LockRange(kNoHandle, 0, 1), kBadFileHandle);
  EXPECT_EQ(UnlockRange(999, 0, 1), kBadFileHandle);
  FileHandle handle = kNoHandle;
  ASSERT_EQ(OpenFile("C:\\USERS", handle), kOk);
  EXPECT_EQ(LockRange(handle, 0, 0), kInvalidParameter);
  EXPECT_EQ(LockRange(handle, -1, 5), kInvalidParameter);
  ASSERT_EQ(CloseFile(handle), kOk);
}

}  // namespace
}  // namespace brmk
