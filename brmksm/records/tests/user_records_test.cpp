/*
 * Runs the reading, writing and appending of users on files in a fixture directory, then compares
 * the loaded user and the bytes left on disk. A read takes the 400-byte USERS record first; the
 * extended record number in it picks the QXUSERS.INF record and the SIG user record, so one user
 * spans three files. A write is accepted for the record the user was read from, or for a user
 * marked new. In a SIG of nine conferences a SIG user record has 44 bytes, with the registration
 * map at 40 and the co-SysOp map at 42.
 */
#include "brmksm/records/user_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "brmksm/records/tests/record_bytes.h"
#include "brmksm/records/tests/user_files_fixture.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/sig_files.h"
#include "common/text.h"
#include "tests/support/headless_driver.h"

namespace brmk {
namespace {

using testing_records::Bytes;
using testing_records::CountingClock;
using testing_records::FieldBytes;
using testing_records::RawBytes;
using testing_records::SampleQxUsersRecord;
using testing_records::SampleUsersRecord;
using testing_records::UserFilesFixture;

// Writes the user back to record `record`, which a write of a user read before keeps.
UserWrite WriteBack(UserFileSet& files, CurrentUser& user, std::int32_t record) {
  // WriteUserRecord takes the number by reference and stores the claimed number there for a new
  // user. Here that would land in the by-value copy and be lost, so the append test calls
  // WriteUserRecord directly for its first write.
  return WriteUserRecord(files, user, record);
}

// Rewrites record `record` of USERS in the fixture with a changed extended record number.
void StoreExtRecord(UserFilesFixture& bbs, int record, int ext_record) {
  Bytes all = bbs.Bytes("USERS");
  // Records count from 1, and the number is a little-endian 16-bit value at byte 389 of its
  // record: for record 3 that is 2 * 400 + 389 = 1189.
  PutInt16(all.data() + (record - 1) * kUserRecordBytes + 389, ext_record);
  bbs.dir.WriteBytes("USERS", all);
}

TEST(ReadUserRecord, AnEmptyUsersFileGivesOneRecordAndABlankUser) {
  UserFilesFixture bbs(0);
  // With no bytes in USERS the transfer reports a record beyond the end, which ReadUserRecord
  // accepts for record 1 alone. It returns before QXUSERS.INF or the maps are touched, so the
  // field values checked below are those of a cleared user.
  bbs.dir.WriteBytes("USERS", {});
  test::HeadlessSession session;
  session.Run([&] {
    UserFileSet files = bbs.Open(1);
    EXPECT_EQ(files.record_count, 1);
    bbs.user.fields.name = "LEFT OVER";
    EXPECT_EQ(ReadUserRecord(files, bbs.user, 1), UserRead::kWhole);
    EXPECT_EQ(bbs.user.fields.name, "");
    EXPECT_EQ(bbs.user.fields.date_of_birth, "00/00/00");
    EXPECT_EQ(bbs.user.fields.protocol, "Z");
    EXPECT_EQ(bbs.user.ext_record, 1);
    bbs.Close(files);
  });
  EXPECT_FALSE(bbs.ended);
  EXPECT_TRUE(session.Tones().empty());
}

TEST(ReadUserRecord, AnExtendedRecordNumberOutsideTheFileIsReplacedByTheRecordNumber) {
  struct Case {
    int stored, used;
  };
  UserFilesFixture bbs(500);
  test::HeadlessSession session;
  session.Run([&] {
    // Valid numbers run from 1 to the record count. 501 is one past the 500 users and 0 one below
    // the range, so both fall back to record 3, while 500 is the last that is used as stored.
    for (const Case& c :
         {Case{7000, 3}, Case{501, 3}, Case{0, 3}, Case{-5, 3}, Case{500, 500}, Case{10, 10}}) {
      StoreExtRecord(bbs, 3, c.stored);
      UserFileSet files = bbs.Open(1);
      ASSERT_EQ(ReadUserRecord(files, bbs.user, 3), UserRead::kWhole);
      EXPECT_EQ(bbs.user.ext_record, c.used) << c.stored;
      EXPECT_EQ(TrimRight(bbs.user.qx.street1), "STREET " + std::to_string(c.used)) << c.stored;
      bbs.Close(files);
    }
  });
  EXPECT_FALSE(bbs.ended);
}

TEST(ReadUserRecord, LoadsAllThreeRecordsAndAddsAutomaticRegistrationsInMemoryOnly) {
  UserFilesFixture bbs(5);
  // User 4 (security level 14): registered in conference 5 and co-SysOp in 8 on file.
  const std::int64_t record_bytes = SigUserRecordBytes(9);
  Bytes sig = bbs.Bytes("sig0000.usr");
  // User 4's maps start at 3 * 44 + 40 = 172. Conference c is bit c % 8 of byte c / 8 in its map:
  // 5 gives 0x20 in the first byte, and 8 gives 0x01 in the second byte of the co-SysOp map.
  const std::int64_t maps = 3 * record_bytes + RegistrationMapOffset(9);
  sig[maps] = 0x20;
  sig[maps + 1] = 0x00;
  sig[maps + 2] = 0x00;
  sig[maps + 3] = 0x01;
  bbs.dir.WriteBytes("sig0000.usr", sig);

  test::HeadlessSession session;
  session.Run([&] {
    UserFileSet files = bbs.Open(1);
    ASSERT_EQ(ReadUserRecord(files, bbs.user, 4), UserRead::kWhole);
    const CurrentUser& u = bbs.user;
    EXPECT_EQ(u.fields.name, "USER 4                   ");
    EXPECT_EQ(u.fields.security_level, 14);
    EXPECT_EQ(u.fields.last_called, "03/15/95");
    EXPECT_EQ(u.fields.total_bytes_downloaded, 1e6 + 4);
    EXPECT_EQ(u.qx.city.substr(0, 6), "CITY 4");
    EXPECT_EQ(u.qx.cost_per_hour, 1.5f);
    EXPECT_EQ(RawBytes(u.users_raw), RawBytes(SampleUsersRecord(4)));
    EXPECT_EQ(RawBytes(u.qx_raw), RawBytes(SampleQxUsersRecord(4)));
    // Conference 1 (level 10) is registered automatically, conference 3 (level 30) is not.
    EXPECT_EQ(u.registration, (ConferenceMap{0x22, 0x00}));
    EXPECT_EQ(u.co_sysop, (ConferenceMap{0x00, 0x01}));
    bbs.Close(files);
  });
  // The added bit for conference 1 lives in memory until the user is written: WriteUserRecord
  // stores the maps as they stand there, additions included.
  EXPECT_EQ(bbs.Bytes("sig0000.usr"), sig);
}

TEST(ReadUserRecord, SearchPassAndPrintingVariants) {
  UserFilesFixture bbs(3);
  test::HeadlessSession session;
  session.Run([&] {
    UserFileSet files = bbs.Open(1);
    // A marker for the conference data: reads other than kFull skip ReadConferenceMaps and the
    // automatic registrations, so it has to survive both reads below.
    bbs.user.registration = {0xAA, 0x01};
    ASSERT_EQ(ReadUserRecord(files, bbs.user, 2, ReadVariant::kSearchPass), UserRead::kWhole);
    EXPECT_EQ(RawBytes(bbs.user.users_raw), RawBytes(SampleUsersRecord(2)));
    EXPECT_EQ(RawBytes(bbs.user.qx_raw), RawBytes(SampleQxUsersRecord(2)));
    EXPECT_EQ(bbs.user.fields.name, "");  // not decoded

    ASSERT_EQ(ReadUserRecord(files, bbs.user, 2, ReadVariant::kPrinting), UserRead::kWhole);
    EXPECT_EQ(bbs.user.fields.name, "USER 2                   ");
    EXPECT_EQ(bbs.user.registration, (ConferenceMap{0xAA, 0x01}));  // conference data untouched
    bbs.Close(files);
  });
}

TEST(ReadUserRecord, MapsBeyondTheEndOfTheSigUserFileReadAsClear) {
  UserFilesFixture bbs(3);
  test::HeadlessSession session;
  CountingClock clock;
  session.Run([&] {
    UserFileSet files = bbs.Open(1);
    ASSERT_EQ(ReadUserRecord(files, bbs.user, 2), UserRead::kWhole);
    ASSERT_NE(bbs.user.co_sysop, (ConferenceMap{0, 0}));  // the sample bytes of record 2
    // The file now ends after the first byte of user 2's registration map.
    const Bytes sig = bbs.Bytes("sig0000.usr");
    // One record of 44 bytes precedes user 2's, so the maps start at 84. Keeping 85 bytes leaves
    // one of the four map bytes in the file; the buffer starts as zeros, so the three missing ones
    // read as clear bits and the read still counts as whole.
    const std::size_t maps = 44 + 40;
    bbs.dir.WriteBytes("sig0000.usr", Bytes(sig.begin(), sig.begin() + maps + 1));
    ASSERT_EQ(ReadUserRecord(files, bbs.user, 2), UserRead::kWhole);
    EXPECT_EQ(bbs.user.registration, (ConferenceMap{sig[maps], 0}));
    EXPECT_EQ(bbs.user.co_sysop, (ConferenceMap{0, 0}));
    bbs.Close(files);
  });
  EXPECT_EQ(clock.RetryWaits(), 0);  // a read past the end is not retried
}

TEST(WriteUserRecord, AUserReadAndWrittenBackLeavesEveryFileByteIdentical) {
  UserFilesFixture bbs(6);
  const Bytes users = bbs.Bytes("USERS");
  const Bytes qx = bbs.Bytes("QXUSERS.INF");
  const Bytes sig = bbs.Bytes("sig0000.usr");
  test::HeadlessSession session;
  session.Run([&] {
    UserFileSet files = bbs.Open(1);
    // Registrations added by a read are stored by the next write, so they could change sig0000.usr
    // although nothing was edited.
    files.auto_registration.assign(2, 0);  // no registration is added on reading
    for (int r : {1, 5, 6}) {
      ASSERT_EQ(ReadUserRecord(files, bbs.user, r), UserRead::kWhole);
      ASSERT_EQ(WriteBack(files, bbs.user, r), UserWrite::kWritten);
    }
    bbs.Close(files);
  });
  EXPECT_EQ(bbs.Bytes("USERS"), users);
  EXPECT_EQ(bbs.Bytes("QXUSERS.INF"), qx);
  EXPECT_EQ(bbs.Bytes("sig0000.usr"), sig);
}

TEST(WriteUserRecord, StoresChangedFieldsOfTheOneUserOnly) {
  UserFilesFixture bbs(4);
  const Bytes users = bbs.Bytes("USERS");
  const Bytes qx = bbs.Bytes("QXUSERS.INF");
  const Bytes sig = bbs.Bytes("sig0000.usr");
  test::HeadlessSession session;
  session.Run([&] {
    UserFileSet files = bbs.Open(1);
    StoreExtRecord(bbs, 2, 3);  // user 2 owns the third QXUSERS.INF and SIG user record
    ASSERT_EQ(ReadUserRecord(files, bbs.user, 2), UserRead::kWhole);
    bbs.user.fields.name = "RENAMED";
    bbs.user.fields.files_downloaded_today = 1234;
    bbs.user.qx.city = "ELSEWHERE";
    bbs.user.registration = {0x00, 0x01};
    bbs.user.co_sysop = {0x80, 0x00};
    ASSERT_EQ(WriteBack(files, bbs.user, 2), UserWrite::kWritten);
    bbs.Close(files);
  });
  const Bytes users_now = bbs.Bytes("USERS");
  const Bytes qx_now = bbs.Bytes("QXUSERS.INF");
  const Bytes sig_now = bbs.Bytes("sig0000.usr");
  // Offsets count from the start of USERS, so user 2's record begins at 400: seven characters of
  // name, files_downloaded_today at 400 + 180 and the extended record number at 400 + 389. The
  // last differs because `users` was taken before StoreExtRecord changed it.
  for (std::size_t i = 0; i < users.size(); ++i) {
    const bool in_name = i >= 400 && i < 407;
    const bool in_files_today = i == 580 || i == 581;
    const bool in_ext = i == 789 || i == 790;
    if (!in_name && !in_files_today && !in_ext) {
      ASSERT_EQ(users_now[i], users[i]) << i;
    }
  }
  EXPECT_EQ(std::string(users_now.begin() + 400, users_now.begin() + 425),
            "RENAMED" + std::string(users.begin() + 407, users.begin() + 425));
  // The write stores 1234 as given, but decoding it again would turn it into 0, so the check looks
  // at the bytes.
  EXPECT_EQ(GetInt16(users_now.data() + 580), 1234);
  EXPECT_EQ(GetInt16(users_now.data() + 789), 3);
  Bytes qx_expected = qx;
  std::memcpy(qx_expected.data() + 800 + 98, "ELSEWHERE                ", 25);
  EXPECT_EQ(qx_now, qx_expected);
  Bytes sig_expected = sig;
  // User 2 uses extended record 3, so its maps follow two 44-byte records and 40 bytes: 128.
  const std::size_t maps = 2 * 44 + 40;
  sig_expected[maps] = 0x00;
  sig_expected[maps + 1] = 0x01;
  sig_expected[maps + 2] = 0x80;
  sig_expected[maps + 3] = 0x00;
  EXPECT_EQ(sig_now, sig_expected);
}

TEST(WriteUserRecord, ANewUserIsAppendedWithAWholeSigUserRecordOnItsFirstWrite) {
  UserFilesFixture bbs(3);
  test::HeadlessSession session;
  session.Run([&] {
    UserFileSet files = bbs.Open(1);
    // Add User: shown as record 4 from a cleared user; the record it gets is the file's.
    ASSERT_EQ(ReadUserRecord(files, bbs.user, 3), UserRead::kWhole);
    ClearUserFields(bbs.user);
    files.record_count = 4;
    bbs.user.registration = {0x02, 0x00};  // set by a level typed for the new user
    bbs.user.co_sysop = {0x00, 0x00};
    // Sends the write to AppendNewUser. Without it the write is refused with kNotRead, because the
    // user last read was record 3, not 4.
    bbs.user.new_user = true;
    bbs.user.fields.name = "NEW USER";
    std::int32_t record = 4;
    // The SIG user file is still sized for three users: the write extends it.
    ASSERT_EQ(WriteUserRecord(files, bbs.user, record), UserWrite::kWritten);
    EXPECT_EQ(record, 4);
    EXPECT_EQ(bbs.user.ext_record, 4);
    EXPECT_EQ(bbs.user.read_record, 4);
    EXPECT_FALSE(bbs.user.new_user);
    // A new user's SIG user record is written whole from zero bytes, so the 40 bytes before the
    // maps are defined too; the registration map {0x02, 0x00} starts at 40.
    Bytes expected(44, 0);
    expected[40] = 0x02;
    EXPECT_EQ(bbs.RecordBytes("sig0000.usr", 4, 44), expected);

    // Later writes store the maps from memory and leave the rest of the record alone.
    Bytes sig = bbs.Bytes("sig0000.usr");
    // Marks a byte of record 4 outside the maps. Once new_user is off, a write stores bytes 40 to
    // 43 of the record alone, so the marker has to remain.
    sig[3 * 44] = 0x77;
    bbs.dir.WriteBytes("sig0000.usr", sig);
    bbs.user.co_sysop = {0x01, 0x00};
    ASSERT_EQ(WriteBack(files, bbs.user, 4), UserWrite::kWritten);
    expected[0] = 0x77;
    expected[42] = 0x01;
    EXPECT_EQ(bbs.RecordBytes("sig0000.usr", 4, 44), expected);
    EXPECT_EQ(bbs.Bytes("USERS").size(), 4u * 400);
    EXPECT_EQ(bbs.Bytes("QXUSERS.INF").size(), 4u * 400);
    EXPECT_EQ(TrimRight(FieldBytes(bbs.user.users_raw.name)), "NEW USER");

    // Reading a user ends a pending new one.
    bbs.user.new_user = true;
    ASSERT_EQ(ReadUserRecord(files, bbs.user, 1), UserRead::kWhole);
    EXPECT_FALSE(bbs.user.new_user);
    bbs.Close(files);
  });
}

TEST(AccessExtRecord, AQxUsersRecordBeyondTheFileStartsBlank) {
  UserFilesFixture bbs(3);
  test::HeadlessSession session;
  CountingClock clock;
  session.Run([&] {
    UserFileSet files = bbs.Open(1);
    ASSERT_EQ(ReadUserRecord(files, bbs.user, 1), UserRead::kWhole);
    bbs.dir.WriteBytes("QXUSERS.INF", {});
    // Reading beyond the end is no error, so the read is whole and the user may be written back;
    // the raw record is zeroed and the decoded QXUSERS.INF fields keep their cleared values.
    ASSERT_EQ(ReadUserRecord(files, bbs.user, 2), UserRead::kWhole);
    EXPECT_EQ(bbs.user.qx.city, std::string(25, ' '));
    EXPECT_EQ(bbs.user.qx.cost_per_hour, 0.0f) << "nothing of user 1";
    EXPECT_EQ(RawBytes(bbs.user.qx_raw), Bytes(400, 0));
    EXPECT_EQ(bbs.user.fields.name, "USER 2                   ");
    bbs.Close(files);
  });
  EXPECT_FALSE(bbs.ended);
  EXPECT_EQ(clock.RetryWaits(), 0);
}

TEST(AccessExtRecord, AMissingQxUsersFileIsCreated) {
  UserFilesFixture bbs(3);
  std::remove(bbs.Path("QXUSERS.INF").c_str());
  test::HeadlessSession session;
  session.Run([&] {
    UserFileSet files = bbs.Open(1);
    ASSERT_EQ(ReadUserRecord(files, bbs.user, 2), UserRead::kWhole);
    EXPECT_EQ(bbs.user.qx.city, std::string(25, ' '));
    bbs.user.qx.city = "NEWTOWN";
    ASSERT_EQ(WriteBack(files, bbs.user, 2), UserWrite::kWritten);
    bbs.Close(files);
  });
  EXPECT_FALSE(bbs.ended);
  const Bytes qx = bbs.Bytes("QXUSERS.INF");
  ASSERT_EQ(qx.size(), 800u);
  EXPECT_EQ(std::string(qx.begin() + 400 + 98, qx.begin() + 400 + 123),
            "NEWTOWN                  ");
}

TEST(SigUserFile, FailedTransfersAreRetried21TimesAndThenGivenUpSilently) {
  UserFilesFixture bbs(3);
  test::HeadlessSession session;
  CountingClock clock;
  session.Run([&] {
    UserFileSet files = bbs.Open(0);
    Bytes out = {1, 2};
    InjectFault("write", kDeviceError);
    // The error comes back to the caller once the retries are used up. WriteConferenceMaps
    // discards it, so the write of a user goes on to USERS even when the maps could not be stored.
    EXPECT_EQ(TransferSigUserBytes(files, 0, out.data(), out.size(), Transfer::kWrite),
              kDeviceError);
    ClearFaults();
    bbs.Close(files);
  });
  EXPECT_EQ(clock.RetryWaits(), 21);
  EXPECT_FALSE(bbs.ended);
  EXPECT_TRUE(session.Tones().empty());
}

TEST(OpenSigUserFile, ExtendsTheFileToTheRecordCountAndNeverCutsIt) {
  struct Case {
    const char* name;
    std::int64_t existing;  // bytes; -1 = no file
    SigUserFileState state;
    std::int64_t length;  // afterwards
  };
  // 500 users of a SIG of 9 conferences: 44-byte records, 22000 bytes.
  for (const Case& c : {Case{"missing", -1, SigUserFileState::kOpen, 22000},
                        Case{"shorter", 20 * 44, SigUserFileState::kOpen, 22000},
                        Case{"longer", 700 * 44, SigUserFileState::kOpen, 700 * 44},
                        Case{"exact", 22000, SigUserFileState::kOpen, 22000},
                        Case{"uneven", 1000, SigUserFileState::kUnevenLength, 1000}}) {
    UserFilesFixture bbs(500);
    if (c.existing < 0) {
      std::remove(bbs.Path("sig0000.usr").c_str());
    } else {
      bbs.dir.WriteBytes("sig0000.usr", testing_records::SigUserFileBytes(c.existing));
    }
    test::HeadlessSession session;
    session.Run([&] {
      UserFileSet files = bbs.Open(1, false);
      // Maps of the wrong size with bits set: OpenSigUserFile has to replace them with two zero
      // bytes each, which it does before opening, so this holds for a refused file too.
      bbs.user.registration = {0xFF};
      bbs.user.co_sysop = {0xFF, 0xFF, 0xFF};
      int error = -1;
      ASSERT_EQ(OpenSigUserFile(files, bbs.user, error), c.state) << c.name;
      // An uneven length is told by the state alone: 1000 bytes are 22 records of 44 and 32 bytes
      // over, yet no file operation failed, so the error is 0.
      EXPECT_EQ(error, 0) << c.name;
      EXPECT_EQ(files.sig_users != kNoHandle, c.state == SigUserFileState::kOpen) << c.name;
      EXPECT_EQ(files.sig_user_path, bbs.Path("sig0000.usr"));
      EXPECT_EQ(bbs.user.registration, (ConferenceMap{0, 0}));
      EXPECT_EQ(bbs.user.co_sysop, (ConferenceMap{0, 0}));
      bbs.Close(files);
    });
    Bytes expected = testing_records::SigUserFileBytes(std::max<std::int64_t>(c.existing, 0));
    expected.resize(static_cast<std::size_t>(c.length), 0);
    EXPECT_EQ(bbs.Bytes("sig0000.usr"), expected) << c.name;
  }
}

TEST(OpenSigUserFile, AFailedExtensionLeavesTheFileAsItWas) {
  UserFilesFixture bbs(500);
  const Bytes before = testing_records::SigUserFileBytes(20 * 44);
  bbs.dir.WriteBytes("sig0000.usr", before);
  test::HeadlessSession session;
  session.Run([&] {
    UserFileSet files = bbs.Open(1, false);
    int error = 0;
    // From 880 to 22000 bytes 21120 zeros are needed, in pieces of 4096: five full ones and one of
    // 640. Two pieces are already written when the third fails, and ExtendWithZeroBytes sets the
    // length back to 880.
    InjectFault("write", kDiskFull, 2, 1);  // the third piece of zero bytes
    EXPECT_EQ(OpenSigUserFile(files, bbs.user, error), SigUserFileState::kCannotExtend);
    ClearFaults();
    EXPECT_EQ(error, kDiskFull);
    EXPECT_EQ(files.sig_users, kNoHandle);
    bbs.Close(files);
  });
  EXPECT_EQ(bbs.Bytes("sig0000.usr"), before);
}

TEST(OpenSigUserFile, ASigWithoutConferencesHasAnEmptyFile) {
  UserFilesFixture bbs(5, 0);
  test::HeadlessSession session;
  session.Run([&] {
    // No conferences means maps and records of zero bytes: the file is opened but its target
    // length is 0, the length check skips its division by the record size, and reads and writes of
    // the maps transfer nothing.
    UserFileSet files = bbs.Open(1);
    EXPECT_NE(files.sig_users, kNoHandle);
    ASSERT_EQ(ReadUserRecord(files, bbs.user, 2), UserRead::kWhole);
    EXPECT_TRUE(bbs.user.registration.empty());
    ASSERT_EQ(WriteBack(files, bbs.user, 2), UserWrite::kWritten);
    bbs.Close(files);
  });
  EXPECT_TRUE(bbs.Bytes("sig0000.usr").empty());
  EXPECT_FALSE(bbs.ended);
}

}  // namespace
}  // namespace brmk
