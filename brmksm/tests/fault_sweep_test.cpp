// Every file routine that brmksm calls on the way from start-up through reading, changing and
// writing a user and adding one, failed in turn (one failure each run): no run changes a byte of
// a user that was not on the form, none leaves part of a record at the end of a user file, and a
// run that ends with a failure status says why.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "brmksm/brmksm.h"
#include "brmksm/program/program_state.h"
#include "brmksm/tests/edit_users_bbs.h"
#include "common/errors.h"
#include "common/files.h"
#include "console/console.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

namespace b = brmk::builders;

constexpr int kUsers = 5;
constexpr int kSigUserRecordBytes = 16;  // 3 conferences
// The listing, user 2 picked, its city changed, on to user 3 (which writes user 2), a user
// added and written with Esc, the index rebuild that the main menu then runs, and the main
// menu left.
constexpr char kScript[] =
    "{wait 1}a{wait 5}{Down}{Enter}{wait 5}{Down}{wait 1}{A-c}faraway{Enter}{wait 1}"
    "{PgDn}{wait 1}{A-a}{wait 1}new guy{Enter}{wait 1}{Esc}{wait 60}{Esc}";

b::Bytes Record(const b::Bytes& file, int record, std::size_t record_bytes) {
  const std::size_t start = static_cast<std::size_t>(record - 1) * record_bytes;
  if (start + record_bytes > file.size()) {
    return {};
  }
  return b::Bytes(file.begin() + static_cast<std::ptrdiff_t>(start),
                  file.begin() + static_cast<std::ptrdiff_t>(start + record_bytes));
}

struct SweepRun {
  bool waited = false;  // the keys ran out while the program still waited for one
  int exit_status = -1;
  bool fault_given = false;
  std::vector<std::string> closing_message;
};

SweepRun RunWithFault(const test::EditUsersBbs& bbs, int error, int skip) {
  std::filesystem::current_path(bbs.small().Host("BBS/NODE1"));
  test::ResetEditUsersState();
  SweepRun run;
  brmk::test::HeadlessSession session(kScript);
  InjectFault("any", error, skip, 1);
  run.waited = session.Run([&] { run.exit_status = RunBrmksm(""); });
  run.fault_given = !FaultsPending();
  ClearFaults();
  run.closing_message = ClosingMessage();
  return run;
}

TEST(FaultSweep, NoFailedRoutineChangesAnotherUserOrLeavesPartOfARecord) {
  // Each run syncs the index files it rebuilds: on the memory file system that costs nothing.
  test::EditUsersBbs bbs(kUsers, brmk::test::TempDir::Place::kMemory);
  bbs.small().dir().WriteBytes("BBS/BKSYS/sig0000.usr",
                               b::Bytes(kUsers * kSigUserRecordBytes, 0x5A));
  const b::Bytes users = bbs.File("BBS/USERS");
  const b::Bytes qx = bbs.File("BBS/QXUSERS.INF");
  const b::Bytes sig = bbs.File("BBS/BKSYS/sig0000.usr");
  for (const int error : {kDeviceError, kInputPastEnd}) {
    int runs = 0;
    for (int skip = 0;; ++skip) {
      // The user files as they were before the first run.
      bbs.small().dir().WriteBytes("BBS/USERS", users);
      bbs.small().dir().WriteBytes("BBS/QXUSERS.INF", qx);
      bbs.small().dir().WriteBytes("BBS/BKSYS/sig0000.usr", sig);
      const SweepRun run = RunWithFault(bbs, error, skip);
      const std::string what =
          "error " + std::to_string(error) + " at call " + std::to_string(skip);
      if (!run.fault_given) {
        EXPECT_EQ(run.exit_status, 0) << what;
        break;
      }
      ++runs;
      const b::Bytes users_after = bbs.File("BBS/USERS");
      const b::Bytes qx_after = bbs.File("BBS/QXUSERS.INF");
      const b::Bytes sig_after = bbs.File("BBS/BKSYS/sig0000.usr");
      // Users 2 and 3 are on the form, and the new one comes after the last.
      for (const int other : {1, 4, 5}) {
        EXPECT_EQ(Record(users_after, other, 400), Record(users, other, 400)) << what;
        EXPECT_EQ(Record(qx_after, other, 400), Record(qx, other, 400)) << what;
        EXPECT_EQ(Record(sig_after, other, kSigUserRecordBytes),
                  Record(sig, other, kSigUserRecordBytes))
            << what;
      }
      EXPECT_EQ(users_after.size() % 400, 0u) << what;
      EXPECT_EQ(qx_after.size() % 400, 0u) << what;
      EXPECT_EQ(sig_after.size() % kSigUserRecordBytes, 0u) << what;
      if (!run.waited && run.exit_status != 0) {
        EXPECT_FALSE(run.closing_message.empty()) << what << ": ended without saying why";
      }
      ASSERT_LT(skip, 5000) << "the script never ends";
    }
    EXPECT_GT(runs, 100) << "error " << error;
  }
}

}  // namespace
}  // namespace brmk::brmksm
