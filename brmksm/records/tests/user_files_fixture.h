#pragma once
// Test support of the record tests: user files of a small BBS in a temporary directory, opened
// into a UserFileSet the way the program's start-up opens them, and clocks that count the waits
// of the retry loops.

#include <cstdint>
#include <string>
#include <vector>

#include "brmksm/records/current_user.h"
#include "brmksm/records/qxusers_record.h"
#include "brmksm/records/user_file_set.h"
#include "brmksm/records/users_record.h"
#include "common/clock.h"
#include "tests/support/temp_dir.h"

namespace brmk::testing_records {

// A user as a BBS writes it: every field a value that survives a read and a write, the kept
// ranges full of bytes that differ from record to record, the extended record number `record`.
UsersRecord SampleUsersRecord(int record);
QxUsersRecord SampleQxUsersRecord(int record);
// `bytes` bytes of a SIG user file with no two neighbours alike.
std::vector<std::uint8_t> SigUserFileBytes(std::int64_t bytes);

class UserFilesFixture {
 public:
  // USERS and QXUSERS.INF of `users` sample records, a SIG of `conferences` conferences whose
  // SIG user file holds `users` records of sample bytes.
  explicit UserFilesFixture(int users, int conferences = 9);

  std::string Path(const std::string& name) const { return dir.Path(name); }
  std::vector<std::uint8_t> Bytes(const std::string& name) const { return dir.ReadBytes(name); }
  // Record `record` (1-based) of `record_bytes` bytes of a file, as it is now.
  std::vector<std::uint8_t> RecordBytes(const std::string& name, std::int64_t record,
                                        std::int64_t record_bytes) const;

  // The set as start-up leaves it: USERS open, the record count from its length (1 when
  // empty), the SIG data set (required level of conference c = 10 * c; automatic registration
  // in conferences 1 and 3) and, unless `open_sig_user_file` is false, the SIG user file open.
  // A user file that stays inaccessible sets `ended` and `failure`.
  UserFileSet Open(int multitasking, bool open_sig_user_file = true);
  void Close(UserFileSet& files);

  test::TempDir dir;
  int conferences;
  CurrentUser user;
  bool ended = false;
  UserFileFailure failure = UserFileFailure::kReadingUsers;
};

// Passes every wait on to the clock installed before it and records its length in ticks; puts
// that clock back when it goes.
class CountingClock : public ClockSource {
 public:
  // `inner` nullptr: the clock in force now.
  explicit CountingClock(ClockSource* inner = nullptr);
  ~CountingClock() override;
  CountingClock(const CountingClock&) = delete;
  CountingClock& operator=(const CountingClock&) = delete;

  std::int64_t Ticks() override { return inner_->Ticks(); }
  LocalDateTime Now() override { return inner_->Now(); }
  void SleepTicks(std::int64_t ticks) override;

  // The waits made so far, in ticks, and how many of them were the retry wait of 4 ticks.
  std::vector<std::int64_t> waits;
  int RetryWaits() const;

 private:
  ClockSource* previous_;
  ClockSource* inner_;
};

// The host's own clock, whatever is installed.
ClockSource* RealClock();

// A clock whose tick is one real millisecond: retries cost little time but still let other
// processes run.
class MillisecondClock : public ClockSource {
 public:
  MillisecondClock();
  ~MillisecondClock() override;
  MillisecondClock(const MillisecondClock&) = delete;
  MillisecondClock& operator=(const MillisecondClock&) = delete;

  std::int64_t Ticks() override;
  LocalDateTime Now() override { return RealClock()->Now(); }
  void SleepTicks(std::int64_t ticks) override;

 private:
  ClockSource* previous_;
};

// Another process, as a BBS node, holding a classic POSIX write lock on a byte range of a file
// for `hold_ms` milliseconds. The constructor returns once the lock is held.
class LockHolder {
 public:
  LockHolder(const std::string& host_path, std::int64_t offset, std::int64_t length, int hold_ms);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool holding() const { return holding_; }

 private:
  int pid_ = -1;
  bool holding_ = false;
};

}  // namespace brmk::testing_records
