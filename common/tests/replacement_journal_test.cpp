/*
 * Tests the journal that keeps several files in step when a rewrite fails or dies part way. Begin
 * writes down the names involved, the work files are then built and finished, and Commit records
 * the replacements before it renames the work files into place and deletes the journal.
 * FinishJournal is what the next start calls: it completes the renames if the record was complete,
 * and otherwise deletes the work files and keeps the old ones. The tests stop a run by injected
 * faults or by journals put in place by hand, then compare the contents and names of the whole
 * directory.
 */
#include "common/replacement_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/files.h"
#include "common/locks.h"
#include "common/owned_file.h"
#include "common/tests/temp_dir.h"
#include "common/transient_files.h"

namespace brmk {
namespace {

constexpr char kJournal[] = "C:\\USERS.JNL";

// Three files that stay in step: USERS (kept as a backup), QXUSERS.INF and a SIG user file.
const std::vector<FileReplacement>& Rewrite() {
  // Each entry is the target, its work file and its backup, where an empty backup means that none
  // is kept. The order counts: Commit renames in it, and the tests choose which rename fails by
  // its position.
  static const std::vector<FileReplacement> names = {
      {"C:\\USERS", "C:\\USERS.$$$", "C:\\USERS.BAK"},
      {"C:\\QXUSERS.INF", "C:\\QXUSERS.$$$", ""},
      {"C:\\SIG0000.USR", "C:\\SIG0000.$$$", ""},
  };
  return names;
}

class ReplacementJournalTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    WriteHostFile("c/USERS", "old users");
    // A backup already exists, so a commit has to replace it, and its own text tells it from the
    // users file that becomes the new backup.
    WriteHostFile("c/USERS.BAK", "older backup");
    WriteHostFile("c/QXUSERS.INF", "old qx");
    WriteHostFile("c/SIG0000.USR", "old sig");
  }

  // Lists the directory itself, so a journal or work file left behind shows up as an extra name.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Host("c"))) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // The work files of Rewrite(), finished, each holding "new " and its target's name.
  static std::vector<WorkFile> BuildWorkFiles() {
    std::vector<WorkFile> files;
    for (const FileReplacement& names : Rewrite()) {
      // The reference is good only until the next emplace_back, which may move the elements.
      WorkFile& work = files.emplace_back();
      EXPECT_EQ(work.Create(names), kOk);
      const std::string contents = "new " + names.target_dos_path;
      EXPECT_EQ(work.Append(contents.data(), contents.size()), kOk);
      // A work file must be finished before it can be handed over; Release refuses one that is
      // not.
      EXPECT_EQ(work.Finish(), kOk);
    }
    return files;
  }

  // The pointers lead into the caller's vector, which must not grow or go away until Commit
  // returns.
  static std::vector<WorkFile*> Pointers(std::vector<WorkFile>& files) {
    std::vector<WorkFile*> pointers;
    pointers.reserve(files.size());
    for (WorkFile& file : files) {
      pointers.push_back(&file);
    }
    return pointers;
  }

  void ExpectOldFiles(const std::string& context) const {
    EXPECT_EQ(ReadHostFile("c/USERS"), "old users") << context;
    EXPECT_EQ(ReadHostFile("c/USERS.BAK"), "older backup") << context;
    EXPECT_EQ(ReadHostFile("c/QXUSERS.INF"), "old qx") << context;
    EXPECT_EQ(ReadHostFile("c/SIG0000.USR"), "old sig") << context;
    EXPECT_EQ(Names(), OriginalNames()) << context;
  }

  void ExpectNewFiles(const std::string& context) const {
    EXPECT_EQ(ReadHostFile("c/USERS"), "new C:\\USERS") << context;
    // The backup holds what USERS held before the rewrite, which also shows that finishing an
    // interrupted run does not back up the new file over it.
    EXPECT_EQ(ReadHostFile("c/USERS.BAK"), "old users") << context;
    EXPECT_EQ(ReadHostFile("c/QXUSERS.INF"), "new C:\\QXUSERS.INF") << context;
    EXPECT_EQ(ReadHostFile("c/SIG0000.USR"), "new C:\\SIG0000.USR") << context;
    EXPECT_EQ(Names(), OriginalNames()) << context;
  }

