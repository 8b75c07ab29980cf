#include "common/work_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "common/files.h"
#include "common/owned_file.h"
#include "common/tests/temp_dir.h"
#include "common/transient_files.h"

namespace brmk {
namespace {

class WorkFileTest : public TempDirTest {
 protected:
  // The names in the host directory of drive C:.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Host("c"))) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
};

// 200,000 bytes: more than three blocks, so that blocks are written before the end.
std::string NewContents() {
  std::string bytes(200000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>('a' + i % 23);
  }
  return bytes;
}

// A rewrite that tests only the result of its last step: the first failure still reaches it,
// whichever step failed.
DosError RewriteUsers(const std::string& contents, std::string& failed_dos_path) {
  WorkFile work;
  static_cast<void>(work.Create({.target_dos_path = "C:\\USERS",
                                 .work_dos_path = "C:\\USERS.$$$",
                                 .backup_dos_path = "C:\\USERS.BAK"}));
  for (std::size_t done = 0; done < contents.size(); done += 400) {
    static_cast<void>(
        work.Append(contents.data() + done, std::min<std::size_t>(400, contents.size() - done)));
  }
  DosError error = work.Commit();
  failed_dos_path = work.failed_dos_path();
  return error;
}

TEST_F(WorkFileTest, CommitReplacesTheTargetAndKeepsTheOldFileAsBackup) {
  WriteHostFile("c/USERS", "old users");
  WriteHostFile("c/users.bak", "older backup");
  ASSERT_EQ(chmod(Host("c/USERS").c_str(), 0640), 0);
  std::string failed;
  ASSERT_EQ(RewriteUsers(NewContents(), failed), kOk);
  EXPECT_EQ(failed, "");
  EXPECT_EQ(ReadHostFile("c/USERS"), NewContents());
  // The older backup, found in another case, holds the old file now.
  EXPECT_EQ(ReadHostFile("c/users.bak"), "old users");
  EXPECT_EQ(Names(), (std::set<std::string>{"USERS", "users.bak"}));
  EXPECT_EQ(TransientFileCount(), 0);
  // Programs that could open the old file can open the new one and its backup.
  struct stat info {};
  ASSERT_EQ(stat(Host("c/USERS").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640U);
  ASSERT_EQ(stat(Host("c/users.bak").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640U);
}

TEST_F(WorkFileTest, AFailureAtAnyStepLeavesTheOldFilesAndNoWorkFile) {
  struct Row {
    const char* routine;
    int skip;  // successful calls before the failure
    DosError error;
    const char* failed_dos_path;
  };
  const Row rows[] = {
      {"create", 0, kDirectoryFull, "C:\\USERS.$$$"},
      {"write", 0, kDiskFull, "C:\\USERS.$$$"},  // the first block, written by Append
      {"write", 3, kDiskFull, "C:\\USERS.$$$"},  // the last part, written by Finish
      {"sync", 0, kDeviceError, "C:\\USERS.$$$"},
      {"close", 0, kDeviceError, "C:\\USERS.$$$"},
      {"backup", 0, kDiskFull, "C:\\USERS.BAK"},
      {"rename", 0, kAccessDenied, "C:\\USERS"},
  };
  for (const Row& row : rows) {
    WriteHostFile("c/USERS", "old users");
    WriteHostFile("c/USERS.BAK", "older backup");
    InjectFault(row.routine, row.error, row.skip, 1);
    std::string failed;
    EXPECT_EQ(RewriteUsers(NewContents(), failed), row.error) << row.routine << row.skip;
    ClearFaults();
    EXPECT_EQ(failed, row.failed_dos_path) << row.routine << row.skip;
    EXPECT_EQ(ReadHostFile("c/USERS"), "old users") << row.routine << row.skip;
    if (std::string(row.routine) != "rename") {
      EXPECT_EQ(ReadHostFile("c/USERS.BAK"), "older backup") << row.routine << row.skip;
    }
    EXPECT_EQ(Names(), (std::set<std::string>{"USERS", "USERS.BAK"})) << row.routine << row.skip;
    EXPECT_EQ(TransientFileCount(), 0) << row.routine << row.skip;
  }
}

// 2,600,000 bytes of an open file: a copy of most of them is made of several pieces.
class WorkFileCopyTest : public WorkFileTest {
 protected:
  void SetUp() override {
    WorkFileTest::SetUp();
    source_.assign(2'600'000, '\0');
    for (std::size_t i = 0; i < source_.size(); ++i) {
      source_[i] = static_cast<char>(i * 7 % 251);
    }
    WriteHostFile("c/SOURCE", source_);
    WriteHostFile("c/USERS", "old users");
    ASSERT_EQ(OpenFile("C:\\SOURCE", open_, /*read_only=*/true), kOk);
  }
  // The new USERS: "head", `count` bytes of the source from byte 100 on, "tail".
  DosError CopyAndCommit(std::int64_t count, std::string& failed_dos_path) {
    WorkFile work;
    static_cast<void>(
        work.Create({.target_dos_path = "C:\\USERS", .work_dos_path = "C:\\USERS.$$$"}));
    static_cast<void>(work.Append("head", 4));
    static_cast<void>(work.AppendCopy("C:\\SOURCE", open_.handle(), 100, count));
    static_cast<void>(work.Append("tail", 4));
    length_bytes_ = work.length_bytes();
    const DosError error = work.Commit();
    failed_dos_path = work.failed_dos_path();
    return error;
  }

  std::string source_;
  OwnedFile open_;
  std::int64_t length_bytes_ = 0;
};

TEST_F(WorkFileCopyTest, ACopyOfPartOfAnOpenFileLandsBetweenTheBytesAppended) {
  ASSERT_EQ(SeekFile(open_.handle(), 7), kOk);
  std::string failed;
  ASSERT_EQ(CopyAndCommit(2'500'000, failed), kOk);
  EXPECT_EQ(ReadHostFile("c/USERS"), "head" + source_.substr(100, 2'500'000) + "tail");
  EXPECT_EQ(length_bytes_, 2'500'008);
  std::int64_t position = 0;
  ASSERT_EQ(FilePosition(open_.handle(), position), kOk);
  EXPECT_EQ(position, 7);
}

TEST_F(WorkFileCopyTest, AFailedCopyNamesTheFileItConcernsAndLeavesTheOldFile) {
  struct Row {
    const char* routine;  // null: no fault, the source is shorter than the copy
    int skip;
    DosError error;
    const char* failed_dos_path;
  };
  const Row rows[] = {
      {"read", 0, kDeviceError, "C:\\SOURCE"},
      {"read", 1, kDeviceError, "C:\\SOURCE"},   // the second piece
      {"write", 0, kDiskFull, "C:\\USERS.$$$"},  // "head", written before the copy
      {"write", 2, kDiskFull, "C:\\USERS.$$$"},  // the second piece
      {nullptr, 0, kInputPastEnd, "C:\\SOURCE"},
  };
  for (const Row& row : rows) {
    if (row.routine != nullptr) {
      InjectFault(row.routine, row.error, row.skip, 1);
    }
    std::string failed;
    EXPECT_EQ(CopyAndCommit(row.routine != nullptr ? 2'500'000 : 2'600'000, failed), row.error)
        << (row.routine != nullptr ? row.routine : "short") << row.skip;
    ClearFaults();
    EXPECT_EQ(failed, row.failed_dos_path) << row.skip;
    EXPECT_EQ(ReadHostFile("c/USERS"), "old users");
    EXPECT_EQ(Names(), (std::set<std::string>{"SOURCE", "USERS"}));
    EXPECT_EQ(TransientFileCount(), 0);
  }
}

TEST_F(WorkFileTest, AWorkFileLeftByAnEarlyReturnIsGone) {
  WriteHostFile("c/USERS", "old users");
  auto give_up_halfway = [](bool& existed) {
    WorkFile work;
    if (work.Create({.target_dos_path = "C:\\USERS", .work_dos_path = "C:\\USERS.BUF"}) != kOk ||
        work.Append("new", 3) != kOk || work.Finish() != kOk) {
      return;
    }
    existed = FileExists("C:\\USERS.BUF") && TransientFileCount() == 1;
  };
  bool existed = false;
  give_up_halfway(existed);
  EXPECT_TRUE(existed);
  EXPECT_EQ(Names(), std::set<std::string>{"USERS"});
  EXPECT_EQ(ReadHostFile("c/USERS"), "old users");
  EXPECT_EQ(TransientFileCount(), 0);

  // A signal that ends the program removes a work file that is still open.
  WorkFile open;
  ASSERT_EQ(open.Create({.target_dos_path = "C:\\USERS", .work_dos_path = "C:\\USERS.BUF"}), kOk);
  ASSERT_EQ(open.Append("x", 1), kOk);
  RemoveTransientFilesNow();
  EXPECT_EQ(Names(), std::set<std::string>{"USERS"});
}

// A pack builds every new file before it replaces any: finished work files wait beside their
// targets, synced, until they are put in place one after the other.
TEST_F(WorkFileTest, SeveralFilesAreFinishedBeforeAnyIsPutInPlace) {
  WriteHostFile("c/USERS", "old users");
  WriteHostFile("c/QXUSERS.INF", "old qx");
  std::vector<WorkFile> rewrite;
  const std::pair<const char*, const char*> files[] = {{"C:\\USERS", "C:\\USERS.$$$"},
                                                       {"C:\\QXUSERS.INF", "C:\\QXUSERS.$$$"}};
  for (const auto& [target, work_path] : files) {
    WorkFile work;
    ASSERT_EQ(work.Create({.target_dos_path = target, .work_dos_path = work_path}), kOk);
    const std::string contents = std::string("new ") + target;
    ASSERT_EQ(work.Append(contents.data(), contents.size()), kOk);
    ASSERT_EQ(work.Finish(), kOk);
    rewrite.push_back(std::move(work));
  }
  EXPECT_EQ(ReadHostFile("c/USERS.$$$"), "new C:\\USERS");
  EXPECT_EQ(ReadHostFile("c/USERS"), "old users");
  EXPECT_EQ(rewrite[1].replacement().target_dos_path, "C:\\QXUSERS.INF");
  EXPECT_EQ(rewrite[1].length_bytes(), 18);
  for (WorkFile& work : rewrite) {
    ASSERT_EQ(work.PutInPlace(), kOk);
  }
  rewrite.clear();
  EXPECT_EQ(ReadHostFile("c/USERS"), "new C:\\USERS");
  EXPECT_EQ(ReadHostFile("c/QXUSERS.INF"), "new C:\\QXUSERS.INF");
  EXPECT_EQ(Names(), (std::set<std::string>{"USERS", "QXUSERS.INF"}));
  EXPECT_EQ(TransientFileCount(), 0);
}

TEST_F(WorkFileTest, ScratchFileIsReadThroughItsPathAndNeverPutInPlace) {
  {
    // A scratch file replaces nothing: it is not synced (a sync that would fail is not made).
    InjectFault("sync", kDeviceError);
    WorkFile keys;
    ASSERT_EQ(keys.Create({.work_dos_path = "C:\\ALIASNM.DAT"}), kOk);
    ASSERT_EQ(keys.Append("SMITH JOHN", 10), kOk);
    ASSERT_EQ(keys.Finish(), kOk);
    ClearFaults();
    EXPECT_EQ(ReadHostFile("c/ALIASNM.DAT"), "SMITH JOHN");
    EXPECT_EQ(keys.PutInPlace(), kInvalidParameter);
  }
  EXPECT_EQ(Names(), std::set<std::string>{});
}

TEST_F(WorkFileTest, WorkFileNamingTheTargetOrTheBackupIsRefusedBeforeAnythingIsTouched) {
  WriteHostFile("c/USERS", "old users");
  WriteHostFile("c/USERS.BAK", "older backup");
  const FileReplacement refused[] = {
      {.target_dos_path = "C:\\USERS", .work_dos_path = "c:\\users"},
      {.target_dos_path = "C:\\USERS",
       .work_dos_path = "C:\\Users.Bak",
       .backup_dos_path = "C:\\USERS.BAK"},
  };
  for (const FileReplacement& names : refused) {
    WorkFile work;
    EXPECT_EQ(work.Create(names), kInvalidParameter) << names.work_dos_path;
    EXPECT_EQ(work.Append("x", 1), kInvalidParameter);
    EXPECT_EQ(work.Commit(), kInvalidParameter);
  }
  EXPECT_EQ(ReadHostFile("c/USERS"), "old users");
  EXPECT_EQ(ReadHostFile("c/USERS.BAK"), "older backup");
}

}  // namespace
}  // namespace brmk
