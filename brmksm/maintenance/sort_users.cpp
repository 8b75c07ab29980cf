#include "brmksm/maintenance/sort_users.h"

#include <algorithm>
#include <array>

#include "brmksm/maintenance/call_dates.h"
#include "brmksm/maintenance/sorted_order.h"
#include "brmksm/records/users_record.h"
#include "common/file_sort.h"
#include "common/replacement_journal.h"

namespace brmk::brmksm {

namespace {

constexpr std::size_t kRecordBytes = kUserRecordBytes;
constexpr std::size_t kNameBytes = 25;

constexpr std::array<UserSortKey, kSortKeyCount> kSortKeys = {{
    {"Name", 0, 25, SortKeyForm::kName},
    {"Password", 49, 12, SortKeyForm::kField},
    {"Voice Phone", 74, 13, SortKeyForm::kField},
    {"Data Phone", 61, 13, SortKeyForm::kField},
    {"City / State", 25, 24, SortKeyForm::kField},
    {"Registration Expiration", 185, 6, SortKeyForm::kDate},
    {"Security Level", 107, 1, SortKeyForm::kField},
    {"Date of Birth", 387, kKeyInt16, SortKeyForm::kField},
    {"Messages Left", 148, kKeyInt32, SortKeyForm::kField},
    {"Last Date Called", 87, 6, SortKeyForm::kDate},
}};

std::string SortIndexPath(const MaintenanceFiles& files) {
  return files.users + ".ndx";
}

// The key file of a key that is not the field as stored: one record per user, in record order.
std::vector<std::uint8_t> KeyFileRecords(const std::vector<std::uint8_t>& users,
                                         const UserSortKey& key, std::size_t& key_bytes) {
  const std::int64_t count = RecordCount(users, kRecordBytes);
  key_bytes = key.form == SortKeyForm::kName ? kNameBytes : sizeof(CallDateKey);
  std::vector<std::uint8_t> records;
  records.reserve(static_cast<std::size_t>(count) * key_bytes);
  for (std::int64_t i = 0; i < count; ++i) {
    const auto* field = reinterpret_cast<const char*>(users.data() + i * kRecordBytes + key.offset);
    if (key.form == SortKeyForm::kName) {
      const std::string name_key = NameSortKey({field, kNameBytes});
      records.insert(records.end(), name_key.begin(), name_key.end());
    } else {
      const CallDateKey date_key = KeyOfCallDate({field, 6});
      records.insert(records.end(), date_key.begin(), date_key.end());
    }
  }
  return records;
}

// The order of the users by the chosen key, record numbers 1 to n.
OperationEnd OrderOfUsers(const MaintenanceFiles& files, const std::vector<std::uint8_t>& users,
                          SortChoice choice, std::vector<std::int32_t>& order) {
  const UserSortKey& key = SortKeyOf(choice.key);
  const std::int16_t direction = choice.descending ? 1 : 0;
  const std::int64_t count = RecordCount(users, kRecordBytes);
  if (key.form == SortKeyForm::kField) {
    const SortKey row{static_cast<std::int16_t>(key.offset),
                      static_cast<std::int16_t>(key.length_or_type), direction};
    return SortedRecordOrder(files.users, SortIndexPath(files), row,
                             static_cast<std::int16_t>(kRecordBytes), count, order);
  }
  std::size_t key_bytes = 0;
  WorkFile key_file;
  if (DosError error =
          WriteWorkFile(key_file, SortKeyFile(files), KeyFileRecords(users, key, key_bytes));
      error != kOk) {
    return FailedOn(key_file, error);
  }
  const SortKey row{0, static_cast<std::int16_t>(key_bytes), direction};
  return SortedRecordOrder(key_file.replacement().work_dos_path, SortIndexPath(files), row,
                           static_cast<std::int16_t>(key_bytes), count, order);
}

}  // namespace

const UserSortKey& SortKeyOf(int key) {
  return kSortKeys[static_cast<std::size_t>(key - 1)];
}

std::string NameSortKey(std::string_view name) {
  std::string text(name.substr(0, kNameBytes));
  const std::size_t end = text.find_last_not_of(' ');
  const std::string trimmed = end == std::string::npos ? "" : text.substr(0, end + 1);
  const std::size_t blank = trimmed.rfind(' ');
  if (blank == std::string::npos) {
    text.resize(kNameBytes, ' ');
    return text;
  }
  std::string key = trimmed.substr(blank + 1) + " " + trimmed.substr(0, blank);
  key.resize(kNameBytes, ' ');
  return key;
}

FileReplacement SortKeyFile(const MaintenanceFiles& files) {
  return ScratchFile(files.QxDirectory() + "ALIASNM.DAT");
}

OperationEnd SortUsers(const MaintenanceFiles& files, SortChoice choice,
                       const SortProgress& progress) {
  std::vector<std::uint8_t> users;
  if (DosError error = ReadWholeFileBytes(files.users, users); error != kOk) {
    return FailedOn(error, files.users);
  }
  const std::int64_t count = RecordCount(users, kRecordBytes);
  if (count > kMaxUserRecords) {
    return {.kind = OperationEnd::kTooManyUsers};
  }
  if (count == 0) {
    return FailedOn(kInputPastEnd, files.users);  // nothing to sort: the sort engine's 62
  }
  const FileReplacement backup = ReplacementOf(files.users + ".BAK");
  const FileReplacement new_users{.target_dos_path = files.users,
                                  .work_dos_path = files.users + ".$$$"};
  std::vector<FileReplacement> planned = {SortKeyFile(files), ScratchFile(SortIndexPath(files)),
                                          backup, new_users, AliasIndexReplacement(files)};
  for (const std::vector<FileReplacement>& more :
       {UserIndexReplacements(files), UserIndexScratchFiles(files)}) {
    planned.insert(planned.end(), more.begin(), more.end());
  }
  ReplacementJournal journal(files.Journal());
  if (OperationEnd begun = BeginRewrite(journal, planned); !begun.ok()) {
    return begun;
  }

  std::vector<std::int32_t> order;
  if (OperationEnd sorted = OrderOfUsers(files, users, choice, order); !sorted.ok()) {
    return sorted;
  }
  if (progress.writing) {
    progress.writing();
  }
  // Record 1 first, then every other record in key order.
  std::vector<std::uint8_t> sorted(users.begin(), users.begin() + kRecordBytes);
  sorted.reserve(static_cast<std::size_t>(count) * kRecordBytes);
  for (std::int32_t number : order) {
    if (number != 1) {
      const auto* record = users.data() + static_cast<std::size_t>(number - 1) * kRecordBytes;
      sorted.insert(sorted.end(), record, record + kRecordBytes);
    }
  }
  WorkFile backup_file;
  if (DosError error = backup_file.CreateCopyOf(backup, files.users); error != kOk) {
    return FailedOn(backup_file, error);
  }
  WorkFile users_file;
  if (DosError error = StartWorkFile(users_file, new_users, sorted); error != kOk) {
    return FailedOn(users_file, error);
  }
  WorkFile alias_file;
  if (OperationEnd built = BuildAliasIndex(files, sorted, progress.alias_count, alias_file);
      !built.ok()) {
    return built;
  }
  if (progress.between_indexes) {
    progress.between_indexes();
  }
  std::vector<WorkFile> letter_files;
  if (OperationEnd built = BuildUserIndexFiles(files, sorted, progress.index, letter_files);
      !built.ok()) {
    return built;
  }
  std::vector<WorkFile*> commit = {&backup_file, &users_file, &alias_file};
  AddWorkFiles(letter_files, commit);
  if (OperationEnd finished = FinishWorkFiles(commit); !finished.ok()) {
    return finished;
  }
  return CommitRewrite(journal, commit);
}

}  // namespace brmk::brmksm
