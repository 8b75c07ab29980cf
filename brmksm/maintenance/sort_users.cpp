#include "brmksm/maintenance/sort_users.h"

#include <algorithm>
#include <array>
#include <latch>
#include <memory>

#include "brmksm/maintenance/call_dates.h"
#include "brmksm/maintenance/sorted_order.h"
#include "brmksm/records/users_record.h"
#include "common/block_writer.h"
#include "common/file_sort.h"
#include "common/replacement_journal.h"
#include "common/side_task.h"
#include "common/text.h"

namespace brmk::brmksm {

namespace {

constexpr std::size_t kRecordBytes = kUserRecordBytes;
constexpr std::size_t kNameBytes = 25;
constexpr std::size_t kDateBytes = 6;  // yymmdd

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

// The keys of a key that is not the field as stored are made on this many threads at once,
// each for its share of the users.
constexpr std::size_t kKeyThreads = 3;

// Makes the keys of the `count` users from index `first` on into `out`, `key_bytes` each.
DosError MakeKeys(const MappedFile& users, const UserSortKey& key, std::size_t key_bytes,
                  std::size_t first, std::size_t count, std::uint8_t* out) {
  const RecordPart field_part{.offset = static_cast<std::size_t>(key.offset),
                              .bytes = key.form == SortKeyForm::kName ? kNameBytes : kDateBytes};
  auto make = [&](const std::uint8_t* fields, std::size_t from, std::size_t n) {
    std::uint8_t* keys = out + (from - first) * key_bytes;
    for (std::size_t i = 0; i < n; ++i) {
      const auto* field = reinterpret_cast<const char*>(fields + i * field_part.bytes);
      if (key.form == SortKeyForm::kName) {
        const NameKey name_key = NameSortKey({field, field_part.bytes});
        std::copy(name_key.begin(), name_key.end(), keys + i * key_bytes);
      } else {
        const CallDateKey date_key = KeyOfCallDate({field, field_part.bytes});
        std::copy(date_key.begin(), date_key.end(), keys + i * key_bytes);
      }
    }
    return kOk;
  };
  return ReadRecordParts(users, kRecordBytes, field_part, first, count, make);
}

// Makes the keys of a key that is not the field as stored, `key_bytes` each, one per user in
// record order, into `keys`, each thread a share of the users.
DosError MakeSortKeys(const MappedFile& users, const UserSortKey& key, std::size_t count,
                      std::size_t key_bytes, std::uint8_t* keys) {
  const std::size_t share_users = (count + kKeyThreads - 1) / kKeyThreads;
  std::array<DosError, kKeyThreads> errors{};
  RunShares(kKeyThreads, [&](std::size_t share) {
    const std::size_t first = share * share_users;
    if (first < count) {
      errors[share] = MakeKeys(users, key, key_bytes, first, std::min(share_users, count - first),
                               keys + first * key_bytes);
    }
  });
  for (const DosError error : errors) {
    if (error != kOk) {
      return error;
    }
  }
  return kOk;
}

// The order of the users by their name keys `keys` (one per user, in record order), found in
// memory, when no two are equal: names nearly always are all different, and then the file sort
// could give no other order. False, with `order` empty, where two keys are equal.
bool DistinctNameOrder(const std::uint8_t* keys, std::size_t count, bool descending,
                       std::vector<std::int32_t>& order) {
  // Each key with the user's record number after it, made by the key threads' shares.
  constexpr KeyRecordLayout kLayout{.record_bytes = kNameBytes + 2,
                                    .key_offset = 0,
                                    .key_bytes = kNameBytes,
                                    .number_offset = kNameBytes};
  const auto records = std::make_unique_for_overwrite<std::uint8_t[]>(count * kLayout.record_bytes);
  const std::size_t share_users = (count + kKeyThreads - 1) / kKeyThreads;
  RunShares(kKeyThreads, [&](std::size_t share) {
    for (std::size_t i = share * share_users; i < std::min(count, (share + 1) * share_users); ++i) {
      std::uint8_t* record = records.get() + i * kLayout.record_bytes;
      std::copy_n(keys + i * kNameBytes, kNameBytes, record);
      PutInt16(record + kLayout.number_offset, static_cast<std::int32_t>(i + 1));
    }
  });
  return DistinctKeyOrder({records.get(), count * kLayout.record_bytes}, kLayout, descending,
                          order);
}

// The order of the users by the chosen key, record numbers 1 to n.
OperationEnd OrderOfUsers(const MaintenanceFiles& files, const MappedFile& users, SortChoice choice,
                          std::vector<std::int32_t>& order) {
  const UserSortKey& key = SortKeyOf(choice.key);
  const std::int16_t direction = choice.descending ? 1 : 0;
  const std::int64_t count = users.RecordCount(kRecordBytes);
  if (key.form == SortKeyForm::kField) {
    const SortKey row{static_cast<std::int16_t>(key.offset),
                      static_cast<std::int16_t>(key.length_or_type), direction};
    return SortedRecordOrder(files.users, SortIndexPath(files), row,
                             static_cast<std::int16_t>(kRecordBytes), count, order);
  }
  const std::size_t key_bytes = key.form == SortKeyForm::kName ? kNameBytes : sizeof(CallDateKey);
  const std::size_t key_file_bytes = static_cast<std::size_t>(count) * key_bytes;
  // Left unset here: each thread's share of the memory is first written, and so entered into the
  // program, by that thread.
  const auto keys = std::make_unique_for_overwrite<std::uint8_t[]>(key_file_bytes);
  if (DosError error =
          MakeSortKeys(users, key, static_cast<std::size_t>(count), key_bytes, keys.get());
      error != kOk) {
    return FailedOn(error, files.users);
  }
  if (key.form == SortKeyForm::kName &&
      DistinctNameOrder(keys.get(), static_cast<std::size_t>(count), choice.descending, order)) {
    return {};
  }
  // Otherwise the file sort orders the key file, one key per user in record order.
  WorkFile key_file;
  if (DosError error = WriteWorkFile(key_file, SortKeyFile(files), {keys.get(), key_file_bytes});
      error != kOk) {
    return FailedOn(key_file, error);
  }
  const SortKey row{0, static_cast<std::int16_t>(key_bytes), direction};
  return SortedRecordOrder(key_file.replacement().work_dos_path, SortIndexPath(files), row,
                           static_cast<std::int16_t>(key_bytes), count, order);
}

// The record numbers of the sorted user file: record 1 first, then every other record in key
// order.
std::vector<std::int32_t> SortedRecordNumbers(const std::vector<std::int32_t>& order) {
  std::vector<std::int32_t> numbers = {1};
  numbers.reserve(order.size());
  std::copy_if(order.begin(), order.end(), std::back_inserter(numbers),
               [](std::int32_t number) { return number != 1; });
  return numbers;
}

// `order_now`, an order of the users by their record numbers as they are, in the record numbers
// of the sorted user file, whose user i + 1 was user numbers[i].
std::vector<std::int32_t> InSortedNumbers(const std::vector<std::int32_t>& order_now,
                                          const std::vector<std::int32_t>& numbers) {
  std::vector<std::int32_t> sorted_number(numbers.size() + 1);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    sorted_number[static_cast<std::size_t>(numbers[i])] = static_cast<std::int32_t>(i + 1);
  }
  std::vector<std::int32_t> order(order_now.size());
  std::transform(order_now.begin(), order_now.end(), order.begin(), [&](std::int32_t number) {
    return sorted_number[static_cast<std::size_t>(number)];
  });
  return order;
}

}  // namespace

