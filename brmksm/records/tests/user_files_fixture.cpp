/*
 * Builds pattern-filled user files in a temporary directory, opens them as a UserFileSet, and
 * supplies replacement clocks and a child process that holds a file lock. Sample records get a
 * byte pattern first and encoded fields over it, so bytes the encoder leaves alone stay
 * recognisable. The clocks install themselves on construction and put the earlier one back on
 * destruction, so nested ones must go in reverse order.
 */
#include "brmksm/records/tests/user_files_fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "brmksm/records/user_records.h"
#include "common/day_numbers.h"
#include "common/files.h"
#include "common/sig_files.h"

namespace brmk::testing_records {

namespace {

template <typename Record>
void FillPattern(Record& record, int seed) {
  auto* bytes = reinterpret_cast<std::uint8_t*>(&record);
  for (std::size_t i = 0; i < sizeof record; ++i) {
    // Both multipliers are odd, so neighbouring bytes differ, and so does each byte between two
    // seeds less than 256 apart. Seed 1 starts 22, 53, 84.
    bytes[i] = static_cast<std::uint8_t>(i * 31 + seed * 17 + 5);
  }
}

std::string Padded(std::string text, std::size_t width) {
  // Text longer than the width is cut, not only padded.
  text.resize(width, ' ');
  return text;
}

template <typename Record>
void WriteRecords(const test::TempDir& dir, const std::string& name,
                  const std::vector<Record>& records) {
  std::vector<std::uint8_t> bytes(records.size() * sizeof(Record));
  // An empty vector may give a null data pointer, which memcpy must not receive even for zero
  // bytes.
  if (!records.empty()) {
    std::memcpy(bytes.data(), records.data(), bytes.size());
  }
  dir.WriteBytes(name, bytes);
}

}  // namespace

UsersRecord SampleUsersRecord(int record) {
  UsersRecord r;
  // The pattern has to come before EncodeUsersRecord, or it would overwrite the encoded fields.
  FillPattern(r, record);
  UserFields u;
  u.name = Padded("USER " + std::to_string(record), 25);
  u.city_state = Padded("TOWN " + std::to_string(record), 24);
  u.password = Padded("PW" + std::to_string(record), 12);
  u.data_phone = "555-000-0000 ";
  u.voice_phone = "555-111-1111 ";
  u.last_called_yymmdd = "950315";
  u.protocol = "Z";
  u.security_level = 10 + record % 200;
  u.times_called = record * 3;
  u.screen_lines = 24;
  u.files_uploaded = record % 50;
  u.files_downloaded = record % 70;
  u.bytes_downloaded_today = 1024.0 * record;
  u.alias = Padded("ALIAS " + std::to_string(record), 25);
  u.messages_left = record * 11;
  u.files_downloaded_today = record % 10;
  u.private_files_ok = record % 2 == 0;
  u.private_files_available = record % 3 == 0;
  u.stealth = record % 5 == 0;
  u.minutes_today = record % 60;
  u.expiration_yymmdd = "991231";
  u.total_bytes_downloaded = 1e6 + record;
  u.total_bytes_uploaded = 2e6 + record;
  u.deleted = "N";
  u.date_of_birth_stored = static_cast<std::int16_t>(-5000 + record);
  // Derived from the stored day number so that the two forms of the date agree.
  u.date_of_birth = DayNumberToText(u.date_of_birth_stored);
  EncodeUsersRecord(u, record, r);
  return r;
}

QxUsersRecord SampleQxUsersRecord(int record) {
  QxUsersRecord r;
  FillPattern(r, record + 1000);
  QxUserFields q;
  q.last_payment = 5000 + record;
  q.cost_per_hour = 1.5f;
  // Quarters are exact in binary floating point, so the value compares equal after a round trip;
  // record 3 gives 0.75 hours and 6.75 money used.
  q.hours_used = static_cast<float>(record) / 4;
  q.money_used = 2.25f * static_cast<float>(record);
  q.total_money_received = 100.0f;
  q.street1 = "STREET " + std::to_string(record);
  q.street2 = "";
  q.city = "CITY " + std::to_string(record);
  q.state = "IL";
  q.postal_code = "62701";
  q.country = "USA";
  q.text_163 = "";
  q.sex = record % 2 == 0 ? "F" : "M";
  q.user_comment = "COMMENT " + std::to_string(record);
  q.sysop_comment = "";
  q.text_312 = "";
  q.clear_screen = "Y";
  q.scroll_header = "N";
  q.highlight = "1";
  EncodeQxUsersRecord(q, r);
  return r;
}

std::vector<std::uint8_t> SigUserFileBytes(std::int64_t bytes) {
  std::vector<std::uint8_t> result(static_cast<std::size_t>(bytes));
  for (std::size_t i = 0; i < result.size(); ++i) {
    result[i] = static_cast<std::uint8_t>(i * 7 + 3);
  }
  return result;
}

UserFilesFixture::UserFilesFixture(int users, int conference_count)
    : conferences(conference_count) {
  std::vector<UsersRecord> users_records;
  std::vector<QxUsersRecord> qx_records;
  for (int r = 1; r <= users; ++r) {
    users_records.push_back(SampleUsersRecord(r));
    qx_records.push_back(SampleQxUsersRecord(r));
  }
  WriteRecords(dir, "USERS", users_records);
  WriteRecords(dir, "QXUSERS.INF", qx_records);
  dir.WriteBytes("sig0000.usr", SigUserFileBytes(users * SigUserRecordBytes(conferences)));
}

std::vector<std::uint8_t> UserFilesFixture::RecordBytes(const std::string& name,
                                                        std::int64_t record,
                                                        std::int64_t record_bytes) const {
  const std::vector<std::uint8_t> all = Bytes(name);
  const std::int64_t start = (record - 1) * record_bytes;
  // A record that is missing or cut short gives an empty vector. With 400-byte records, record 3
  // needs a file of at least 1200 bytes.
  if (start + record_bytes > static_cast<std::int64_t>(all.size())) {
    return {};
  }
  return std::vector<std::uint8_t>(all.begin() + start, all.begin() + start + record_bytes);
}

UserFileSet UserFilesFixture::Open(int multitasking, bool open_sig_user_file) {
  UserFileSet files;
  files.users_path = Path("USERS");
  files.qxusers_path = Path("QXUSERS.INF");
  files.sig_user_directory = dir.path() + "/";
  files.multitasking = multitasking;
  files.sig_number = 0;
  files.conferences = conferences;
  for (int c = 0; c < conferences; ++c) {
    files.required_levels.push_back(static_cast<std::uint8_t>(10 * c));
  }
  files.auto_registration.assign(ConferenceMapBytes(conferences), 0);
  SetBit(files.auto_registration, 1);
  SetBit(files.auto_registration, 3);
  // The callback keeps a pointer to this fixture, so the fixture must outlive the returned set.
  files.end_program = [this](UserFileFailure told) {
    ended = true;
    failure = told;
  };
  // ASSERT would need a void function, so a failed open is only recorded here and the set is still
  // returned.
  EXPECT_EQ(OpenFile(files.users_path, files.users), kOk);
  std::int64_t length = 0;
  EXPECT_EQ(FileLength(files.users, length), kOk);
  // The division drops a partial record at the end: 1000 bytes at 400 a record count as 2.
  files.record_count = static_cast<std::int32_t>(length / kUserRecordBytes);
  if (files.record_count == 0) {
    files.record_count = 1;
    user.ext_record = 1;
  }
  int error = 0;
  if (open_sig_user_file) {
    EXPECT_EQ(OpenSigUserFile(files, user, error), SigUserFileState::kOpen);
  }
  return files;
}

void UserFilesFixture::Close(UserFileSet& files) {
  for (FileHandle* handle : {&files.users, &files.qxusers, &files.sig_users}) {
    // Handles that were never opened are skipped, and each is reset afterwards, so a second Close
    // does nothing.
    if (*handle != kNoHandle) {
      EXPECT_EQ(CloseFile(*handle), kOk);
    }
    *handle = kNoHandle;
  }
}

// Both pointers are taken before this clock is installed; taken later, inner_ could be this object
// and SleepTicks would call itself without end.
CountingClock::CountingClock(ClockSource* inner)
    : previous_(&Clock()), inner_(inner != nullptr ? inner : &Clock()) {
  SetClockSource(this);
}

CountingClock::~CountingClock() {
  SetClockSource(previous_);
}

void CountingClock::SleepTicks(std::int64_t ticks) {
  waits.push_back(ticks);
  inner_->SleepTicks(ticks);
}

int CountingClock::RetryWaits() const {
  int count = 0;
  for (std::int64_t wait : waits) {
    count += wait == 4;
  }
  return count;
}

// Uninstalls the current clock for a moment to see the one beneath, then puts it back. Another
// thread asking for the time in between would get the host's clock.
ClockSource* RealClock() {
  ClockSource* installed = &Clock();
  SetClockSource(nullptr);
  ClockSource* real = &Clock();
  SetClockSource(installed);
  return real;
}

MillisecondClock::MillisecondClock() : previous_(&Clock()) {
  SetClockSource(this);
}

MillisecondClock::~MillisecondClock() {
  SetClockSource(previous_);
}

// Steady time does not jump when the system date is set, but its starting point is arbitrary, so
// only differences between ticks mean anything.
std::int64_t MillisecondClock::Ticks() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void MillisecondClock::SleepTicks(std::int64_t ticks) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ticks));
}

