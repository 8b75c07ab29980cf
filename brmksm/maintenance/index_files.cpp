#include "brmksm/maintenance/index_files.h"

#include <algorithm>
#include <array>

#include "brmksm/maintenance/sorted_order.h"
#include "brmksm/records/users_record.h"
#include "common/files.h"
#include "common/replacement_journal.h"
#include "common/text.h"

namespace brmk::brmksm {

namespace {

constexpr std::size_t kRecordBytes = kUserRecordBytes;
// A record of P + ".srt": the 16-bit record number, then the name and the first five
// characters of city/state (the first 30 bytes of the user record).
constexpr std::size_t kSortKeyBytes = 30;
constexpr std::size_t kSortRecordBytes = 2 + kSortKeyBytes;
constexpr std::size_t kNameBytes = 25;
constexpr std::size_t kAliasOffset = 123;

std::string SortWorkPath(const MaintenanceFiles& files) {
  return files.users + ".srt";
}
std::string SortIndexPath(const MaintenanceFiles& files) {
  return files.users + ".ndx";
}

// The order of the work records by their keys, as record numbers 1 to n of the work file.
OperationEnd SortedOrder(const MaintenanceFiles& files, const std::vector<std::uint8_t>& work,
                         std::vector<std::int32_t>& order) {
  WorkFile sort_file;
  if (DosError error = WriteWorkFile(sort_file, ScratchFile(SortWorkPath(files)), work);
      error != kOk) {
    return FailedOn(sort_file, error);
  }
  const SortKey key{.offset = 2, .length_or_type = kSortKeyBytes, .direction = 0};
  return SortedRecordOrder(SortWorkPath(files), SortIndexPath(files), key,
                           static_cast<std::int16_t>(kSortRecordBytes),
                           RecordCount(work, kSortRecordBytes), order);
}

}  // namespace

std::vector<FileReplacement> UserIndexReplacements(const MaintenanceFiles& files) {
  std::vector<FileReplacement> replacements;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    replacements.push_back(ReplacementOf(files.index_prefix + "QXPNDX." + letter));
  }
  return replacements;
}

std::vector<FileReplacement> UserIndexScratchFiles(const MaintenanceFiles& files) {
  return {ScratchFile(SortWorkPath(files)), ScratchFile(SortIndexPath(files))};
}

FileReplacement AliasIndexReplacement(const MaintenanceFiles& files) {
  return ReplacementOf(files.AliasIndex());
}

OperationEnd BuildUserIndexFiles(const MaintenanceFiles& files,
                                 const std::vector<std::uint8_t>& users,
                                 const UserIndexProgress& progress,
                                 std::vector<WorkFile>& letter_files) {
  letter_files.clear();
  const std::int64_t count = RecordCount(users, kRecordBytes);
  if (count > kMaxUserRecords) {
    return {.kind = OperationEnd::kTooManyUsers};
  }
  std::vector<std::uint8_t> work(static_cast<std::size_t>(count) * kSortRecordBytes);
  for (std::int64_t i = 0; i < count; ++i) {
    std::uint8_t* record = work.data() + i * kSortRecordBytes;
    PutInt16(record, static_cast<std::int32_t>(i + 1));
    std::copy_n(users.data() + i * kRecordBytes, kSortKeyBytes, record + 2);
  }
  if (progress.sorting) {
    progress.sorting();
  }
  // An empty user file has nothing to sort: its index files are empty.
  std::vector<std::int32_t> order;
  if (count > 0) {
    if (OperationEnd sorted = SortedOrder(files, work, order); !sorted.ok()) {
      return sorted;
    }
  }
  if (progress.writing) {
    progress.writing();
  }
  const std::vector<FileReplacement> replacements = UserIndexReplacements(files);
  letter_files.resize(replacements.size());
  std::size_t next = 0;  // the position in the sorted order where the next letter starts
  for (std::size_t l = 0; l < replacements.size(); ++l) {
    const char letter = static_cast<char>('A' + l);
    if (progress.letter) {
      progress.letter(letter);
    }
    std::vector<std::uint8_t> entries;
    // Names beginning with a byte that is not a capital letter are in no file; they are passed
    // over wherever the sorted order has them.
    for (; next < order.size(); ++next) {
      const std::uint8_t* record =
          work.data() + static_cast<std::size_t>(order[next] - 1) * kSortRecordBytes;
      const std::uint8_t first = record[2];
      if (first != static_cast<std::uint8_t>(letter)) {
        if (first >= 'A' && first <= 'Z') {
          break;
        }
        continue;
      }
      entries.insert(entries.end(), record, record + 2 + kNameBytes);
    }
    WorkFile& file = letter_files[l];
    if (DosError error = StartWorkFile(file, replacements[l], entries); error != kOk) {
      OperationEnd failed = FailedOn(file, error);
      letter_files.clear();
      return failed;
    }
  }
  std::vector<WorkFile*> written;
  AddWorkFiles(letter_files, written);
  if (OperationEnd finished = FinishWorkFiles(written); !finished.ok()) {
    letter_files.clear();
    return finished;
  }
  return {};
}

