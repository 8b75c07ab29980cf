#include "brmksm/maintenance/pack_users.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "brmksm/records/sig_user_record.h"
#include "brmksm/records/users_record.h"
#include "common/files.h"
#include "common/replacement_journal.h"
#include "common/side_task.h"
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

// Counts the records first + 1 to first + count of a pass.
void CountEach(const PackProgress& progress, std::size_t first, std::size_t count) {
  for (std::size_t i = first + 1; i <= first + count; ++i) {
    Count(progress, static_cast<std::int64_t>(i));
  }
}

// The kept users of the user file (whose deleted flag is not "Y"): their record numbers and
// their extended record numbers, in record order.
struct KeptUsers {
  std::vector<std::int32_t> records;
  std::vector<std::int32_t> extended;  // L(1..k)
};

DosError FindKeptUsers(const MappedFile& users, KeptUsers& kept, const PackProgress& progress) {
  // The part of a record from the deleted flag to the end of the extended record number.
  constexpr RecordPart part{.offset = kDeletedOffset,
                            .bytes = kExtRecordOffset + 2 - kDeletedOffset};
  auto keep = [&](const std::uint8_t* parts, std::size_t first, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* record_part = parts + i * part.bytes;
      if (record_part[0] == 'Y') {
        continue;
      }
      kept.records.push_back(static_cast<std::int32_t>(first + i + 1));
      kept.extended.push_back(GetInt16(record_part + (kExtRecordOffset - kDeletedOffset)));
      Count(progress, static_cast<std::int64_t>(kept.records.size()));
    }
    return kOk;
  };
  return ReadRecordParts(users, kRecordBytes, part, keep);
}

// Writes the new user file: the kept users in their order, each one's extended record number
// its new record number; `source` gets their index fields.
DosError WriteKeptUsers(WorkFile& file, const FileReplacement& names, const MappedFile& users,
                        const KeptUsers& kept, IndexSource& source, const PackProgress& progress,
                        BlockWriter& writer) {
  source.Reserve(kept.records.size());
  auto renumber = [&](std::uint8_t* records, std::size_t first, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      PutInt16(records + i * kRecordBytes + kExtRecordOffset,
               static_cast<std::int32_t>(first + i + 1));
    }
    CountEach(progress, first, count);
    source.AddUsers(records, count, kRecordBytes);
  };
  return WriteRecordsInOrder(file, names, users, kRecordBytes, kept.records, renumber, writer);
}

// Writes the records of the kept users, in the order of `kept` (old extended record numbers),
// from `old_records` into `file`: a number outside the old file gives an all-zero record.
DosError CarryRecords(WorkFile& file, const FileReplacement& names, const MappedFile& old_records,
                      std::size_t record_bytes, const std::vector<std::int32_t>& kept,
                      const PackProgress& progress, BlockWriter& writer) {
  return WriteRecordsInOrder(
      file, names, old_records, record_bytes, kept,
      [&](std::uint8_t*, std::size_t first, std::size_t count) {
        CountEach(progress, first, count);
      },
      writer);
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
  // Pass 1: the kept users and their old extended record numbers.
  Tell(progress, PackPass::kCompacting);
  MappedFile users;
  KeptUsers kept;
  DosError read = users.Open(files.users);
  if (read == kOk) {
    read = FindKeptUsers(users, kept, progress);
  }
  if (read != kOk) {
    outcome.end = FailedOn(read, files.users);
    return outcome;
  }
  outcome.users_before = users.RecordCount(kRecordBytes);
  outcome.users_kept = static_cast<std::int64_t>(kept.records.size());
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
  // The work files of the index files are made on a thread of their own during the passes.
  WorkFile alias_file;
  std::vector<WorkFile> letter_files;
  OperationEnd index_files_made;
  SideTask make_index_files(
      [&] { index_files_made = CreateIndexFiles(files, alias_file, letter_files); });
  std::vector<WorkFile> work(planned.size());
  // The new files are written, and finished, each on a thread of its own while the next is made.
  std::vector<BlockWriter> writers(planned.size());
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
    MappedFile old_qx;
    const DosError qx_error = old_qx.Open(files.qxusers);
    if (qx_error != kOk && qx_error != kFileNotFound) {
      outcome.end = FailedOn(qx_error, files.qxusers);
      return outcome;
    }
    if (qx_error == kOk) {
      if (DosError error = work[2].CreateCopyOf(planned[2], files.qxusers); error != kOk) {
        return failed(2, error);
      }
    }
    if (DosError error = CarryRecords(work[3], planned[3], old_qx, kRecordBytes, kept.extended,
                                      progress, writers[3]);
        error != kOk) {
      return failed(3, error);
    }
  }

  // Pass 3: the SIG user files.
  for (std::size_t s = 0; s < sig_users.size(); ++s) {
    SigUsers& entry = sig_users[s];
    Tell(progress, PackPass::kSigUsers, entry.sig);
    MappedFile old_records;
    if (DosError error = old_records.Open(entry.path); error != kOk) {
      outcome.end = FailedOn(error, entry.path);
      return outcome;
    }
    if (DosError error = CarryRecords(work[4 + s], planned[4 + s], old_records,
                                      static_cast<std::size_t>(entry.record_bytes), kept.extended,
                                      progress, writers[4 + s]);
        error != kOk) {
      return failed(4 + s, error);
    }
  }

  // Pass 4: every kept user's extended record number becomes its record number.
  Tell(progress, PackPass::kPointers);
  IndexSource source;
  if (DosError error =
          WriteKeptUsers(work[1], planned[1], users, kept, source, progress, writers[1]);
      error != kOk) {
    return failed(1, error);
  }
  std::vector<WorkFile*> commit;
  for (std::size_t slot = 0; slot < 4 + sig_users.size(); ++slot) {
    if (slot != 2 || work[2].finished()) {
      commit.push_back(&work[slot]);
    }
  }

  Tell(progress, PackPass::kAliasIndex);
  make_index_files.Wait();
  if (!index_files_made.ok()) {
    outcome.end = index_files_made;
    return outcome;
  }
  if (OperationEnd built = BuildAliasIndex(source, progress.count, alias_file); !built.ok()) {
    outcome.end = built;
    return outcome;
  }
  commit.push_back(&alias_file);
  Tell(progress, PackPass::kUserIndex);
  if (OperationEnd built = BuildUserIndexFiles(files, source, progress.index, letter_files);
      !built.ok()) {
    outcome.end = built;
    return outcome;
  }
  AddWorkFiles(letter_files, commit);
  for (std::size_t slot = 0; slot < writers.size(); ++slot) {
    if (DosError error = writers[slot].Wait(); error != kOk) {
      return failed(slot, error);
    }
  }
  if (OperationEnd finished = FinishWorkFiles(commit); !finished.ok()) {
    outcome.end = finished;
    return outcome;
  }
  outcome.end = CommitRewrite(journal, commit);
  return outcome;
}

}  // namespace brmk::brmksm
