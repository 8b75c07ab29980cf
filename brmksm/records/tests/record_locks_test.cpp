// Record locking against another process that holds classic POSIX locks, as a BBS node under a
// DOS emulator does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brmksm/records/record_access.h"
#include "brmksm/records/tests/user_files_fixture.h"
#include "brmksm/records/user_records.h"
#include "common/errors.h"
#include "common/files.h"
#include "console/console.h"
#include "tests/support/headless_driver.h"

namespace brmk {
namespace {

using testing_records::CountingClock;
using testing_records::LockHolder;
using testing_records::RealClock;
using testing_records::UserFilesFixture;

constexpr int kRecord = 3;
constexpr std::int64_t kRecordOffset = (kRecord - 1) * kUserRecordBytes;

// The attributes of a row cleared in colour 7 on 0.
std::string GreyOnBlackRow() {
  std::string attrs;
  for (int i = 0; i < kScreenColumns; ++i) {
    attrs += "07";
  }
  return attrs;
}

TEST(RecordLocks, ARecordHeldForHalfASecondDelaysTheReadWhichThenSucceeds) {
  for (const char* file : {"USERS", "QXUSERS.INF"}) {
    UserFilesFixture bbs(5);
    test::HeadlessSession session;
    CountingClock clock(RealClock());  // real 4-tick pauses: 13 retries span about 2.9 s
    session.Run([&] {
      UserFileSet files = bbs.Open(1);
      LockHolder node(bbs.Path(file), kRecordOffset, kUserRecordBytes, 500);
      ASSERT_TRUE(node.holding());
      EXPECT_EQ(ReadUserRecord(files, bbs.user, kRecord), 0) << file;
      EXPECT_EQ(bbs.user.fields.name, "USER 3                   ") << file;
      EXPECT_EQ(bbs.user.qx.city.substr(0, 6), "CITY 3") << file;
      bbs.Close(files);
    });
    EXPECT_GE(clock.RetryWaits(), 1) << file;
    EXPECT_LE(clock.RetryWaits(), kRecordRetries) << file;
    EXPECT_FALSE(bbs.ended) << file;
    EXPECT_TRUE(session.Tones().empty()) << file;
  }
}

struct FatalCase {
  const char* locked_file;
  Transfer direction;
  std::string_view message;
};

TEST(RecordLocks, ARecordHeldTooLongEndsTheProgramAfterFourteenTries) {
  const FatalCase cases[] = {
      {"USERS", Transfer::kRead, kUsersReadFailure},
      {"USERS", Transfer::kWrite, kUsersWriteFailure},
      {"QXUSERS.INF", Transfer::kRead, kQxUsersFailure},
      {"QXUSERS.INF", Transfer::kWrite, kQxUsersFailure},
  };
  const std::string kGreyOnBlack = GreyOnBlackRow();
  for (const FatalCase& c : cases) {
    const std::string name =
        std::string(c.locked_file) + (c.direction == Transfer::kRead ? " read" : " write");
    UserFilesFixture bbs(5);
    test::HeadlessSession session;
    CountingClock clock;  // the headless console's virtual clock: the waits cost no time
    UserFileSet files;
    int result = 0;
    session.Run([&] {
      files = bbs.Open(2);
      ASSERT_EQ(ReadUserRecord(files, bbs.user, kRecord), 0);
      PrintAt("old screen", 1, 1, 0x1F);
      LockHolder node(bbs.Path(c.locked_file), kRecordOffset, kUserRecordBytes, 5000);
      ASSERT_TRUE(node.holding());
      result = c.direction == Transfer::kRead ? ReadUserRecord(files, bbs.user, kRecord)
                                              : WriteUserRecord(files, bbs.user, kRecord);
    });
    EXPECT_NE(result, 0) << name;
    EXPECT_TRUE(bbs.ended) << name;
    // 13 retries 4 ticks apart, the error tone, then the 36-tick wait.
    EXPECT_EQ(clock.RetryWaits(), kRecordRetries) << name;
    ASSERT_FALSE(clock.waits.empty()) << name;
    EXPECT_EQ(clock.waits.back(), kAbortWaitTicks) << name;
    std::vector<int> tones;
    for (const RecordedTone& tone : session.Tones()) {
      tones.push_back(tone.frequency_hz);
    }
    EXPECT_EQ(tones, (std::vector<int>{300, 200, 100, 60})) << name;
    for (int row = 1; row <= kScreenRows; ++row) {
      const std::string text = row == 12 ? std::string(c.message) : "";
      EXPECT_EQ(session.Text(row), text + std::string(kScreenColumns - text.size(), ' '))
          << name << " row " << row;
      EXPECT_EQ(session.Attrs(row), kGreyOnBlack) << name << " row " << row;
    }
    EXPECT_EQ(Cursor().row, 14) << name;  // after the message and an empty line
    EXPECT_EQ(files.users, kNoHandle) << name;
    EXPECT_EQ(files.qxusers, kNoHandle) << name;
    EXPECT_EQ(files.sig_users, kNoHandle) << name;
  }
}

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
    EXPECT_EQ(ReadUserRecord(files, bbs.user, kRecord), 0);
    EXPECT_EQ(WriteUserRecord(files, bbs.user, kRecord), 0);
    bbs.Close(files);
  });
  EXPECT_EQ(clock.RetryWaits(), 0);
  EXPECT_FALSE(bbs.ended);
}

TEST(RecordLocks, WithMultitaskingValueZeroNothingIsLocked) {
  UserFilesFixture bbs(5);
  test::HeadlessSession session;
  CountingClock clock;
  session.Run([&] {
    UserFileSet files = bbs.Open(0);
    LockHolder node(bbs.Path("USERS"), kRecordOffset, kUserRecordBytes, 5000);
    LockHolder qx_node(bbs.Path("QXUSERS.INF"), kRecordOffset, kUserRecordBytes, 5000);
    ASSERT_TRUE(node.holding() && qx_node.holding());
    EXPECT_EQ(ReadUserRecord(files, bbs.user, kRecord), 0);
    EXPECT_EQ(bbs.user.fields.name, "USER 3                   ");
    EXPECT_EQ(WriteUserRecord(files, bbs.user, kRecord), 0);
    bbs.Close(files);
  });
  EXPECT_EQ(clock.RetryWaits(), 0);
  EXPECT_FALSE(bbs.ended);
}

TEST(RecordFailures, AFailedWriteEndsTheProgramWithItsFilesMessage) {
  // Every write fails: QXUSERS.INF is written first; with the first write let through, USERS.
  struct Case {
    int writes_let_through;
    std::string_view message;
  };
  for (const Case& c : {Case{0, kQxUsersFailure}, Case{1, kUsersWriteFailure}}) {
    UserFilesFixture bbs(5, 0);  // no conferences: no SIG user write in between
    test::HeadlessSession session;
    CountingClock clock;
    session.Run([&] {
      UserFileSet files = bbs.Open(1);
      ASSERT_EQ(ReadUserRecord(files, bbs.user, 2), 0);
      InjectFault("write", kDiskFull, c.writes_let_through);
      EXPECT_EQ(WriteUserRecord(files, bbs.user, 2), kDiskFull);
      ClearFaults();
    });
    EXPECT_TRUE(bbs.ended);
    EXPECT_EQ(bbs.end_message, c.message);
    EXPECT_EQ(clock.RetryWaits(), kRecordRetries);
    EXPECT_EQ(session.Text(12).substr(0, c.message.size()), c.message);
  }
}

}  // namespace
}  // namespace brmk
