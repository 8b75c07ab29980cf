/*
 * Sets up a small BBS on disk for the maintenance tests and proves that an operation either
 * happens completely or changes nothing. The constructor writes the user files, points drive C: at
 * the temporary directory and moves into it; the destructor undoes the process-wide settings.
 * Snapshot and Restore treat the whole tree as a map from path to bytes, and ExpectAllOrNothing
 * builds on them to run one operation again and again with a different file call failing. As the
 * environment and current directory belong to the process, two such objects should not overlap.
 */
#include "brmksm/maintenance/tests/maintenance_bbs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/dos_path.h"
#include "common/files.h"
#include "common/replacement_journal.h"

namespace brmk::brmksm::test {

namespace {

constexpr int kSigConferences[] = {3, 9};

}  // namespace

b::UserFields NumberedUser(int i) {
  b::UserFields user;
  user.name = "USER " + std::to_string(i);
  user.city_state = "CITY " + std::to_string(i);
  user.alias = "ALIAS " + std::to_string(i);
  user.security_level = 10 + i;
  user.last_called = "950101";
  user.extended_record = i;
  return user;
}

// The current directory is saved in the initializer list, before the body changes it.
MaintenanceBbs::MaintenanceBbs(const std::vector<b::UserFields>& users, bool in_memory)
    : dir_(in_memory ? brmk::test::TempDir::Place::kMemory : brmk::test::TempDir::Place::kDefault),
      saved_directory_(std::filesystem::current_path().string()) {
  // Must come before ChangeDosDirectory below, which needs C: to lead to the temporary directory.
  setenv("BRMK_DRIVES", ("C=" + dir_.path()).c_str(), 1);
  files_ = {.users = "C:\\BBS\\USERS",
            .qxusers = "C:\\BBS\\QXUSERS.INF",
            .index_prefix = "C:\\BBS\\IDX\\",
            .sig_file_line = "C:\\BBS\\SIGS\\SIG0000.@@@",
            .sig_user_directory = "C:\\BBS\\SIGUSR\\",
            .sig_count = 2};
  b::Bytes users_file;
  b::Bytes qx_file;
  for (std::size_t i = 0; i < users.size(); ++i) {
    const b::Bytes record = b::UsersRecord(users[i]);
    users_file.insert(users_file.end(), record.begin(), record.end());
    const b::Bytes qx = QxRecord(static_cast<int>(i) + 1);
    qx_file.insert(qx_file.end(), qx.begin(), qx.end());
  }
  Write("BBS/USERS", users_file);
  Write("BBS/QXUSERS.INF", qx_file);
  // The directory starts without index files; tests that want an older set write their own.
  dir_.MakeDir("BBS/IDX");
  for (int sig = 0; sig < 2; ++sig) {
    std::vector<Conference> conferences(static_cast<std::size_t>(kSigConferences[sig]));
    Write("BBS/SIGS/SIG000" + std::to_string(sig) + ".@@@", b::SigFile(conferences, 300));
    b::Bytes sig_users;
    for (std::size_t r = 1; r <= users.size(); ++r) {
      const b::Bytes record = SigUserRecord(sig, static_cast<int>(r));
      sig_users.insert(sig_users.end(), record.begin(), record.end());
    }
    Write("BBS/SIGUSR/sig000" + std::to_string(sig) + ".usr", sig_users);
  }
  EXPECT_EQ(ChangeDosDirectory("C:\\BBS"), kOk);
}

// The body runs before dir_ is destroyed, so the process has left the temporary directory by the
// time that goes. Clearing the faults first keeps one left by a failed test from reaching the
// next.
MaintenanceBbs::~MaintenanceBbs() {
  ClearFaults();
  std::filesystem::current_path(saved_directory_);
  unsetenv("BRMK_DRIVES");
}

// The paths come from files_ where it has them, so the program run on this configuration works on
// the same files as operations called directly.
void MaintenanceBbs::WriteNodeDirectory() const {
  const std::map<int, std::string> lines = {{1, "MAINTENANCE BBS"},
                                            {3, "C:\\BBS"},
                                            {59, "1"},
                                            {135, files_.index_prefix},
                                            {154, files_.qxusers},
                                            {170, files_.sig_file_line},
                                            {171, "C:\\BBS\\LST\\SIG0000.lst"},
                                            {172, files_.users},
                                            {173, files_.sig_user_directory + "sig0000.usr"},
                                            {216, "C:\\BBS\\BKSYS\\SIGS.DAT"},
                                            {222, "C:\\BBS\\BKSYS\\"}};
  dir_.WriteFile("BBS/NODE1/SRCONFIG", b::SrconfigText(lines));
  Write("BBS/BKSYS/SIGS.DAT", b::SigList({"Main", "Second"}));
  Write("BBS/BKSYS/NODEINFO.DAT", b::NodeInfo(std::vector<b::NodeRecord>(3)));
}

b::Bytes MaintenanceBbs::QxRecord(int r) {
  b::ExtendedUserFields qx;
  qx.street1 = "QX " + std::to_string(r);
  return b::QxusersRecord(qx);
}

// Four bytes per conference, plus four for each group of eight conferences, a started group
// counting as whole: 3 give 12 + 4 = 16, and 9 give 36 + 8 = 44.
int MaintenanceBbs::SigRecordBytes(int sig) {
  const int n = kSigConferences[sig];
  return 4 * n + 4 * (n / 8 + (n % 8 != 0 ? 1 : 0));
}

// Record 2 of SIG 1 is filled with 0x12, so a misplaced record shows. The fill tells the two SIGs
// apart for up to 16 users; record 17 of SIG 0 has the same byte as record 1 of SIG 1.
b::Bytes MaintenanceBbs::SigUserRecord(int sig, int r) {
  return b::Bytes(static_cast<std::size_t>(SigRecordBytes(sig)),
                  static_cast<std::uint8_t>(0x10 * sig + r));
}

b::Bytes MaintenanceBbs::Read(const std::string& relative) const {
  return dir_.ReadBytes(relative);
}

void MaintenanceBbs::Write(const std::string& relative, const b::Bytes& bytes) const {
  dir_.WriteBytes(relative, bytes);
}

b::Bytes MaintenanceBbs::Record(const std::string& relative, int record_bytes, int r) const {
  const b::Bytes bytes = Read(relative);
  const auto start = static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(record_bytes);
  // A record that is missing or cut short comes back empty: record 3 of 400 bytes starts at 800
  // and needs a file of at least 1200.
  if (start + static_cast<std::size_t>(record_bytes) > bytes.size()) {
    return {};
  }
  return b::Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                  bytes.begin() + static_cast<std::ptrdiff_t>(start) + record_bytes);
}

