/*
 * Packs small BBS directories with PackUserFiles and compares the resulting files byte for byte. A
 * pack drops the users marked deleted, renumbers the rest from 1, and brings each one's extended
 * and SIG records to the new number through the pointer in the user record, before both indexes
 * are built again. The tests also cover the progress calls, pointers that lead nowhere, and the
 * cases in which a pack refuses or has nothing to do. In those cases, and when a step fails, the
 * files have to stay as they were.
 */
#include "brmksm/maintenance/pack_users.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "brmksm/maintenance/tests/maintenance_bbs.h"
#include "common/text.h"

namespace brmk::brmksm {
namespace {

using test::MaintenanceBbs;
using test::NumberedUser;
namespace b = brmk::builders;

// `deleted` holds user numbers counted from 1; a number outside 1 to 6 would index past the
// vector.
std::vector<b::UserFields> SixUsers(std::initializer_list<int> deleted) {
  std::vector<b::UserFields> users;
  for (int i = 1; i <= 6; ++i) {
    users.push_back(NumberedUser(i));
  }
  for (int d : deleted) {
    users[static_cast<std::size_t>(d - 1)].deleted = 'Y';
  }
  return users;
}

TEST(PackUsers, KeptUsersTakeTheirRecordsInEveryFileAlong) {
  std::vector<b::UserFields> users = SixUsers({2, 5});
  users[5].extended_record = 3;  // user 6 shares user 3's records: both carry them
  MaintenanceBbs bbs(users);
  // Read before the pack, to be compared with the two backups afterwards.
  const b::Bytes old_users = bbs.Read("BBS/USERS");
  const b::Bytes old_qx = bbs.Read("BBS/QXUSERS.INF");
  std::vector<PackPass> passes;
  const PackOutcome outcome =
      PackUserFiles(bbs.files(), {.pass = [&](PackPass pass, int) { passes.push_back(pass); }});
  ASSERT_EQ(outcome.end.kind, OperationEnd::kDone) << outcome.end.failed_dos_path;
  EXPECT_EQ(outcome.users_before, 6);
  EXPECT_EQ(outcome.users_kept, 4);

  // Position i - 1 describes the user who ends up in record i. Old user 6 becomes user 4 and
  // brings the contents of extended record 3, the same as old user 3, who becomes user 2.
  const int old_numbers[] = {1, 3, 4, 6};
  const int old_extended[] = {1, 3, 4, 3};
  const b::Bytes new_users = bbs.Read("BBS/USERS");
  ASSERT_EQ(new_users.size(), 4u * 400);
  for (int i = 1; i <= 4; ++i) {
    const int old = old_numbers[i - 1];
    // The expected record is the old one with a single change: the 16-bit pointer at offset 389
    // now equals the user's own new number. Shared records are copied for each user, so after a
    // pack no two users point at the same one.
    b::Bytes expected = bbs.Record("BBS/USERS.BAK", 400, old);
    PutInt16(expected.data() + 389, i);
    EXPECT_EQ(bbs.Record("BBS/USERS", 400, i), expected) << "user " << i;
    EXPECT_EQ(bbs.Record("BBS/QXUSERS.INF", 400, i), MaintenanceBbs::QxRecord(old_extended[i - 1]))
        << i;
    for (int sig = 0; sig < 2; ++sig) {
      EXPECT_EQ(bbs.Record("BBS/SIGUSR/sig000" + std::to_string(sig) + ".usr",
                           MaintenanceBbs::SigRecordBytes(sig), i),
                MaintenanceBbs::SigUserRecord(sig, old_extended[i - 1]))
          << "SIG " << sig << " user " << i;
    }
  }
  EXPECT_EQ(bbs.Read("BBS/SIGUSR/sig0001.usr").size(), 4u * 44);
  EXPECT_EQ(bbs.Read("BBS/USERS.BAK"), old_users);
  EXPECT_EQ(bbs.Read("BBS/QXUSERS.BAK"), old_qx);
  EXPECT_EQ(bbs.Read("BBS/USERS.IDX").size(), 4u * 27);
  // kSigUsers appears twice because the pass is announced once for each of the two SIGs.
  EXPECT_EQ(passes,
            (std::vector<PackPass>{PackPass::kCompacting, PackPass::kExtendedUsers,
                                   PackPass::kSigUsers, PackPass::kSigUsers, PackPass::kPointers,
                                   PackPass::kAliasIndex, PackPass::kUserIndex}));
}

TEST(PackUsers, EveryPassCountsItsHundreds) {
  std::vector<b::UserFields> users;
  for (int i = 1; i <= 252; ++i) {
    users.push_back(NumberedUser(i));
  }
  // Users 10 and 100 go, which leaves 250 of the 252.
  users[9].deleted = 'Y';
  users[99].deleted = 'Y';
  MaintenanceBbs bbs(users, true);
  std::vector<std::pair<PackPass, std::int64_t>> counts;
  PackPass current = PackPass::kCompacting;
  ASSERT_EQ(PackUserFiles(bbs.files(),
                          {.pass = [&](PackPass pass, int) { current = pass; },
                           .count = [&](std::int64_t i) { counts.emplace_back(current, i); }})
                .end.kind,
            OperationEnd::kDone);
  // 250 kept users: 100 and 200 in each pass, in each of the two SIGs, and in the alias index.
  std::vector<std::pair<PackPass, std::int64_t>> expected;
  // kUserIndex is not in the list: that pass is announced but reports no counts.
  for (PackPass pass : {PackPass::kCompacting, PackPass::kExtendedUsers, PackPass::kSigUsers,
                        PackPass::kSigUsers, PackPass::kPointers, PackPass::kAliasIndex}) {
    expected.emplace_back(pass, 100);
    expected.emplace_back(pass, 200);
  }
  EXPECT_EQ(counts, expected);
}

TEST(PackUsers, ANumberOutsideTheOldFilesGivesAllZeroRecords) {
  // Deleting user 6 gives the pack something to do and leaves five users, while the old files
  // still have six records. Pointers are therefore checked against the old range of 1 to 6: 0, -5
  // and 7 fall outside it, and 6 is good although only five records are written.
  std::vector<b::UserFields> users = SixUsers({6});
  users[1].extended_record = 0;
  users[2].extended_record = -5;
  users[3].extended_record = 7;  // beyond every old file
  users[4].extended_record = 6;  // the last record, beyond the new count: still its own
  MaintenanceBbs bbs(users);
  ASSERT_EQ(PackUserFiles(bbs.files(), {}).end.kind, OperationEnd::kDone);
  const b::Bytes zero_qx(400, 0);
  for (int i : {2, 3, 4}) {
    EXPECT_EQ(bbs.Record("BBS/QXUSERS.INF", 400, i), zero_qx) << i;
    EXPECT_EQ(bbs.Record("BBS/SIGUSR/sig0001.usr", 44, i), b::Bytes(44, 0)) << i;
  }
  EXPECT_EQ(bbs.Record("BBS/QXUSERS.INF", 400, 5), MaintenanceBbs::QxRecord(6));
  EXPECT_EQ(bbs.Record("BBS/SIGUSR/sig0000.usr", 16, 5), MaintenanceBbs::SigUserRecord(0, 6));
}

TEST(PackUsers, NoDeletedUserLeavesEveryFileAsItIsWithNoBackup) {
  MaintenanceBbs bbs(SixUsers({}));
  const auto before = bbs.Snapshot();
  const PackOutcome outcome = PackUserFiles(bbs.files(), {});
  EXPECT_EQ(outcome.end.kind, OperationEnd::kNothingToDo);
  EXPECT_EQ(bbs.Snapshot(), before);

  // A second pack in a row finds nothing to do either.
  MaintenanceBbs packed(SixUsers({3}));
  ASSERT_EQ(PackUserFiles(packed.files(), {}).end.kind, OperationEnd::kDone);
  EXPECT_EQ(PackUserFiles(packed.files(), {}).end.kind, OperationEnd::kNothingToDo);
}

TEST(PackUsers, ASigUserFileItCannotLayOutStopsItBeforeAnyFileChanges) {
  // Each row spoils one thing about SIG 1. The 45 bytes of the second row are one record of 44 and
  // a byte over, which cannot be divided among users.
  const struct {
    const char* what;
    std::function<void(const MaintenanceBbs&)> spoil;
  } rows[] = {
      {"a SIG file missing",
       [](auto& bbs) { std::filesystem::remove(bbs.dir().Path("BBS/SIGS/SIG0001.@@@")); }},
      {"a SIG user file of part records",
       [](auto& bbs) { bbs.Write("BBS/SIGUSR/sig0001.usr", b::Bytes(45, 1)); }},
      {"a SIG file of record length 1",
       [](auto& bbs) {
         bbs.Write("BBS/SIGS/SIG0001.@@@", {1, 0, 9, 9, 9});
       }},
  };
  for (const auto& row : rows) {
    // User 2 is deleted so that the pack has work and must look at the SIG files; with nobody
    // deleted it would end as kNothingToDo.
    MaintenanceBbs bbs(SixUsers({2}));
    row.spoil(bbs);
    const auto before = bbs.Snapshot();
    const PackOutcome outcome = PackUserFiles(bbs.files(), {});
    EXPECT_EQ(outcome.end.kind, OperationEnd::kUnusableSig) << row.what;
    // The path reported is that of the SIG user file, even where the SIG's own file is the one
    // missing or unusable.
    EXPECT_EQ(outcome.end.failed_dos_path, "C:\\BBS\\SIGUSR\\sig0001.usr") << row.what;
    EXPECT_EQ(bbs.Snapshot(), before) << row.what;
  }
  // A SIG user file that does not exist has nothing to carry.
  MaintenanceBbs bbs(SixUsers({2}));
  // Unlike a missing SIG file this does not stop the pack, and the user file is not created
  // either.
  std::filesystem::remove(bbs.dir().Path("BBS/SIGUSR/sig0001.usr"));
  EXPECT_EQ(PackUserFiles(bbs.files(), {}).end.kind, OperationEnd::kDone);
  EXPECT_FALSE(bbs.dir().Exists("BBS/SIGUSR/sig0001.usr"));
}

TEST(PackUsers, MoreThan32767KeptUsersAreRefused) {
  MaintenanceBbs bbs({});
  // Two records over the limit with one of them deleted leaves one user too many after the pack,
  // the smallest case to be refused. The limit matches the largest number a signed 16-bit pointer
  // can hold.
  b::Bytes users((kMaxUserRecords + 2) * 400, ' ');
  // Offset 224 of the first record is its deleted flag. The other records have a space there,
  // which counts as not deleted.
  users[224] = 'Y';
  bbs.Write("BBS/USERS", users);
  EXPECT_EQ(PackUserFiles(bbs.files(), {}).end.kind, OperationEnd::kTooManyUsers);
  EXPECT_FALSE(bbs.dir().Exists("BBS/USERS.BAK"));
}

TEST(PackUsers, AFailureAtAnyStepLeavesEveryFileAsItWas) {
  MaintenanceBbs bbs(SixUsers({2, 5}), true);
  // A backup from an earlier pack is there already, so a failed pack must leave that one in place
  // too, not only the live files.
  bbs.Write("BBS/USERS.BAK", {'o', 'l', 'd'});
  // The lower bound on the count keeps the test from passing when hardly any step was made to
  // fail.
  EXPECT_GT(test::ExpectAllOrNothing(bbs, [&] { return PackUserFiles(bbs.files(), {}).end; }), 20);
}

}  // namespace
}  // namespace brmk::brmksm
