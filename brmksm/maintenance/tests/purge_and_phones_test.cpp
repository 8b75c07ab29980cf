/*
 * Runs the purge and the phone layout directly on a user file and checks the bytes they leave.
 * Both rewrite BBS/USERS in place of the old file: the purge only sets deleted flags, which a pack
 * acts on later, and the phone run changes just the two phone fields. Each reports its progress
 * through an optional callback and returns how many users it changed. A run with nothing to
 * change, or one whose rewrite fails, has to leave the file as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brmksm/maintenance/phone_formats.h"
#include "brmksm/maintenance/purge_users.h"
#include "brmksm/maintenance/tests/maintenance_bbs.h"
#include "common/text.h"

namespace brmk::brmksm {
namespace {

using test::MaintenanceBbs;
using test::NumberedUser;
namespace b = brmk::builders;

// Gives one character per user, in record order, from the flag at offset 224 of each 400-byte
// record.
std::string Deleted(const MaintenanceBbs& bbs) {
  const b::Bytes users = bbs.Read("BBS/USERS");
  std::string flags;
  for (std::size_t at = 224; at < users.size(); at += 400) {
    flags += static_cast<char>(users[at]);
  }
  return flags;
}

TEST(PurgeUsers, MarksTheUsersBeforeTheCutOffBelowTheLevelAndNeverRecordOne) {
  const struct {
    const char* last_called;
    int level;
    char deleted;
  } users[] = {
      {"000000", 0, 'N'},   // the SysOp's record stays, whatever its date and level
      {"941231", 10, 'N'},  // goes
      {"950101", 10, 'N'},  // on the cut-off day: stays
      {"941231", 20, 'N'},  // at the level kept: stays
      {"000000", 10, 'N'},  // never called: goes
      {"991231", 10, 'Y'},  // marked already, not matching: stays marked
      {"000101", 10, 'N'},  // 2000: after 1995, stays
  };
  std::vector<b::UserFields> fields;
  for (const auto& user : users) {
    // The size is read before the push, so the first row becomes user 1 and the names in the file
    // follow the order of the table.
    fields.push_back(NumberedUser(static_cast<int>(fields.size()) + 1));
    fields.back().last_called = user.last_called;
    fields.back().security_level = user.level;
    fields.back().deleted = user.deleted;
  }
  MaintenanceBbs bbs(fields);
  std::vector<std::string> names;
  const PurgeOutcome outcome =
      PurgeUsers(bbs.files(), YymmddOfTypedDate("010195"), 20,
                 [&](std::string_view name) { names.push_back(TrimRight(name)); });
  ASSERT_TRUE(outcome.end.ok());
  // User 6 was marked beforehand and is neither counted nor named, though the flag stays Y below.
  EXPECT_EQ(outcome.purged, 2);
  EXPECT_EQ(names, (std::vector<std::string>{"USER 2", "USER 5"}));
  EXPECT_EQ(Deleted(bbs), "NYNNYYN");
  EXPECT_FALSE(bbs.dir().Exists("BBS/USERS.BUF"));

  // Nobody left to purge: the file is not touched.
  const b::Bytes after = bbs.Read("BBS/USERS");
  // No level is below 0, so the rule matches nobody, not even the users who never called. The
  // callback may be null.
  EXPECT_EQ(PurgeUsers(bbs.files(), "950101", 0, nullptr).purged, 0);
  EXPECT_EQ(bbs.Read("BBS/USERS"), after);
}

TEST(StandardizePhones, LaysOutBothPhonesOfEveryUserAndNothingElse) {
  std::vector<b::UserFields> users;
  // With 205 users the progress calls fall at 100 and 200, and the last five bring no call of
  // their own.
  for (int i = 1; i <= 205; ++i) {
    users.push_back(NumberedUser(i));
    users.back().data_phone = "(800)555-1212";
    users.back().voice_phone = "555.1212";
  }
  // User 8's voice phone has no digit in it, so the field is expected to come out blank.
  users[7].voice_phone = "NONE";
  MaintenanceBbs bbs(users);
  b::Bytes expected = bbs.Read("BBS/USERS");
  for (std::size_t at = 0; at < expected.size(); at += 400) {
    // The data phone is at offset 61 and the voice phone at 74, 13 characters each. Ten digits are
    // laid out as 3, 3 and 4 with a hyphen before the last group, seven as 3 and 4 with a space.
    PutField(expected.data() + at + 61, 13, " 800 555-1212");
    PutField(expected.data() + at + 74, 13, " 555 1212");
  }
  PutField(expected.data() + 7 * 400 + 74, 13, "");
  std::vector<std::int64_t> counts;
  const PhoneOutcome outcome =
      StandardizePhones(bbs.files(), [&](std::int64_t i) { counts.push_back(i); });
  ASSERT_TRUE(outcome.end.ok());
  // Users are counted, not fields: both phones change in each record, yet the count is 205 and not
  // 410.
  EXPECT_EQ(outcome.changed, 205);
  EXPECT_EQ(bbs.Read("BBS/USERS"), expected);
  EXPECT_EQ(counts, (std::vector<std::int64_t>{100, 200}));

  // A second run changes nothing.
  EXPECT_EQ(StandardizePhones(bbs.files(), nullptr).changed, 0);
  EXPECT_EQ(bbs.Read("BBS/USERS"), expected);
}

TEST(PurgeAndPhones, AFailedRewriteLeavesUsersAsItWas) {
  std::vector<b::UserFields> users = {NumberedUser(1), NumberedUser(2)};
  // The old date, with a keep level of 255, makes user 2 match the purge, and the phone without a
  // space needs a new layout. Without such work neither operation would rewrite the file, and
  // there would be no write to fail.
  users[1].last_called = "900101";
  users[1].data_phone = "5551212";
  MaintenanceBbs bbs(users, true);
  EXPECT_GT(test::ExpectAllOrNothing(
                bbs, [&] { return PurgeUsers(bbs.files(), "950101", 255, nullptr).end; }),
            4);
  EXPECT_GT(
      test::ExpectAllOrNothing(bbs, [&] { return StandardizePhones(bbs.files(), nullptr).end; }),
      4);
}

}  // namespace
}  // namespace brmk::brmksm