OperationEnd BuildAliasIndex(const MaintenanceFiles& files, const std::vector<std::uint8_t>& users,
                             const std::function<void(std::int64_t count)>& count,
                             WorkFile& index_file) {
  const std::int64_t user_count = RecordCount(users, kRecordBytes);
  if (user_count > kMaxUserRecords) {
    return {.kind = OperationEnd::kTooManyUsers};
  }
  DosError error = index_file.Create(AliasIndexReplacement(files));
  std::array<std::uint8_t, kIndexEntryBytes> entry{};
  for (std::int64_t i = 1; error == kOk && i <= user_count; ++i) {
    std::copy_n(users.data() + (i - 1) * kRecordBytes + kAliasOffset, kNameBytes, entry.begin());
    PutInt16(entry.data() + kNameBytes, static_cast<std::int32_t>(i));
    error = index_file.Append(entry.data(), entry.size());
    if (error == kOk && i % kProgressStep == 0 && count) {
      count(i);
    }
  }
  if (error == kOk) {
    error = index_file.Finish();
  }
  return error == kOk ? OperationEnd{} : FailedOn(index_file, error);
}

OperationEnd RebuildUserIndexFiles(const MaintenanceFiles& files,
                                   const UserIndexProgress& progress) {
  std::vector<std::uint8_t> users;
  if (DosError error = ReadWholeFileBytes(files.users, users); error != kOk) {
    return FailedOn(error, files.users);
  }
  std::vector<FileReplacement> planned = UserIndexReplacements(files);
  for (const FileReplacement& scratch : UserIndexScratchFiles(files)) {
    planned.push_back(scratch);
  }
  ReplacementJournal journal(files.Journal());
  if (OperationEnd begun = BeginRewrite(journal, planned); !begun.ok()) {
    return begun;
  }
  std::vector<WorkFile> letter_files;
  if (OperationEnd built = BuildUserIndexFiles(files, users, progress, letter_files); !built.ok()) {
    return built;
  }
  std::vector<WorkFile*> commit;
  AddWorkFiles(letter_files, commit);
  return CommitRewrite(journal, commit);
}

OperationEnd RebuildAliasIndex(const MaintenanceFiles& files,
                               const std::function<void(std::int64_t count)>& count) {
  std::vector<std::uint8_t> users;
  if (DosError error = ReadWholeFileBytes(files.users, users); error != kOk) {
    return FailedOn(error, files.users);
  }
  WorkFile index_file;
  if (OperationEnd built = BuildAliasIndex(files, users, count, index_file); !built.ok()) {
    return built;
  }
  if (DosError error = index_file.PutInPlace(); error != kOk) {
    return FailedOn(index_file, error);
  }
  return {};
}

}  // namespace brmk::brmksm
