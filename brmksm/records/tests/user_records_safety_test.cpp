// The record layer when the files are not what a read or a write expects: records another
// program cut short, reads that fail, a node appending a user while a new one is written, and
// appends that run out of room (a file-size limit, a full file system). Files are compared byte
// for byte.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "brmksm/records/tests/record_bytes.h"
#include "brmksm/records/tests/user_files_fixture.h"
#include "brmksm/records/user_records.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/text.h"
#include "tests/support/headless_driver.h"

namespace brmk {
namespace {

using testing_records::Bytes;
using testing_records::CountingClock;
using testing_records::RawBytes;
using testing_records::RealClock;
using testing_records::UserFilesFixture;

struct Files {
  Bytes users, qx, sig;
  explicit Files(const UserFilesFixture& bbs)
      : users(bbs.Bytes("USERS")), qx(bbs.Bytes("QXUSERS.INF")), sig(bbs.Bytes("sig0000.usr")) {}
  bool operator==(const Files&) const = default;
};

// Add User as the form makes it: a cleared user with a name, shown after the last record.
void MakeNewUser(UserFileSet& files, CurrentUser& user, const std::string& name) {
  ClearUserFields(user);
  user.users_raw = {};
  user.qx_raw = {};
  user.new_user = true;
  user.read_record = 0;
  user.registration.assign(2, 0);
  user.co_sysop.assign(2, 0);
  user.fields.name = name;
  files.record_count += 1;
}

TEST(ReadUserRecord, AUserNotReadWholeIsShownBlankAndNeverWrittenBack) {
  const struct {
    const char* what;
    std::function<void(UserFilesFixture&)> make;
    UserRead read;
  } cases[] = {
      {"USERS cut before the record",
       [](UserFilesFixture& bbs) { truncate(bbs.Path("USERS").c_str(), 800); },
       UserRead::kNotWhole},
      {"USERS cut inside the record",
       [](UserFilesFixture& bbs) { truncate(bbs.Path("USERS").c_str(), 1000); },
       UserRead::kNotWhole},
      {"QXUSERS.INF cut inside the record",
       [](UserFilesFixture& bbs) { truncate(bbs.Path("QXUSERS.INF").c_str(), 1000); },
       UserRead::kNotWhole},
      // The USERS read is let through, the QXUSERS.INF read fails (it is not retried).
      {"QXUSERS.INF read fails", [](UserFilesFixture&) { InjectFault("read", kDeviceError, 1, 1); },
       UserRead::kNotWhole},
      // Both records arrive; every try on the SIG user file fails.
      {"the maps cannot be read", [](UserFilesFixture&) { InjectFault("read", kDeviceError, 2); },
       UserRead::kNotWhole},
      // A short read that the file's length does not explain is a failed try, and tried again.
      {"an unexplained short read",
       [](UserFilesFixture&) { InjectFault("read", kInputPastEnd, 0, 1); }, UserRead::kWhole},
  };
  for (const auto& c : cases) {
    UserFilesFixture bbs(4);
    test::HeadlessSession session;
    session.Run([&] {
      UserFileSet files = bbs.Open(1);
      ASSERT_EQ(ReadUserRecord(files, bbs.user, 1), UserRead::kWhole);
      c.make(bbs);
      const Files before(bbs);
      EXPECT_EQ(ReadUserRecord(files, bbs.user, 3), c.read) << c.what;
      ClearFaults();
      if (c.read == UserRead::kNotWhole) {
        // Nothing of user 1 is shown in its place.
        EXPECT_EQ(bbs.user.fields.password.find("PW1"), std::string::npos) << c.what;
        EXPECT_EQ(bbs.user.qx.city.find("CITY 1"), std::string::npos) << c.what;
        EXPECT_EQ(bbs.user.read_record, 0) << c.what;
        std::int32_t record = 3;
        EXPECT_EQ(WriteUserRecord(files, bbs.user, record), UserWrite::kNotRead) << c.what;
        EXPECT_EQ(MarkUserDeleted(files, bbs.user, 3), UserWrite::kNotRead) << c.what;
        EXPECT_TRUE(Files(bbs) == before) << c.what;
      } else {
        EXPECT_EQ(RawBytes(bbs.user.users_raw), RawBytes(testing_records::SampleUsersRecord(3)));
      }
      // A user read whole is written back only to its own record.
      ASSERT_EQ(ReadUserRecord(files, bbs.user, 2), UserRead::kWhole) << c.what;
      std::int32_t other = 1;
      EXPECT_EQ(WriteUserRecord(files, bbs.user, other), UserWrite::kNotRead) << c.what;
      bbs.Close(files);
    });
    EXPECT_FALSE(bbs.ended) << c.what;
  }
}

// A node of the BBS appending a user: it holds a classic POSIX lock on the new record for
// `hold_ms`, then writes the record and lets go.
class AppendingNode {
 public:
  AppendingNode(const std::string& path, std::int64_t offset, const Bytes& record, int hold_ms) {
    int ready[2];
    if (pipe(ready) != 0) {
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      const int fd = open(path.c_str(), O_RDWR);
      struct flock range {};
      range.l_type = F_WRLCK;
      range.l_whence = SEEK_SET;
      range.l_start = offset;
      range.l_len = static_cast<off_t>(record.size());
      const char held = 'L';
      if (fd < 0 || fcntl(fd, F_SETLK, &range) != 0 || write(ready[1], &held, 1) != 1) {
        _exit(2);
      }
      usleep(static_cast<useconds_t>(hold_ms) * 1000);
      const bool written =
          pwrite(fd, record.data(), record.size(), offset) == static_cast<ssize_t>(record.size());
      range.l_type = F_UNLCK;
      fcntl(fd, F_SETLK, &range);
      _exit(written ? 0 : 3);
    }
    close(ready[1]);
    char held = 0;
    holding_ = pid_ > 0 && read(ready[0], &held, 1) == 1 && held == 'L';
    close(ready[0]);
  }
  ~AppendingNode() { Finished(); }
  AppendingNode(const AppendingNode&) = delete;
  AppendingNode& operator=(const AppendingNode&) = delete;