  static std::set<std::string> OriginalNames() {
    return {"USERS", "USERS.BAK", "QXUSERS.INF", "SIG0000.USR"};
  }
};

TEST_F(ReplacementJournalTest, CommitPutsEveryFileInPlaceInOrderAndDeletesTheJournal) {
  ReplacementJournal journal(kJournal);
  // Begin comes before the work files are built, so that a run that dies while building them
  // leaves a list of what to clean up.
  ASSERT_EQ(journal.Begin(Rewrite()), kOk);
  EXPECT_TRUE(FileExists(kJournal));
  std::vector<WorkFile> files = BuildWorkFiles();
  ASSERT_EQ(journal.Commit(Pointers(files)), kOk);
  files.clear();  // handed over: destroying them deletes nothing
  ExpectNewFiles("commit");
  EXPECT_FALSE(journal.pending());
  EXPECT_EQ(TransientFileCount(), 0);
}

TEST_F(ReplacementJournalTest, AFailureBeforeTheFirstRenameLeavesEveryOldFileAndNoWorkFile) {
  const struct {
    const char* routine;
    int skip;
    const char* failed_dos_path;
  } rows[] = {
      {"write", 0, kJournal},  // the list of replacements
      {"sync", 0, kJournal},   // the journal's data
      {"sync", 1, kJournal},   // its directory
      {"length", 0, kJournal},
  };
  for (const auto& row : rows) {
    const std::string context = std::string(row.routine) + " " + std::to_string(row.skip);
    {
      ReplacementJournal journal(kJournal);
      ASSERT_EQ(journal.Begin(Rewrite()), kOk);
      std::vector<WorkFile> files = BuildWorkFiles();
      // Injected only now, so that the skip counts just the calls Commit makes and not those of
      // Begin or of building the work files. {"sync", 1} lets the first sync pass and fails the
      // second.
      InjectFault(row.routine, kDeviceError, row.skip, 1);
      EXPECT_EQ(journal.Commit(Pointers(files)), kDeviceError) << context;
      ClearFaults();
      EXPECT_EQ(journal.failed_dos_path(), row.failed_dos_path) << context;
      // Nothing was renamed, so there is nothing for a later start to finish, although Commit
      // failed.
      EXPECT_FALSE(journal.pending()) << context;
    }
    // Checked after the block, once the destructors of the work files and the journal have run.
    ExpectOldFiles(context);
    // kNone means that no journal was found at all.
    EXPECT_EQ(FinishJournal(kJournal).kind, JournalOutcome::kNone) << context;
  }
}

TEST_F(ReplacementJournalTest, ARenameThatFailsHalfWayIsFinishedByTheNextStart) {
  {
    ReplacementJournal journal(kJournal);
    ASSERT_EQ(journal.Begin(Rewrite()), kOk);
    std::vector<WorkFile> files = BuildWorkFiles();
    InjectFault("rename", kAccessDenied, 1, 1);  // USERS is replaced, QXUSERS.INF is not
    EXPECT_EQ(journal.Commit(Pointers(files)), kAccessDenied);
    ClearFaults();
    // Once a rename is done the old state cannot simply be kept, so the journal stays pending and
    // has to outlive its object.
    EXPECT_TRUE(journal.pending());
    EXPECT_EQ(journal.failed_dos_path(), "C:\\QXUSERS.INF");
  }
  EXPECT_EQ(ReadHostFile("c/USERS"), "new C:\\USERS");
  EXPECT_EQ(ReadHostFile("c/QXUSERS.INF"), "old qx");
  EXPECT_TRUE(FileExists(kJournal));

  const JournalOutcome outcome = FinishJournal(kJournal);
  EXPECT_EQ(outcome.kind, JournalOutcome::kFinished);
  // Counts only the replacements still to do: QXUSERS.INF and SIG0000.USR, not USERS, which the
  // first run had put in place.
  EXPECT_EQ(outcome.replaced, 2);
  ExpectNewFiles("finished");
}

