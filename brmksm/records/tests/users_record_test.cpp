/*
 * Checks the conversion between the 400-byte USERS record and the decoded UserFields, mostly at
 * byte level. Encoding writes into an existing record rather than building a new one, so bytes
 * that belong to no decoded field must come through unchanged, and the tests prefill records to
 * see this. Decoding also applies rules to some values, and a date of birth is encoded from its
 * text or from the remembered day number, depending on whether the text changed.
 */
#include "brmksm/records/users_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "brmksm/records/tests/record_bytes.h"
#include "common/day_numbers.h"
#include "common/text.h"

namespace brmk {
namespace {

using testing_records::Bytes;
using testing_records::FieldBytes;
using testing_records::RawBytes;
using testing_records::Text;

UsersRecord FilledUsersRecord(std::uint8_t fill) {
  return testing_records::FilledRecord<UsersRecord>(fill);
}

// A user whose every field differs from its neighbours.
UserFields SampleUser() {
  UserFields u;
  u.name = "JOHN Q PUBLIC            ";
  u.city_state = "SPRINGFIELD, IL         ";
  u.password = "SECRET12    ";
  u.data_phone = "555-123-4567 ";
  u.voice_phone = "555-765-4321 ";
  u.last_called_yymmdd = "950615";
  u.protocol = "X";
  u.security_level = 200;
  u.times_called = 1234;
  u.screen_lines = 24;
  u.files_uploaded = 77;
  u.files_downloaded = -2;
  // Stored in eight bytes with the exponent last, biased by 128: 10.0 is 0.625 * 2^4, so that byte
  // is 0x84. The top mantissa bit is implied and its place holds the sign, which makes -1.0 end in
  // 0x80, 0x81.
  u.bytes_downloaded_today = 10.0;
  u.alias = "JQP                      ";
  u.messages_left = 0x01020304;
  u.files_downloaded_today = 999;
  u.private_files_ok = true;
  u.private_files_available = false;
  u.stealth = true;
  u.minutes_today = -50;
  u.expiration_yymmdd = "991231";
  u.total_bytes_downloaded = 1e6;
  u.total_bytes_uploaded = -1.0;
  u.deleted = "N";
  u.date_of_birth = "01/01/80";
  // Does not match the text, so encoding has to work out the day number from 01/01/80, which is 1.
  u.date_of_birth_stored = kInvalidDayNumber;
  return u;
}

struct Placed {
  int offset;
  Bytes bytes;
};

TEST(UsersRecord, EveryFieldLandsAtItsOffsetAndKeptBytesStay) {
  UsersRecord record = FilledUsersRecord(0xEE);
  EncodeUsersRecord(SampleUser(), 4321, record);
  const Bytes raw = RawBytes(record);
  // Integers are stored low byte first, negatives in two's complement: 1234 is 0x04D2 and gives D2
  // 04, -50 gives CE FF. The flags byte at 182 is 0x05 from private_files_ok (bit 0) and stealth
  // (bit 2).
  const std::vector<Placed> placed = {
      {0, Text("JOHN Q PUBLIC            ")},
      {25, Text("SPRINGFIELD, IL         ")},
      {49, Text("SECRET12    ")},
      {61, Text("555-123-4567 ")},
      {74, Text("555-765-4321 ")},
      {87, Text("950615")},
      {99, Text("X")},
      {107, Bytes{200}},
      {108, Bytes{0xD2, 0x04}},
      {110, Bytes{24}},
      {111, Bytes{77, 0}},
      {113, Bytes{0xFE, 0xFF}},
      {115, Bytes{0, 0, 0, 0, 0, 0, 0x20, 0x84}},
      {123, Text("JQP                      ")},
      {148, Bytes{4, 3, 2, 1}},
      {180, Bytes{0xE7, 0x03}},
      {182, Bytes{0x05}},
      {183, Bytes{0xCE, 0xFF}},
      {185, Text("991231")},
      {208, Bytes{0, 0, 0, 0, 0, 0x24, 0x74, 0x94}},
      {216, Bytes{0, 0, 0, 0, 0, 0, 0x80, 0x81}},
      {224, Text("N")},
      {387, Bytes{1, 0}},
      {389, Bytes{0xE1, 0x10}},
  };
  // Marks the bytes that some field accounts for; the gaps, such as 93 to 98 and 225 to 386, must
  // still hold the fill.
  std::vector<bool> written(kUserRecordBytes, false);
  for (const Placed& p : placed) {
    EXPECT_EQ(Bytes(raw.begin() + p.offset, raw.begin() + p.offset + p.bytes.size()), p.bytes)
        << "offset " << p.offset;
    for (std::size_t i = 0; i < p.bytes.size(); ++i) {
      written[p.offset + i] = true;
    }
  }
  for (int i = 0; i < kUserRecordBytes; ++i) {
    if (!written[i]) {
      EXPECT_EQ(raw[i], 0xEE) << "kept byte " << i;
    }
  }
}

TEST(UsersRecord, DecodesWhatItEncoded) {
  UsersRecord record = FilledUsersRecord(0x00);
  const UserFields written = SampleUser();
  EncodeUsersRecord(written, 1, record);
  UserFields read;
  DecodeUsersRecord(record, read);
  EXPECT_EQ(read.name, written.name);
  EXPECT_EQ(read.city_state, written.city_state);
  EXPECT_EQ(read.password, written.password);
  EXPECT_EQ(read.data_phone, written.data_phone);
  EXPECT_EQ(read.voice_phone, written.voice_phone);
  EXPECT_EQ(read.last_called, "06/15/95");
  EXPECT_EQ(read.last_called_yymmdd, "950615");
  EXPECT_EQ(read.protocol, "X");
  EXPECT_EQ(read.security_level, 200);
  EXPECT_EQ(read.times_called, 1234);
  EXPECT_EQ(read.screen_lines, 24);
  EXPECT_EQ(read.files_uploaded, 77);
  EXPECT_EQ(read.files_downloaded, -2);
  EXPECT_EQ(read.bytes_downloaded_today, 10.0);
  EXPECT_EQ(read.alias, written.alias);
  EXPECT_EQ(read.messages_left, 0x01020304);
  EXPECT_EQ(read.files_downloaded_today, 999);
  EXPECT_TRUE(read.private_files_ok);
  EXPECT_FALSE(read.private_files_available);
  EXPECT_TRUE(read.stealth);
  EXPECT_EQ(read.minutes_today, -50);
  EXPECT_EQ(read.expiration, "12/31/99");
  EXPECT_EQ(read.total_bytes_downloaded, 1e6);
  EXPECT_EQ(read.total_bytes_uploaded, -1.0);
  EXPECT_EQ(read.deleted, "N");
  EXPECT_EQ(read.date_of_birth, "01/01/80");
  EXPECT_EQ(read.date_of_birth_stored, 1);
}

TEST(UsersRecord, ARecordReadAndWrittenBackIsByteIdentical) {
  // Kept ranges full of arbitrary bytes (NULs included), fields holding what a BBS writes.
  UsersRecord record{};
  Bytes raw(kUserRecordBytes);
  for (int i = 0; i < kUserRecordBytes; ++i) {
    // 37 is odd, so 256 bytes in a row take on all 256 values, NUL included.
    raw[i] = static_cast<std::uint8_t>(i * 37 + 11);
  }
  std::memcpy(&record, raw.data(), sizeof record);
  // Decoding can lose the stored value of some of the fields set from here on, such as extra flag
  // bits or a large files_downloaded_today. Values that survive it let the whole record be
  // compared.
  record.security_level = 90;
  record.flags = 0x03;
  record.files_downloaded_today = {0x10, 0x00};
  std::memcpy(record.bytes_downloaded_today.data(),
              Bytes{0, 0, 0, 0, 0x38, 0xB4, 0x16, 0x95}.data(), 8);
  std::memcpy(record.total_bytes_downloaded.data(), Bytes{0, 0, 0, 0, 0, 0, 0, 0}.data(), 8);
  std::memcpy(record.total_bytes_uploaded.data(), Bytes{0, 0, 0, 0, 0, 0x24, 0x74, 0x94}.data(), 8);
  record.date_of_birth = {0x9B, 0xEE};  // -4453: a date of 1967

  const UsersRecord original = record;
  UserFields fields;
  DecodeUsersRecord(record, fields);
  EncodeUsersRecord(fields, GetInt16(record.ext_record.data()), record);
  EXPECT_EQ(RawBytes(record), RawBytes(original));
}

TEST(UsersRecord, ReadRules) {
  UsersRecord record = FilledUsersRecord(0x00);
  // 1234 is over what the read accepts and becomes 0, whereas 1000 further down is kept; the
  // encode in between stores the 0.
  record.files_downloaded_today = {0xD2, 0x04};  // 1234
  record.flags = 0xFF;
  // With level 0 the stored 10 minutes are ignored in favour of kMinutesOfLevelZero. That value is
  // then encoded, and at level 1 below it reads back as plain stored minutes.
  record.security_level = 0;
  record.minutes_today = {10, 0};
  UserFields fields;
  DecodeUsersRecord(record, fields);
  EXPECT_EQ(fields.files_downloaded_today, 0);
  EXPECT_TRUE(fields.private_files_ok && fields.private_files_available && fields.stealth);
  EXPECT_EQ(fields.minutes_today, kMinutesOfLevelZero);

  EncodeUsersRecord(fields, 1, record);
  EXPECT_EQ(record.files_downloaded_today, (std::array<std::uint8_t, 2>{0, 0}));
  EXPECT_EQ(record.flags, 0x07);

  record.files_downloaded_today = {0xE8, 0x03};  // 1000 reads as it is
  record.security_level = 1;
  DecodeUsersRecord(record, fields);
  EXPECT_EQ(fields.files_downloaded_today, 1000);
  EXPECT_EQ(fields.minutes_today, kMinutesOfLevelZero);  // what the encode above stored
}

TEST(UsersRecord, DatesOfBirth) {
  struct Case {
    std::int16_t stored;
    const char* shown;
  };
  // The shown year has two digits, so 01/01/03 alone does not tell 2003 from 1903; the remembered
  // day number keeps the century when the date is unchanged.
  const std::int16_t new_year_2003 = static_cast<std::int16_t>(DayNumberOfDate(2003, 1, 1));
  // The days count from 1 for 01/01/80, so 0 is the day before. The numbers -32768 and 31369 have
  // no date to show, yet they go back as stored as long as the text stays 00/00/00.
  for (const Case& c : {Case{1, "01/01/80"}, Case{0, "12/31/79"}, Case{-32768, "00/00/00"},
                        Case{31369, "00/00/00"}, Case{new_year_2003, "01/01/03"}}) {
    UsersRecord record = FilledUsersRecord(0x00);
    PutInt16(record.date_of_birth.data(), c.stored);
    UserFields fields;
    DecodeUsersRecord(record, fields);
    EXPECT_EQ(fields.date_of_birth, c.shown) << c.stored;
    // Unchanged, the stored day number goes back as it was (2003 included).
    EncodeUsersRecord(fields, 1, record);
    EXPECT_EQ(GetInt16(record.date_of_birth.data()), c.stored);
    // Changed, the text's day number is written.
    fields.date_of_birth = "07/04/76";
    EncodeUsersRecord(fields, 1, record);
    EXPECT_EQ(GetInt16(record.date_of_birth.data()), DayNumberOfDate(1976, 7, 4));
  }
}

TEST(UsersRecord, ShortTextsReplaceOnlyTheirCharacters) {
  UsersRecord record = FilledUsersRecord(0x00);
  std::memcpy(record.name.data(), "ABCDEFGHIJKLMNOPQRSTUVWXY", 25);
  std::memcpy(record.last_called.data(), "950615", 6);
  UserFields fields;
  DecodeUsersRecord(record, fields);
  fields.name = "BOB";
  fields.last_called_yymmdd = "";
  fields.protocol = "";
  // Changed after the decode, so an empty text that wrote anything would be noticed.
  record.protocol = 'G';
  fields.city_state = std::string(30, 'C');  // longer than its 24 bytes: cut
  EncodeUsersRecord(fields, 1, record);
  // Characters past the end of the text keep their old bytes, so a caller that wants the old name
  // gone has to pad the text to 25 characters.
  EXPECT_EQ(FieldBytes(record.name), "BOBDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(FieldBytes(record.last_called), "950615");
  EXPECT_EQ(record.protocol, 'G');
  EXPECT_EQ(FieldBytes(record.city_state), std::string(24, 'C'));
  EXPECT_EQ(record.password[0], 0);  // the next field is untouched
}

}  // namespace
}  // namespace brmk
