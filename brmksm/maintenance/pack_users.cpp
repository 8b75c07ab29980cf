#include "brmksm/maintenance/pack_users.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "brmksm/records/sig_user_record.h"
#include "brmksm/records/users_record.h"
#include "common/files.h"
#include "common/replacement_journal.h"
#include "common/sig_files.h"
#include "common/text.h"

namespace brmk::brmksm {

namespace {

constexpr std::size_t kRecordBytes = kUserRecordBytes;
constexpr std::size_t kDeletedOffset = offsetof(UsersRecord, deleted);
constexpr std::size_t kExtRecordOffset = offsetof(UsersRecord, ext_record);

// The SIG user file of one SIG and what its rewrite needs.
struct SigUsers {
  int sig = 0;
  std::string path;
  std::int64_t record_bytes = 0;  // R = 4N + 4B
  FileReplacement replacement;
};

void Tell(const PackProgress& progress, PackPass pass, int sig = 0) {
  if (progress.pass) {
    progress.pass(pass, sig);
  }
}

void Count(const PackProgress& progress, std::int64_t i) {
  if (i % kProgressStep == 0 && progress.count) {
    progress.count(i);
  }
}

// Writes the records of the kept users, in the order of `kept` (old extended record numbers),
// from `old_records` into `file`: a number outside the old file gives an all-zero record.
DosError CarryRecords(WorkFile& file, const FileReplacement& names,
                      const std::vector<std::uint8_t>& old_records, std::size_t record_bytes,
                      const std::vector<std::int32_t>& kept, const PackProgress& progress) {
  const std::int64_t old_count = RecordCount(old_records, record_bytes);
  const std::vector<std::uint8_t> zero_record(record_bytes, 0);
  DosError error = file.Create(names);
  for (std::size_t i = 0; error == kOk && i < kept.size(); ++i) {
    const bool within = kept[i] >= 1 && kept[i] <= old_count;
    error = file.Append(
        within ? old_records.data() + static_cast<std::size_t>(kept[i] - 1) * record_bytes
               : zero_record.data(),
        record_bytes);
    Count(progress, static_cast<std::int64_t>(i) + 1);
  }
  return error == kOk ? file.Flush() : error;
}

std::string WorkNameWithDollars(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  return (dot == std::string::npos ? path + "." : path.substr(0, dot + 1)) + "$$$";
}

// Finds every SIG user file that has records to carry, with its record length. A SIG whose
// figures cannot be used stops the pack (kUnusableSig), as does a file that cannot be read.
OperationEnd FindSigUserFiles(const MaintenanceFiles& files, std::vector<SigUsers>& sig_users) {
  for (int sig = 0; sig < files.sig_count; ++sig) {
    SigUsers entry{.sig = sig, .path = SigUserFilePath(files.sig_user_directory, sig)};
    std::int64_t length_bytes = 0;
    if (DosError error = FileLengthByName(entry.path, length_bytes); error != kOk) {
      if (error == kFileNotFound) {
        continue;
      }
      return FailedOn(error, entry.path);
    }
    if (length_bytes == 0) {
      continue;
    }
    const std::string sig_path = SigFilePath(DirectoryPart(files.sig_file_line), sig, ".@@@");
    SigFile sig_file;
    const DosError error = OpenSigFile(sig_path, sig_file);
    const std::int64_t conferences = sig_file.conference_count;
    const int record_len_bytes = sig_file.record_len_bytes;
    CloseSigFile(sig_file);
    if (error != kOk && error != kFileNotFound && error != kPathNotFound) {
      return FailedOn(error, sig_path);
    }
    entry.record_bytes = SigUserRecordBytes(static_cast<int>(conferences));
    if (error != kOk || conferences == 0 ||
        record_len_bytes < static_cast<int>(sizeof(ConferenceRecord)) ||
        length_bytes % entry.record_bytes != 0) {
      return {.kind = OperationEnd::kUnusableSig,
              .failed_dos_path = entry.path,
              .sig_dos_path = sig_path};
    }
    entry.replacement = {.target_dos_path = entry.path,
                         .work_dos_path = WorkNameWithDollars(entry.path)};
    sig_users.push_back(std::move(entry));
  }
  return {};
}

}  // namespace

PackOutcome PackUserFiles(const MaintenanceFiles& files, const PackProgress& progress) {
  PackOutcome outcome;
  // Pass 1: the kept users and their old extended record numbers, in memory.
  Tell(progress, PackPass::kCompacting);
  std::vector<std::uint8_t> users;
  if (DosError error = ReadWholeFileBytes(files.users, users); error != kOk) {
    outcome.end = FailedOn(error, files.users);
    return outcome;
  }
  outcome.users_before = RecordCount(users, kRecordBytes);
  // The kept records move up in place over the deleted ones.
  std::vector<std::int32_t> kept;  // L(1..k)
  for (std::int64_t r = 0; r < outcome.users_before; ++r) {
    const std::uint8_t* record = users.data() + r * kRecordBytes;
    if (record[kDeletedOffset] == 'Y') {
      continue;
    }
    std::memmove(users.data() + kept.size() * kRecordBytes, record, kRecordBytes);
    kept.push_back(GetInt16(users.data() + kept.size() * kRecordBytes + kExtRecordOffset));
    Count(progress, static_cast<std::int64_t>(kept.size()));
  }
  outcome.users_kept = static_cast<std::int64_t>(kept.size());
  if (outcome.users_kept == outcome.users_before) {
    outcome.end.kind = OperationEnd::kNothingToDo;
    return outcome;
  }
  if (outcome.users_kept > kMaxUserRecords) {
    outcome.end.kind = OperationEnd::kTooManyUsers;
    return outcome;
  }
  std::vector<SigUsers> sig_users;
  if (OperationEnd found = FindSigUserFiles(files, sig_users); !found.ok()) {
    outcome.end = found;
    return outcome;
  }

  const std::string qx_directory = files.QxDirectory();
  const FileReplacement users_backup = ReplacementOf(files.users + ".BAK");
  const FileReplacement users_new{.target_dos_path = files.users,
                                  .work_dos_path = files.users + ".$$$"};
  const FileReplacement qx_backup = ReplacementOf(qx_directory + "QXUSERS.BAK");
  const FileReplacement qx_new{.target_dos_path = files.qxusers,
                               .work_dos_path = qx_directory + "QXUSERS.$$$"};
  std::vector<FileReplacement> planned = {users_backup, users_new, qx_backup, qx_new};
  for (const SigUsers& entry : sig_users) {
    planned.push_back(entry.replacement);
  }
  planned.push_back(AliasIndexReplacement(files));
  for (const std::vector<FileReplacement>& more :
       {UserIndexReplacements(files), UserIndexScratchFiles(files)}) {
    planned.insert(planned.end(), more.begin(), more.end());
  }
  ReplacementJournal journal(files.Journal());
  if (OperationEnd begun = BeginRewrite(journal, planned); !begun.ok()) {
    outcome.end = begun;
    return outcome;
  }
  std::vector<WorkFile> work(planned.size());
  auto failed = [&](std::size_t slot, DosError error) {
    outcome.end = FailedOn(work[slot], error);
    return outcome;
  };
  // The backups hold the old files themselves.
  if (DosError error = work[0].CreateCopyOf(planned[0], files.users); error != kOk) {
    return failed(0, error);
  }

  // Pass 2: QXUSERS.INF. One that does not exist yet holds no record (the program creates it
  // when a user is first written), and there is no old file to keep.
  Tell(progress, PackPass::kExtendedUsers);
  {
    std::vector<std::uint8_t> old_qx;
    const DosError qx_error = ReadWholeFileBytes(files.qxusers, old_qx);
    if (qx_error != kOk && qx_error != kFileNotFound) {
      outcome.end = FailedOn(qx_error, files.qxusers);
      return outcome;
    }
    if (qx_error == kOk) {
      if (DosError error = work[2].CreateCopyOf(planned[2], files.qxusers); error != kOk) {
        return failed(2, error);
      }
    }
    if (DosError error = CarryRecords(work[3], planned[3], old_qx, kRecordBytes, kept, progress);
        error != kOk) {
      return failed(3, error);
    }
  }

  // Pass 3: the SIG user files.
  for (std::size_t s = 0; s < sig_users.size(); ++s) {
    SigUsers& entry = sig_users[s];
    Tell(progress, PackPass::kSigUsers, entry.sig);
    std::vector<std::uint8_t> old_records;
    if (DosError error = ReadWholeFileBytes(entry.path, old_records); error != kOk) {
      outcome.end = FailedOn(error, entry.path);
      return outcome;
    }
    if (DosError error = CarryRecords(work[4 + s], planned[4 + s], old_records,
                                      static_cast<std::size_t>(entry.record_bytes), kept, progress);
        error != kOk) {
      return failed(4 + s, error);
    }
  }

  // Pass 4: every kept user's extended record number becomes its record number.
  Tell(progress, PackPass::kPointers);
  users.resize(kept.size() * kRecordBytes);
  for (std::int64_t i = 1; i <= outcome.users_kept; ++i) {
    PutInt16(users.data() + (i - 1) * kRecordBytes + kExtRecordOffset,
             static_cast<std::int32_t>(i));
    Count(progress, i);
  }
  if (DosError error = StartWorkFile(work[1], planned[1], users); error != kOk) {
    return failed(1, error);
  }
  std::vector<WorkFile*> commit;
  for (std::size_t slot = 0; slot < 4 + sig_users.size(); ++slot) {
    if (slot != 2 || work[2].finished()) {
      commit.push_back(&work[slot]);
    }
  }

  Tell(progress, PackPass::kAliasIndex);
  WorkFile alias_file;
  if (OperationEnd built = BuildAliasIndex(files, users, progress.count, alias_file); !built.ok()) {
    outcome.end = built;
    return outcome;
  }
  commit.push_back(&alias_file);
  Tell(progress, PackPass::kUserIndex);
  std::vector<WorkFile> letter_files;
  if (OperationEnd built = BuildUserIndexFiles(files, users, progress.index, letter_files);
      !built.ok()) {
    outcome.end = built;
    return outcome;
  }
  AddWorkFiles(letter_files, commit);
  if (OperationEnd finished = FinishWorkFiles(commit); !finished.ok()) {
    outcome.end = finished;
    return outcome;
  }
  outcome.end = CommitRewrite(journal, commit);
  return outcome;
}

}  // namespace brmk::brmksm