const UserSortKey& SortKeyOf(int key) {
  return kSortKeys[static_cast<std::size_t>(key - 1)];
}

NameKey NameSortKey(std::string_view name) {
  NameKey key;
  key.fill(' ');
  const std::string_view text = name.substr(0, kNameBytes);
  const std::size_t end = text.find_last_not_of(' ');
  const std::string_view trimmed = end == std::string_view::npos ? "" : text.substr(0, end + 1);
  const std::size_t blank = trimmed.rfind(' ');
  if (blank == std::string_view::npos) {
    std::copy(text.begin(), text.end(), key.begin());
    return key;
  }
  const std::string_view last = trimmed.substr(blank + 1);
  auto next = std::copy(last.begin(), last.end(), key.begin());
  *next++ = ' ';
  std::copy(trimmed.begin(), trimmed.begin() + static_cast<std::ptrdiff_t>(blank), next);
  return key;
}

FileReplacement SortKeyFile(const MaintenanceFiles& files) {
  return ScratchFile(files.QxDirectory() + "ALIASNM.DAT");
}

OperationEnd SortUsers(const MaintenanceFiles& files, SortChoice choice,
                       const SortProgress& progress) {
  // The key threads and the index source's read all of it first, side by side.
  MappedFile users;
  if (DosError error = users.Open(files.users, MappedFile::PageEntry::kAsRead); error != kOk) {
    return FailedOn(error, files.users);
  }
  const std::int64_t count = users.RecordCount(kRecordBytes);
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

  // While the users are put in order, what the index files need before the order is known is
  // made on threads of their own: the index source of the users as they are, with room for it
  // in the new order, and the work files, empty. Once read, the names of the user index are
  // sorted as the users are, on until the index files are written: when no two have equal sort
  // keys that order is the only one, and it only has to be told in the new record numbers.
  IndexSource source_now;
  IndexSource source;
  DosError read = kOk;
  std::latch source_read(1);
  std::vector<std::int32_t> index_order_now;
  bool index_order_known = false;
  SideTask read_source([&] {
    read = ReadIndexSource(users, source_now);
    source_read.count_down();
    index_order_known = read == kOk && DistinctUserIndexOrder(source_now, index_order_now);
  });
  WorkFile alias_file;
  std::vector<WorkFile> letter_files;
  OperationEnd created;
  std::vector<std::int32_t> order;
  OperationEnd sorted;
  {
    const SideTask create_files(
        [&] { created = CreateIndexFiles(files, alias_file, letter_files); });
    const SideTask make_room([&] { source.Resize(static_cast<std::size_t>(count)); });
    sorted = OrderOfUsers(files, users, choice, order);
    source_read.wait();
  }
  if (!sorted.ok()) {
    return sorted;
  }
  if (read != kOk) {
    return FailedOn(read, files.users);
  }
  if (!created.ok()) {
    return created;
  }
  if (progress.writing) {
    progress.writing();
  }
  WorkFile backup_file;
  if (DosError error = backup_file.CreateCopyOf(backup, files.users); error != kOk) {
    return FailedOn(backup_file, error);
  }
  // The sorted user file is gathered, written and finished on threads of its own while the
  // index files are made here.
  const std::vector<std::int32_t> numbers = SortedRecordNumbers(order);
  WorkFile users_file;
  BlockWriter users_writer;
  if (DosError error =
          StartRecordsInOrder(users_file, new_users, users, kRecordBytes, numbers, users_writer);
      error != kOk) {
    return FailedOn(users_file, error);
  }
  source.TakeInOrder(source_now, numbers);
  // The order of the user index files is told in the new record numbers, or, where two users
  // have equal sort keys, found by sorting their names in the new order, on a thread of its own
  // while the alias name index is made; the alias name index is synced while the user index
  // files are written.
  std::vector<std::int32_t> index_order;
  OperationEnd index_sorted;
  SideTask sort_index([&] {
    read_source.Wait();
    if (index_order_known) {
      index_order = InSortedNumbers(index_order_now, numbers);
    } else {
      index_sorted = SortUserIndex(files, source, index_order);
    }
  });
  if (OperationEnd built = BuildAliasIndex(source, progress.alias_count, alias_file); !built.ok()) {
    return built;
  }
  DosError alias_finished = kOk;
  SideTask finish_alias([&] { alias_finished = alias_file.Finish(); });
  if (progress.between_indexes) {
    progress.between_indexes();
  }
  if (progress.index.sorting) {
    progress.index.sorting();
  }
  sort_index.Wait();
  if (!index_sorted.ok()) {
    return index_sorted;
  }
  if (progress.index.writing) {
    progress.index.writing();
  }
  if (OperationEnd written = WriteUserIndexFiles(source, index_order, progress.index, letter_files);
      !written.ok()) {
    return written;
  }
  // The index files are synced once the last block of the user file is written, along with the
  // sync of that file: synced while it was still written, each would wait for the file system
  // to write out the user file's blocks that had come meanwhile, and the last of them would end
  // well after the user file's own sync. Their writing out is started now.
  std::vector<WorkFile*> commit;
  AddWorkFiles(letter_files, commit);
  for (WorkFile* file : commit) {
    if (DosError error = file->Flush(); error != kOk) {
      return FailedOn(*file, error);
    }
  }
  users_writer.WaitUntilWritten();
  if (OperationEnd finished = FinishWorkFiles(commit); !finished.ok()) {
    return finished;
  }
  finish_alias.Wait();
  if (alias_finished != kOk) {
    return FailedOn(alias_file, alias_finished);
  }
  if (DosError error = users_writer.Wait(); error != kOk) {
    return FailedOn(users_file, error);
  }
  commit.insert(commit.begin(), {&backup_file, &users_file, &alias_file});
  return CommitRewrite(journal, commit);
}

}  // namespace brmk::brmksm