  bool holding() const { return holding_; }
  // Waits for the node; true when it wrote its record.
  bool Finished() {
    if (pid_ <= 0) {
      return false;
    }
    int status = -1;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    finished_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return finished_;
  }
  bool finished() const { return finished_; }

 private:
  pid_t pid_ = -1;
  bool holding_ = false;
  bool finished_ = false;
};

TEST(WriteUserRecord, ANewUserWaitsForANodeAppendingUnderItsLockAndTakesTheNextRecord) {
  UserFilesFixture bbs(3);
  const Files before(bbs);
  const Bytes node_record = RawBytes(testing_records::SampleUsersRecord(40));
  test::HeadlessSession session;
  CountingClock clock(RealClock());  // real 4-tick pauses while the node holds its lock
  std::int32_t record = 0;
  bool node_wrote = false;
  session.Run([&] {
    UserFileSet files = bbs.Open(1);
    ASSERT_EQ(ReadUserRecord(files, bbs.user, 3), UserRead::kWhole);
    MakeNewUser(files, bbs.user, "NEW USER");
    record = files.record_count;
    AppendingNode node(bbs.Path("USERS"), 3 * 400, node_record, 300);
    ASSERT_TRUE(node.holding());
    EXPECT_EQ(WriteUserRecord(files, bbs.user, record), UserWrite::kWritten);
    node_wrote = node.Finished();
    EXPECT_EQ(files.record_count, 5);
    bbs.Close(files);
  });
  EXPECT_TRUE(node_wrote);
  EXPECT_GE(clock.RetryWaits(), 1);
  EXPECT_EQ(record, 5);
  const Bytes users = bbs.Bytes("USERS");
  ASSERT_EQ(users.size(), 5u * 400);
  EXPECT_EQ(Bytes(users.begin(), users.begin() + 1200), before.users);
  EXPECT_EQ(bbs.RecordBytes("USERS", 4, 400), node_record);
  EXPECT_EQ(GetInt16(bbs.RecordBytes("USERS", 5, 400).data() + 389), 5);
  const Bytes qx = bbs.Bytes("QXUSERS.INF");
  EXPECT_EQ(qx.size(), 5u * 400);
  EXPECT_EQ(Bytes(qx.begin(), qx.begin() + 1200), before.qx);
}

// Runs `body` in a child process and gives its exit status (-1 when it did not exit).
int InChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    _exit(body());
  }
  int status = -1;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    return -1;
  }
  return WEXITSTATUS(status);
}

constexpr int kCannotMount = 77;

// Appends a new user, in a process where writes stop at `limit_bytes` of a file (with SIGXFSZ
// ignored, as the program does). Exit status 0 when the write failed as it should, with the
// files left whole.
int AppendBeyondAFileSizeLimit(UserFilesFixture& bbs, rlim_t limit_bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{limit_bytes, limit_bytes};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
    return 2;
  }
  UserFileSet files = bbs.Open(0);
  if (ReadUserRecord(files, bbs.user, 3) != UserRead::kWhole) {
    return 3;
  }
  MakeNewUser(files, bbs.user, "NEW USER");
  std::int32_t record = files.record_count;
  return WriteUserRecord(files, bbs.user, record) == UserWrite::kFailed ? 0 : 4;
}

TEST(WriteUserRecord, AnAppendThatRunsOutOfRoomLeavesNoPartOfARecord) {
  // 3 users: the new QXUSERS.INF record, written first, would end at 1600 bytes.
  UserFilesFixture bbs(3);
  const Files before(bbs);
  test::HeadlessSession session;
  int status = -1;
  session.Run([&] { status = InChild([&] { return AppendBeyondAFileSizeLimit(bbs, 1300); }); });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Files(bbs) == before);
}

TEST(WriteUserRecord, AnAppendOnAFullFileSystemLeavesNoPartOfARecord) {
  // 10 users fill one 4 KB page of each file but its last 96 bytes; a file system of three
  // pages has no room for a fourth.
  UserFilesFixture bbs(10);
  const Files before(bbs);
  test::HeadlessSession session;
  int status = -1;
  session.Run([&] {
    status = InChild([&] {
      // A small file system over the fixture's directory, seen by this process alone.
      if (unshare(CLONE_NEWNS) != 0 ||
          mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount("tmpfs", bbs.dir.path().c_str(), "tmpfs", 0, "size=12k") != 0) {
        return kCannotMount;
      }
      bbs.dir.WriteBytes("USERS", before.users);
      bbs.dir.WriteBytes("QXUSERS.INF", before.qx);
      bbs.dir.WriteBytes("sig0000.usr", before.sig);
      UserFileSet files = bbs.Open(0);
      if (ReadUserRecord(files, bbs.user, 3) != UserRead::kWhole) {
        return 3;
      }
      MakeNewUser(files, bbs.user, "NEW USER");
      std::int32_t record = files.record_count;
      if (WriteUserRecord(files, bbs.user, record) != UserWrite::kFailed) {
        return 4;
      }
      bbs.Close(files);
      return Files(bbs) == before ? 0 : 5;
    });
  });
  if (status == kCannotMount) {
    GTEST_SKIP() << "no small file system can be mounted here";
  }
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace brmk
