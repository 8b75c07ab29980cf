// Record locking against another process that holds classic POSIX locks, as a BBS node under a
// DOS emulator does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brmksm/records/record_access.h"
#include "brmksm/records/tests/record_bytes.h"
#include "brmksm/records/tests/user_files_fixture.h"
#include "brmksm/records/user_records.h"
#include "common/errors.h"
#include "common/files.h"
#include "console/console.h"
#include "tests/support/headless_driver.h"

namespace brmk {
namespace {

using testing_records::Bytes;
using testing_records::CountingClock;
using testing_records::LockHolder;
using testing_records::RealClock;
using testing_records::UserFilesFixture;

// Has a neighbour on each side, records 2 and 4, which the test of the locked range needs.
constexpr int kRecord = 3;
// (3 - 1) * 400 = 800, so record 3 takes bytes 800-1199 in USERS and in QXUSERS.INF alike.
constexpr std::int64_t kRecordOffset = (kRecord - 1) * kUserRecordBytes;

// The holder lets go after 500 ms while retries come about 220 ms apart, so the read should get
// through at around the third retry, far inside the limit of 13. Both files are tried because each
// is locked by its own transfer function.
TEST(RecordLocks, ARecordHeldForHalfASecondDelaysTheReadWhichThenSucceeds) {
  for (const char* file : {"USERS", "QXUSERS.INF"}) {
    UserFilesFixture bbs(5);
    test::HeadlessSession session;
    CountingClock clock(RealClock());  // real 4-tick pauses: 13 retries span about 2.9 s
    session.Run([&] {
      UserFileSet files = bbs.Open(1);
      LockHolder node(bbs.Path(file), kRecordOffset, kUserRecordBytes, 500);
      ASSERT_TRUE(node.holding());
      EXPECT_EQ(ReadUserRecord(files, bbs.user, kRecord), UserRead::kWhole) << file;
      EXPECT_EQ(bbs.user.fields.name, "USER 3                   ") << file;
      EXPECT_EQ(bbs.user.qx.city.substr(0, 6), "CITY 3") << file;
      bbs.Close(files);
    });
    // At least one wait proves that the read really met the lock; without this check the test
    // would also pass if nothing were locked.
    EXPECT_GE(clock.RetryWaits(), 1) << file;
    EXPECT_LE(clock.RetryWaits(), kRecordRetries) << file;
    EXPECT_FALSE(bbs.ended) << file;
    EXPECT_TRUE(session.Tones().empty()) << file;
  }
}

// Each case first reads the user with no lock in the way, then has another process hold the record
// for longer than the retries last on the virtual clock. The failure told must name the file and,
// for USERS, the direction as well; QXUSERS.INF has one failure value for both.
TEST(RecordLocks, ARecordHeldTooLongIsToldAfterFourteenTriesAndNothingIsDrawn) {
  const struct {
    const char* locked_file;
    Transfer direction;
    UserFileFailure failure;
  } cases[] = {
      {"USERS", Transfer::kRead, UserFileFailure::kReadingUsers},
      {"USERS", Transfer::kWrite, UserFileFailure::kWritingUsers},
      {"QXUSERS.INF", Transfer::kRead, UserFileFailure::kQxUsers},
      {"QXUSERS.INF", Transfer::kWrite, UserFileFailure::kQxUsers},
  };
  for (const auto& c : cases) {
    const std::string name =
        std::string(c.locked_file) + (c.direction == Transfer::kRead ? " read" : " write");
    UserFilesFixture bbs(5);
    test::HeadlessSession session;
    CountingClock clock;  // the headless console's virtual clock: the waits cost no time
    // Declared outside the lambda so that the handles can be checked after the session has run.
    UserFileSet files;
    // A failed ASSERT leaves the lambda but not the test, so this stays false and the check below
    // reports the case.
    bool failed = false;
    session.Run([&] {
      files = bbs.Open(2);
      ASSERT_EQ(ReadUserRecord(files, bbs.user, kRecord), UserRead::kWhole);
      // A marker on row 1: if giving up drew a message there, the text compared below would
      // change.
      PrintAt("old screen", 1, 1, 0x1F);
      LockHolder node(bbs.Path(c.locked_file), kRecordOffset, kUserRecordBytes, 5000);
      ASSERT_TRUE(node.holding());
      std::int32_t record = kRecord;
      failed = c.direction == Transfer::kRead
                   ? ReadUserRecord(files, bbs.user, kRecord) == UserRead::kFailed
                   : WriteUserRecord(files, bbs.user, record) == UserWrite::kFailed;
    });
    EXPECT_TRUE(failed) << name;
    EXPECT_TRUE(bbs.ended) << name;
    EXPECT_EQ(bbs.failure, c.failure) << name;
    // Fourteen tries have thirteen pauses between them, and none follows the last try.
    EXPECT_EQ(clock.RetryWaits(), kRecordRetries) << name;
    // The total equals the retry waits, so no other pause was made on the way.
    EXPECT_EQ(clock.waits.size(), static_cast<std::size_t>(kRecordRetries)) << name;
    EXPECT_TRUE(session.Tones().empty()) << name;
    EXPECT_EQ(session.Text(1).substr(0, 10), "old screen") << name;
    // Giving up closes all three user files, whichever one failed, so no handle may remain here.
    EXPECT_EQ(files.users, kNoHandle) << name;
    EXPECT_EQ(files.qxusers, kNoHandle) << name;
    EXPECT_EQ(files.sig_users, kNoHandle) << name;
  }
}

// The held ranges are bytes 400-799 and 1200-1599, right up against record 3 at 800-1199. A lock
// even one byte too wide would collide with one of them and show up as a retry wait.
TEST(RecordLocks, OnlyTheRecordsOwnBytesAreLocked) {
  UserFilesFixture bbs(5);
  test::HeadlessSession session;
  CountingClock clock;
  session.Run([&] {
    UserFileSet files = bbs.Open(1);
    // Other nodes hold the records on both sides of record 3 in both files.
    LockHolder before(bbs.Path("USERS"), kRecordOffset - kUserRecordBytes, kUserRecordBytes, 5000);
    LockHolder after(bbs.Path("USERS"), kRecordOffset + kUserRecordBytes, kUserRecordBytes, 5000);
    LockHolder qx_before(bbs.Path("QXUSERS.INF"), kRecordOffset - kUserRecordBytes,
                         kUserRecordBytes, 5000);
    LockHolder qx_after(bbs.Path("QXUSERS.INF"), kRecordOffset + kUserRecordBytes, kUserRecordBytes,
                        5000);
    ASSERT_TRUE(before.holding() && after.holding() && qx_before.holding() && qx_after.holding());
    EXPECT_EQ(ReadUserRecord(files, bbs.user, kRecord), UserRead::kWhole);
    std::int32_t record = kRecord;
    EXPECT_EQ(WriteUserRecord(files, bbs.user, record), UserWrite::kWritten);
    bbs.Close(files);
  });
  EXPECT_EQ(clock.RetryWaits(), 0);
  EXPECT_FALSE(bbs.ended);
}

// With the value 0 the transfer skips the lock call, and the other node's locks are advisory, so
// they hold up neither the read nor the write.
TEST(RecordLocks, WithMultitaskingValueZeroNothingIsLocked) {
  UserFilesFixture bbs(5);
  test::HeadlessSession session;
  CountingClock clock;
  session.Run([&] {
    UserFileSet files = bbs.Open(0);
    LockHolder node(bbs.Path("USERS"), kRecordOffset, kUserRecordBytes, 5000);
    LockHolder qx_node(bbs.Path("QXUSERS.INF"), kRecordOffset, kUserRecordBytes, 5000);
    ASSERT_TRUE(node.holding() && qx_node.holding());
    EXPECT_EQ(ReadUserRecord(files, bbs.user, kRecord), UserRead::kWhole);
    EXPECT_EQ(bbs.user.fields.name, "USER 3                   ");
    std::int32_t record = kRecord;
    EXPECT_EQ(WriteUserRecord(files, bbs.user, record), UserWrite::kWritten);
    bbs.Close(files);
  });
  EXPECT_EQ(clock.RetryWaits(), 0);
  EXPECT_FALSE(bbs.ended);
}

TEST(RecordFailures, AFailedWriteIsToldAsTheFileThatFailed) {
  // Every write fails: QXUSERS.INF is written first; with the first write let through, USERS.
  struct Case {
    // Number of writes that succeed before the injected error starts.
    int writes_let_through;
    UserFileFailure failure;
  };
  for (const Case& c :
       {Case{0, UserFileFailure::kQxUsers}, Case{1, UserFileFailure::kWritingUsers}}) {
    // Without conferences the second write is the one to USERS, which the case with one write let
    // through relies on.
    UserFilesFixture bbs(5, 0);  // no conferences: no SIG user write in between
    const Bytes users = bbs.Bytes("USERS");
    test::HeadlessSession session;
    CountingClock clock;
    session.Run([&] {
      UserFileSet files = bbs.Open(1);
      ASSERT_EQ(ReadUserRecord(files, bbs.user, 2), UserRead::kWhole);
      // The fault stays in force through the retries, so the failing record uses up all of its
      // tries.
      InjectFault("write", kDiskFull, c.writes_let_through);
      std::int32_t record = 2;
      EXPECT_EQ(WriteUserRecord(files, bbs.user, record), UserWrite::kFailed);
      // The fault is set apart from the fixture, so it is cleared here before the next case builds
      // its files.
      ClearFaults();
    });
    EXPECT_TRUE(bbs.ended);
    EXPECT_EQ(bbs.failure, c.failure);
    EXPECT_EQ(clock.RetryWaits(), kRecordRetries);
    // Record 2 lies inside the file, so a failed write has not extended it and there is nothing to
    // cut back; USERS must match the earlier copy byte for byte.
    EXPECT_EQ(bbs.Bytes("USERS"), users);
  }
}

}  // namespace
}  // namespace brmk