TEST_F(ReplacementJournalTest, AJournalWithoutItsEndIsARewriteThatNeverBeganReplacing) {
  // A run that died while it built its work files: the journal lists them, one is written.
  {
    ReplacementJournal journal(kJournal);
    ASSERT_EQ(journal.Begin(Rewrite()), kOk);
    WriteHostFile("c/USERS.$$$", "half a new file");
    // Copied while the run is still open and put back after its object is gone, as the file that a
    // crash would leave, since the destructor of a live object can tidy up and a crash cannot.
    std::filesystem::copy_file(Host("c/USERS.JNL"), Host("c/saved.jnl"));
  }
  std::filesystem::rename(Host("c/saved.jnl"), Host("c/USERS.JNL"));
  // A REPLACE line cut short by the crash does not count either.
  WriteHostFile("c/USERS.JNL", ReadHostFile("c/USERS.JNL") + "REPLACE\tC:\\USERS.$$$\tC:");

  // No replacement was recorded in full, so the half-written USERS.$$$ is deleted and not renamed
  // over USERS.
  const JournalOutcome outcome = FinishJournal(kJournal);
  EXPECT_EQ(outcome.kind, JournalOutcome::kCleanedUp);
  EXPECT_EQ(outcome.replaced, 0);
  ExpectOldFiles("cleaned up");

  // A run that died as it began the journal left it empty, or its first line cut short.
  for (const char* torn : {"", "BRMK REPL"}) {
    WriteHostFile("c/USERS.JNL", torn);
    EXPECT_EQ(FinishJournal(kJournal).kind, JournalOutcome::kCleanedUp) << torn;
    ExpectOldFiles(torn);
  }
}

TEST_F(ReplacementJournalTest, AJournalHeldByARunningRewriteIsLeftAlone) {
  ReplacementJournal running(kJournal);
  // The lock taken here lasts while the run goes on, and it holds against other opens in this same
  // process too.
  ASSERT_EQ(running.Begin(Rewrite()), kOk);

  // Another open of the journal (as another program makes it) meets the lock.
  EXPECT_EQ(FinishJournal(kJournal).kind, JournalOutcome::kInUse);
  ReplacementJournal second(kJournal);
  // The refused Begin must leave the running journal intact, since the first run still has to
  // commit through it.
  EXPECT_EQ(second.Begin(Rewrite()), kLockConflict);
  EXPECT_TRUE(FileExists(kJournal));

  std::vector<WorkFile> files = BuildWorkFiles();
  ASSERT_EQ(running.Commit(Pointers(files)), kOk);
  ExpectNewFiles("after the other run");
}

TEST_F(ReplacementJournalTest, AFileThatIsNotAJournalIsNotTouched) {
  WriteHostFile("c/USERS.JNL", "something else\n");
  const JournalOutcome outcome = FinishJournal(kJournal);
  // A complete first line of another kind marks a foreign file, so it is reported by path and
  // kept, and Begin below will not overwrite it either.
  EXPECT_EQ(outcome.kind, JournalOutcome::kFailed);
  EXPECT_EQ(outcome.failed_dos_path, kJournal);
  EXPECT_EQ(ReadHostFile("c/USERS.JNL"), "something else\n");

  ReplacementJournal journal(kJournal);
  EXPECT_EQ(journal.Begin(Rewrite()), kInvalidParameter);
  EXPECT_EQ(ReadHostFile("c/USERS.JNL"), "something else\n");
}

TEST_F(ReplacementJournalTest, AReleasedWorkFileOutlivesItsObjectAndSignals) {
  {
    WorkFile work;
    ASSERT_EQ(work.Create({"C:\\USERS", "C:\\USERS.$$$", ""}), kOk);
    ASSERT_EQ(work.Append("x", 1), kOk);
    EXPECT_EQ(work.Release(), kInvalidParameter);  // not finished yet
    ASSERT_EQ(work.Finish(), kOk);
    ASSERT_EQ(work.Release(), kOk);
    // A released file is no longer registered for removal, so the cleanup called next, which a
    // signal would trigger, has to pass it by.
    EXPECT_EQ(TransientFileCount(), 0);
    RemoveTransientFilesNow();
  }
  // Read after the block, so the file has outlived both that cleanup and the WorkFile destructor.
  EXPECT_EQ(ReadHostFile("c/USERS.$$$"), "x");
}

}  // namespace
}  // namespace brmk