// The keys are relative to the temporary directory, the extra 1 dropping the slash. Directories
// themselves are not recorded, so one created or left empty goes unnoticed.
std::map<std::string, b::Bytes> MaintenanceBbs::Snapshot() const {
  std::map<std::string, b::Bytes> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
    if (entry.is_regular_file()) {
      const std::string relative = entry.path().string().substr(dir_.path().size() + 1);
      files[relative] = Read(relative);
    }
  }
  return files;
}

void MaintenanceBbs::Restore(const std::map<std::string, b::Bytes>& snapshot) const {
  // Files that the snapshot lacks, such as backups and work files, go first; then every file in it
  // is rewritten, changed or not.
  for (const auto& [relative, bytes] : Snapshot()) {
    if (!snapshot.contains(relative)) {
      std::filesystem::remove(dir_.Path(relative));
    }
  }
  for (const auto& [relative, bytes] : snapshot) {
    Write(relative, bytes);
  }
}

// The run without faults supplies the two permitted states, before and after. Every later run is
// compared with one of them and must start from before, which is why each branch restores the
// files if they may have changed.
int ExpectAllOrNothing(const MaintenanceBbs& bbs, const std::function<OperationEnd()>& operation) {
  const auto before = bbs.Snapshot();
  const OperationEnd clean = operation();
  EXPECT_EQ(clean.kind, OperationEnd::kDone) << clean.failed_dos_path;
  const auto after = bbs.Snapshot();
  bbs.Restore(before);
  int failed_runs = 0;
  for (const char* routine : {"open", "create", "read", "write", "sync", "close", "length", "seek",
                              "setlength", "rename", "lock"}) {
    // Lets one more call through each time. The loop has no bound of its own: it ends with the
    // first run that completes, normally because the routine is called no more than skip times.
    for (int skip = 0;; ++skip) {
      const std::string context = std::string(routine) + " failing after " + std::to_string(skip);
      InjectFault(routine, kDeviceError, skip, 1);
      const OperationEnd end = operation();
      // Taken off before any checking, since Snapshot, Restore and FinishJournal use files too and
      // must not meet the fault.
      ClearFaults();
      // Completing is accepted only with the same files as the clean run, so a fault that was
      // swallowed and spoiled the result would show here.
      if (end.kind == OperationEnd::kDone) {
        EXPECT_EQ(bbs.Snapshot(), after) << context;
        bbs.Restore(before);
        break;
      }
      ++failed_runs;
      // The renames had begun, so going back is not expected; finishing the journal must lead to
      // the new state.
      if (end.kind == OperationEnd::kPending) {
        EXPECT_EQ(FinishJournal(bbs.files().Journal()).kind, JournalOutcome::kFinished) << context;
        EXPECT_EQ(bbs.Snapshot(), after) << context;
        bbs.Restore(before);
        continue;
      }
      EXPECT_EQ(end.kind, OperationEnd::kFailed) << context;
      EXPECT_NE(end.error, kOk) << context;
      EXPECT_FALSE(end.failed_dos_path.empty()) << context;
      // Restored only after a mismatch, so one bad run is reported once and does not make the
      // following runs fail as well.
      if (bbs.Snapshot() != before) {
        ADD_FAILURE() << context << ": the files changed";
        bbs.Restore(before);
      }
    }
  }
  return failed_runs;
}

}  // namespace brmk::brmksm::test
