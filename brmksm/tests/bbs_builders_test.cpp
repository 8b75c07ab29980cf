/*
 * Checks the builders of binary BBS records against fixed bytes and numbers. The cases pin the
 * 8-byte MBF doubles, the day count, the 400-byte user record and the SIG user record, so that a
 * builder that moves a field is noticed here.
 */
#include "tests/support/bbs_builders.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "common/text.h"

namespace brmk::builders {
namespace {

using Mbf = std::array<std::uint8_t, 8>;

TEST(Builders, MbfDoublesHaveTheirKnownEncodings) {
  // The last byte is the exponent plus 128; the byte before it has the sign in its top bit, in
  // place of the mantissa's leading 1. 10 is 0.625 x 2^4, so the exponent is 0x84, and 0.625 is
  // binary .101, which leaves 0x20.
  const struct {
    double value;
    Mbf mbf;
  } cases[] = {
      {0.0, {0, 0, 0, 0, 0, 0, 0, 0}},        {1.0, {0, 0, 0, 0, 0, 0, 0x00, 0x81}},
      {-1.0, {0, 0, 0, 0, 0, 0, 0x80, 0x81}}, {0.5, {0, 0, 0, 0, 0, 0, 0x00, 0x80}},
      {10.0, {0, 0, 0, 0, 0, 0, 0x20, 0x84}}, {1000000.0, {0, 0, 0, 0, 0, 0x24, 0x74, 0x94}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MbfDouble(c.value), c.mbf) << c.value;
  }
}

TEST(Builders, DayNumbersCountFromTheFirstOf1980) {
  EXPECT_EQ(DayNumber(1980, 1, 1), 1);
  EXPECT_EQ(DayNumber(1979, 12, 31), 0);
  // 1980 is a leap year, so this is day 1 + 366.
  EXPECT_EQ(DayNumber(1981, 1, 1), 367);
  EXPECT_EQ(DayNumber(1979, 1, 1), -364);
}

TEST(Builders, UserRecordsPutEveryFieldAtItsOffset) {
  UserFields user;
  user.raw.fill(0xEE);
  user.name = "MARY";
  user.city_state = "DALLAS, TX";
  user.security_level = 200;
  user.times_called = 1234;
  user.messages_left = 70000;
  user.deleted = 'Y';
  user.birth_day_number = -1;
  user.extended_record = 7;
  user.total_bytes_uploaded = 1.0;
  const Bytes record = UsersRecord(user);
  ASSERT_EQ(record.size(), 400u);
  EXPECT_EQ(FieldText(record.data(), 25), "MARY");
  EXPECT_EQ(FieldText(record.data() + 25, 24), "DALLAS, TX");
  EXPECT_EQ(record[107], 200);
  EXPECT_EQ(GetInt16(record.data() + 108), 1234);
  // 70000 does not fit in 16 bits, so a count stored too narrow would fail here.
  EXPECT_EQ(GetInt32(record.data() + 148), 70000);
  EXPECT_EQ(record[224], 'Y');
  EXPECT_EQ(GetInt16(record.data() + 387), -1);
  EXPECT_EQ(GetInt16(record.data() + 389), 7);
  EXPECT_EQ(record[223], 0x81);  // exponent of the total bytes uploaded
  // Bytes no field covers keep what the raw record held.
  EXPECT_EQ(record[93], 0xEE);
  EXPECT_EQ(record[225], 0xEE);
  EXPECT_EQ(record[399], 0xEE);
}

TEST(Builders, SigUserRecordsHoldFourMapsAfterTheConferenceValues) {
  // 9 conferences: B = 2, 4 x 9 + 4 x 2 = 44 bytes.
  const Bytes record = SigUserRecord(9, {0, 8}, {1});
  ASSERT_EQ(record.size(), 44u);
  // The values take bytes 0 to 35 and each map two bytes, so the third map starts at 40.
  // Conference 8 is bit 0 of its second byte.
  EXPECT_EQ(record[40], 0x01);  // registration map
  EXPECT_EQ(record[41], 0x01);
  EXPECT_EQ(record[42], 0x02);  // co-SysOp map
  EXPECT_EQ(record[43], 0x00);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(record[static_cast<std::size_t>(i)], 0) << i;
  }
}

}  // namespace
}  // namespace brmk::builders
