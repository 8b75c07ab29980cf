/*
 * Checks the sizes and offsets of SIG user records, mostly around multiples of 8 conferences,
 * where the maps grow by a byte.
 */
#include "brmksm/records/sig_user_record.h"

#include <gtest/gtest.h>

namespace brmk {
namespace {

TEST(SigUserRecord, Geometry) {
  struct Case {
    int conferences, map_bytes, record_bytes, registration_offset;
  };
  // 300 conferences need 38 map bytes, so a record has 1200 + 4 * 38 = 1352 bytes.
  for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 1, 8, 6}, Case{8, 1, 36, 34}, Case{9, 2, 44, 40},
                        Case{16, 2, 72, 68}, Case{300, 38, 1352, 1276}}) {
    EXPECT_EQ(ConferenceMapBytes(c.conferences), c.map_bytes) << c.conferences;
    EXPECT_EQ(SigUserRecordBytes(c.conferences), c.record_bytes) << c.conferences;
    EXPECT_EQ(RegistrationMapOffset(c.conferences), c.registration_offset) << c.conferences;
  }
  EXPECT_EQ(SigUserRecordOffset(9, 1), 0);
  // Two records of 44 bytes precede record 3.
  EXPECT_EQ(SigUserRecordOffset(9, 3), 88);
}

}  // namespace
}  // namespace brmk
