/*
 * Tests the building of the per-letter user index files and of the alias index, on a small BBS in
 * a temporary directory. The helpers follow the order the operations need: read the index source
 * from USERS, create the work files, fill them, then commit them so that the finished names can be
 * read. The tests compare the entries with expected record numbers and names, check the order
 * found in memory against the file sort's, and go through empty, failing and oversized input.
 */
#include "brmksm/maintenance/index_files.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "brmksm/maintenance/tests/maintenance_bbs.h"
#include "common/files.h"
#include "common/text.h"

namespace brmk::brmksm {
namespace {

using test::MaintenanceBbs;
using test::NumberedUser;
namespace b = brmk::builders;

// The remaining fields, such as alias and level, are those of user 1, so users made here differ in
// name and city alone.
b::UserFields Named(const std::string& name, const std::string& city) {
  b::UserFields user = NumberedUser(1);
  user.name = name;
  user.city_state = city;
  return user;
}

// The entries of a user index file: (record number, name without trailing blanks).
std::vector<std::pair<int, std::string>> Entries(const b::Bytes& file) {
  std::vector<std::pair<int, std::string>> entries;
  // An entry is a 16-bit record number followed by a 25-byte name. The bound stops before a last
  // entry that is cut short, so a test that cares about stray bytes must check the file size as
  // well.
  for (std::size_t at = 0; at + kIndexEntryBytes <= file.size(); at += kIndexEntryBytes) {
    entries.emplace_back(GetInt16(file.data() + at), FieldText(file.data() + at + 2, 25));
  }
  return entries;
}

// Creates the letter files before filling them, and hands back the first failure. The files are
// still work files afterwards: the caller has to commit them before reading the final names.
OperationEnd Build(const MaintenanceBbs& bbs, const IndexSource& source,
                   std::vector<WorkFile>& letters, const UserIndexProgress& progress = {}) {
  if (OperationEnd created = CreateUserIndexFiles(bbs.files(), letters); !created.ok()) {
    return created;
  }
  return BuildUserIndexFiles(bbs.files(), source, progress, letters);
}

OperationEnd Build(const MaintenanceBbs& bbs, std::vector<WorkFile>& letters) {
  IndexSource source;
  EXPECT_EQ(ReadIndexSource(bbs.files().users, source), kOk);
  return Build(bbs, source, letters);
}

// A failed ASSERT_EQ leaves this helper but not the test that called it, so the test goes on with
// the remaining files uncommitted.
void PutInPlace(std::vector<WorkFile>& files) {
  for (WorkFile& file : files) {
    ASSERT_EQ(file.Commit(), kOk);
  }
}

// Record numbers follow the place in this list, from 1: AARON A is user 7 and comes before ADAMS
// AL, user 3. Of the two named SMITH JOHN, user 4 in AUSTIN precedes user 1 in TULSA.
TEST(UserIndexFiles, EveryLetterHasItsFileInNameAndCityOrder) {
  MaintenanceBbs bbs({Named("SMITH JOHN", "TULSA, OK"), Named("9LIVES", "DALLAS"),
                      Named("ADAMS AL", "X"), Named("SMITH JOHN", "AUSTIN, TX"),
                      Named("zed lower", "X"), Named("BAKER BO", "X"), Named("AARON A", "X"),
                      Named("SMITH ANN", "X")});
  std::vector<char> letters_told;
  IndexSource source;
  ASSERT_EQ(ReadIndexSource(bbs.files().users, source), kOk);
  std::vector<WorkFile> letters;
  ASSERT_TRUE(
      Build(bbs, source, letters, {.letter = [&](char c) { letters_told.push_back(c); }}).ok());
  ASSERT_EQ(letters.size(), 26u);
  PutInPlace(letters);
  EXPECT_EQ(letters_told.size(), 26u);
  using Entries_ = std::vector<std::pair<int, std::string>>;
  // The digit-initial name is in no file, and the letters around it are complete.
  EXPECT_EQ(Entries(bbs.Read("BBS/IDX/QXPNDX.A")), (Entries_{{7, "AARON A"}, {3, "ADAMS AL"}}));
  EXPECT_EQ(Entries(bbs.Read("BBS/IDX/QXPNDX.B")), (Entries_{{6, "BAKER BO"}}));
  // Two users of one name are ordered by city.
  EXPECT_EQ(Entries(bbs.Read("BBS/IDX/QXPNDX.S")),
            (Entries_{{8, "SMITH ANN"}, {4, "SMITH JOHN"}, {1, "SMITH JOHN"}}));
  // No name begins with Q: its file exists, empty; nor with z (lower case is in no file).
  for (const char* empty : {"BBS/IDX/QXPNDX.Q", "BBS/IDX/QXPNDX.Z"}) {
    EXPECT_TRUE(bbs.dir().Exists(empty)) << empty;
    EXPECT_TRUE(bbs.Read(empty).empty()) << empty;
  }
  // The scratch files of the file sort must not outlive the build.
  EXPECT_FALSE(bbs.dir().Exists("BBS/USERS.srt"));
  EXPECT_FALSE(bbs.dir().Exists("BBS/USERS.ndx"));
}

TEST(UserIndexFiles, TheOrderFoundInMemoryIsTheFileSortsWhenNoTwoKeysAreEqual) {
  const struct {
    std::vector<b::UserFields> users;
    bool distinct;
  } rows[] = {
      {{Named("SMITH JOHN", "TULSA"), Named("9LIVES", "X"), Named("SMITH JOHN", "AUSTIN"),
        Named("smith john", "TULSA"), Named("ADAMS AL", "X")},
       true},
      {{Named("ADAMS AL", "X")}, true},
      // Equal in the name and the first five characters of city/state: the file sort's order
      // of the two depends on the order it reads them in.
      {{Named("SMITH JOHN", "TULSA"), Named("ADAMS AL", "X"), Named("SMITH JOHN", "TULSA, OK")},
       false},
  };
  for (const auto& row : rows) {
    MaintenanceBbs bbs(row.users);
    IndexSource source;
    ASSERT_EQ(ReadIndexSource(bbs.files().users, source), kOk);
    // Starts with a stale entry, so the test also shows that the call replaces what was there, or
    // empties it when two keys are equal.
    std::vector<std::int32_t> in_memory = {7};
    EXPECT_EQ(DistinctUserIndexOrder(source, in_memory), row.distinct);
    std::vector<std::int32_t> sorted;
    ASSERT_TRUE(SortUserIndex(bbs.files(), source, sorted).ok());
    EXPECT_EQ(in_memory, row.distinct ? sorted : std::vector<std::int32_t>{});
  }
}

TEST(UserIndexFiles, AnEmptyUserFileGivesEmptyFiles) {
  MaintenanceBbs bbs({});
  std::vector<WorkFile> letters;
  ASSERT_TRUE(Build(bbs, letters).ok());
  PutInPlace(letters);
  EXPECT_TRUE(bbs.dir().Exists("BBS/IDX/QXPNDX.M"));
  EXPECT_TRUE(bbs.Read("BBS/IDX/QXPNDX.M").empty());
}

// The letter U already has a file of three bytes, which makes a failed rebuild show whether an old
// index survives. The BBS is in memory because the operation is run again for each injected fault.
TEST(UserIndexFiles, AFailureAtAnyStepLeavesTheOldFilesAndNoWorkFile) {
  MaintenanceBbs bbs({NumberedUser(1), NumberedUser(2), Named("ALICE", "X")}, true);
  bbs.Write("BBS/IDX/QXPNDX.U", {1, 2, 3});
  const int failed_runs =
      test::ExpectAllOrNothing(bbs, [&] { return RebuildUserIndexFiles(bbs.files(), {}); });
  // Guards against a test that passes because the faults hardly ever struck.
  EXPECT_GT(failed_runs, 10);
}

TEST(AliasIndex, HoldsEveryUserInRecordOrderDeletedOnesToo) {
  std::vector<b::UserFields> users;
  for (int i = 1; i <= 250; ++i) {
    users.push_back(NumberedUser(i));
  }
  // Index 4 is user 5, whose entry is among those checked below.
  users[4].deleted = 'Y';
  MaintenanceBbs bbs(users);
  IndexSource source;
  ASSERT_EQ(ReadIndexSource(bbs.files().users, source), kOk);
  std::vector<std::int64_t> counts;
  WorkFile alias;
  ASSERT_TRUE(CreateAliasIndexFile(bbs.files(), alias).ok());
  ASSERT_TRUE(BuildAliasIndex(
                  source, [&](std::int64_t i) { counts.push_back(i); }, alias)
                  .ok());
  ASSERT_EQ(alias.Commit(), kOk);
  const b::Bytes index = bbs.Read("BBS/USERS.IDX");
  ASSERT_EQ(index.size(), 27u * 250);
  // Entries are 27 bytes, the alias in the first 25 and the record number in the last two: user 5
  // starts at byte 108, with the number at 133.
  for (int i : {1, 5, 250}) {
    const std::uint8_t* entry = index.data() + 27 * (i - 1);
    EXPECT_EQ(FieldText(entry, 25), "ALIAS " + std::to_string(i));
    EXPECT_EQ(GetInt16(entry + 25), i);
  }
  // Progress is told at every hundredth user, so 250 users give two calls and none at the end.
  EXPECT_EQ(counts, (std::vector<std::int64_t>{100, 200}));
}

TEST(IndexFiles, MoreThan32767UsersAreRefusedAndLeaveNoWorkFile) {
  MaintenanceBbs bbs({});
  // One record over the limit. The source is filled straight from memory, so no user file of that
  // size has to be written.
  const std::vector<std::uint8_t> users((kMaxUserRecords + 1) * 400, ' ');
  IndexSource source;
  source.AddUsers(users.data(), kMaxUserRecords + 1, 400);
  std::vector<WorkFile> letters;
  EXPECT_EQ(Build(bbs, source, letters).kind, OperationEnd::kTooManyUsers);
  WorkFile alias;
  ASSERT_TRUE(CreateAliasIndexFile(bbs.files(), alias).ok());
  EXPECT_EQ(BuildAliasIndex(source, nullptr, alias).kind, OperationEnd::kTooManyUsers);
  // Both letters and alias are still in scope here, so the refusal itself must have removed the
  // work files, not their destructors.
  EXPECT_FALSE(bbs.dir().Exists("BBS/USERS.ID$"));
  EXPECT_FALSE(bbs.dir().Exists("BBS/IDX/QXPNDX.A$"));
}

}  // namespace
}  // namespace brmk::brmksm