// The lock is taken in a child because POSIX locks belong to a process and never conflict within
// it. The child sends one byte through the pipe once it has the lock.
LockHolder::LockHolder(const std::string& host_path, std::int64_t offset, std::int64_t length,
                       int hold_ms) {
  int ready[2];
  if (pipe(ready) != 0) {
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    const int fd = open(host_path.c_str(), O_RDWR);
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = offset;
    range.l_len = length;
    // F_SETLK does not wait: if the range is already locked the child exits without sending its
    // byte, and holding_ stays false. _exit skips the exit handlers and buffered output inherited
    // from the test process.
    if (fd < 0 || fcntl(fd, F_SETLK, &range) != 0) {
      _exit(2);
    }
    const char held = 'L';
    if (write(ready[1], &held, 1) != 1) {
      _exit(3);
    }
    usleep(static_cast<useconds_t>(hold_ms) * 1000);
    range.l_type = F_UNLCK;
    fcntl(fd, F_SETLK, &range);
    _exit(0);
  }
  // With the parent's copy of the write end closed, a child that dies early shows up as end of
  // file.
  close(ready[1]);
  if (pid_ > 0) {
    pollfd wait_for{ready[0], POLLIN, 0};
    char held = 0;
    // poll also returns 1 when the child hangs up, but read then gives 0 bytes. The wait is
    // limited to ten seconds.
    holding_ = poll(&wait_for, 1, 10000) == 1 && read(ready[0], &held, 1) == 1 && held == 'L';
  }
  close(ready[0]);
}

LockHolder::~LockHolder() {
  // After a failed pipe or fork pid_ is -1, and kill with -1 would signal every process this one
  // may signal.
  if (pid_ <= 0) {
    return;
  }
  kill(pid_, SIGKILL);
  // Reaps the child; by then its lock is gone too, since the kernel drops a process's locks when
  // it ends, even in mid-hold.
  waitpid(pid_, nullptr, 0);
}

}  // namespace brmk::testing_records
