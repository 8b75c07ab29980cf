/*
 * Builds the index files of the user file: one per letter A to Z with record numbers and names in
 * name order, and one of aliases in record order. An IndexSource is filled from the user records
 * first; its sort records give the order and the entries of the letter files, its aliases the
 * alias file. The work files must be created before the build steps write into them, and they take
 * the place of the old files only at the commit. The two Rebuild functions run the whole path; the
 * steps can also be called singly.
 */
#include "brmksm/maintenance/index_files.h"

#include <algorithm>
#include <array>

#include "brmksm/maintenance/sorted_order.h"
#include "brmksm/records/users_record.h"
#include "common/file_sort.h"
#include "common/files.h"
#include "common/replacement_journal.h"
#include "common/side_task.h"
#include "common/text.h"

namespace brmk::brmksm {

namespace {

constexpr std::size_t kRecordBytes = kUserRecordBytes;
// A record of P + ".srt" is a sort record of the index source.
constexpr std::size_t kSortRecordBytes = IndexSource::kSortRecordBytes;
// A sort record is a 2-byte record number followed by the key, so the key is what remains.
constexpr std::size_t kSortKeyBytes = kSortRecordBytes - 2;
constexpr std::size_t kNameBytes = 25;
constexpr std::size_t kAliasOffset = 123;
// How many places of the sorted order ahead of the one written its record is asked for.
constexpr std::size_t kRecordsAhead = 16;

// This path and the next are also named in UserIndexScratchFiles, which puts them in the journal's
// plan; change them only here, so that the plan and the sort agree.
std::string SortWorkPath(const MaintenanceFiles& files) {
  return files.users + ".srt";
}
std::string SortIndexPath(const MaintenanceFiles& files) {
  return files.users + ".ndx";
}

// The order of the work records by their keys, as record numbers 1 to n of the work file.
OperationEnd SortedOrder(const MaintenanceFiles& files, const std::vector<std::uint8_t>& work,
                         std::vector<std::int32_t>& order) {
  // The file sort works from a path, so the records held in memory are first written out as its
  // input.
  WorkFile sort_file;
  if (DosError error = WriteWorkFile(sort_file, ScratchFile(SortWorkPath(files)), work);
      error != kOk) {
    return FailedOn(sort_file, error);
  }
  // Offset 2 passes over the record number, which must not take part in the comparison.
  const SortKey key{.offset = 2, .length_or_type = kSortKeyBytes, .direction = 0};
  return SortedRecordOrder(SortWorkPath(files), SortIndexPath(files), key,
                           static_cast<std::int16_t>(kSortRecordBytes),
                           RecordCount(work, kSortRecordBytes), order);
}

}  // namespace

// Sets room aside without adding records, so the numbering in AddUsers still starts at 1.
void IndexSource::Reserve(std::size_t count) {
  sort_records_.reserve(count * kSortRecordBytes);
  aliases_.reserve(count * kAliasBytes);
}

// Numbers go on from the records already held: after 100 users the next gets 101. Batches must
// therefore come in file order. `record_bytes` is the distance from one record to the next, so
// whole user records and their leading parts both fit, as long as each holds kUserPartBytes.
void IndexSource::AddUsers(const std::uint8_t* records, std::size_t count,
                           std::size_t record_bytes) {
  static_assert(kAliasOffset + kAliasBytes == kUserPartBytes);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* record = records + i * record_bytes;
    std::array<std::uint8_t, kSortRecordBytes> sort_record{};
    PutInt16(sort_record.data(), static_cast<std::int32_t>(this->count() + 1));
    std::copy_n(record, kSortKeyBytes, sort_record.begin() + 2);
    sort_records_.insert(sort_records_.end(), sort_record.begin(), sort_record.end());
    aliases_.insert(aliases_.end(), record + kAliasOffset, record + kAliasOffset + kAliasBytes);
  }
}

// Both arrays change together, since a user's sort record and alias are found by the same
// position. Records gained are zeros until they are filled in.
void IndexSource::Resize(std::size_t count) {
  sort_records_.resize(count * kSortRecordBytes);
  aliases_.resize(count * kAliasBytes);
}

// Takes the users in the order of `numbers`, 1-based in `from`, and numbers them anew: {3, 1}
// makes old record 3 the new 1 and old record 1 the new 2, and leaves out the rest. `from` must be
// another object, as this one is resized and overwritten while `from` is read. The numbers are
// used unchecked and must lie from 1 to its count.
void IndexSource::TakeInOrder(const IndexSource& from, std::span<const std::int32_t> numbers) {
  Resize(numbers.size());
  std::uint8_t* sort_record = sort_records_.data();
  std::uint8_t* alias = aliases_.data();
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const auto at = static_cast<std::size_t>(numbers[i] - 1);
    PutInt16(sort_record, static_cast<std::int32_t>(i + 1));
    std::copy_n(from.sort_records_.data() + at * kSortRecordBytes + 2, kSortKeyBytes,
                sort_record + 2);
    std::copy_n(from.aliases_.data() + at * kAliasBytes, kAliasBytes, alias);
    sort_record += kSortRecordBytes;
    alias += kAliasBytes;
  }
}

DosError ReadIndexSource(const std::string& users_dos_path, IndexSource& source) {
  MappedFile users;
  if (DosError error = users.Open(users_dos_path); error != kOk) {
    return error;
  }
  return ReadIndexSource(users, source);
}

// Reads only the leading part of each record, up to the end of the alias. The part starts at
// offset 0, so the offsets AddUsers uses hold for it as for a whole record. The source is added
// to, not cleared: it has to be empty for its numbers to match the file's.
DosError ReadIndexSource(const MappedFile& users, IndexSource& source) {
  source.Reserve(static_cast<std::size_t>(users.RecordCount(kRecordBytes)));
  return ReadRecordParts(users, kRecordBytes, {.offset = 0, .bytes = IndexSource::kUserPartBytes},
                         [&](const std::uint8_t* parts, std::size_t, std::size_t count) {
                           source.AddUsers(parts, count, IndexSource::kUserPartBytes);
                           return kOk;
                         });
}

std::vector<FileReplacement> UserIndexReplacements(const MaintenanceFiles& files) {
  std::vector<FileReplacement> replacements;
  // The position in the list stands for the letter, 0 for A to 25 for Z; CreateUserIndexFiles
  // keeps this order and WriteUserIndexFiles works the letter out from it.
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

// Makes a work file for each letter, also for those that will get no names. Either the whole set
// is there afterwards or `letter_files` is empty.
OperationEnd CreateUserIndexFiles(const MaintenanceFiles& files,
                                  std::vector<WorkFile>& letter_files) {
  const std::vector<FileReplacement> replacements = UserIndexReplacements(files);
  letter_files.clear();
  letter_files.resize(replacements.size());
  for (std::size_t l = 0; l < replacements.size(); ++l) {
    if (DosError error = letter_files[l].Create(replacements[l]); error != kOk) {
      OperationEnd failed = FailedOn(letter_files[l], error);
      letter_files.clear();
      return failed;
    }
  }
  return {};
}

OperationEnd SortUserIndex(const MaintenanceFiles& files, const IndexSource& source,
                           std::vector<std::int32_t>& order) {
  order.clear();
  const std::int64_t count = source.count();
  // Tested before the sort because the record numbers are stored in 16 bits.
  if (count > kMaxUserRecords) {
    return {.kind = OperationEnd::kTooManyUsers};
  }
  // An empty user file has nothing to sort: its index files are empty.
  return count > 0 ? SortedOrder(files, source.sort_records(), order) : OperationEnd{};
}

// Sorts a copy: the source must stay in record order, since WriteUserIndexFiles finds record n at
// place n - 1. When the result is false the order is not to be used, and BuildUserIndexFiles turns
// to SortUserIndex.
bool DistinctUserIndexOrder(const IndexSource& source, std::vector<std::int32_t>& order) {
  // The sort records are sorted by the key the file sort is given; each keeps its record number.
  std::vector<std::uint8_t> sorted = source.sort_records();
  return DistinctKeyOrder(sorted,
                          {.record_bytes = kSortRecordBytes,
                           .key_offset = 2,
                           .key_bytes = kSortKeyBytes,
                           .number_offset = 0},
                          false, order);
}

// Fills the letter files in one pass over the order, with `next` carried from letter to letter.
// For 1ST, ADAMS, BAKER, DOE the letter A passes over 1ST, takes ADAMS and stops at BAKER; B takes
// BAKER; C stops at DOE at once and its file stays empty. The capitals must ascend in `order`: one
// lower than the current letter would stop this and each later letter.
OperationEnd WriteUserIndexFiles(const IndexSource& source, std::span<const std::int32_t> order,
                                 const UserIndexProgress& progress,
                                 std::vector<WorkFile>& letter_files) {
  static_assert(kIndexEntryBytes == 2 + kNameBytes);  // a sort record's number and name
  const std::vector<std::uint8_t>& work = source.sort_records();
  auto record_at = [&](std::size_t position) {
    return work.data() + static_cast<std::size_t>(order[position] - 1) * kSortRecordBytes;
  };
  std::size_t next = 0;  // the position in the sorted order where the next letter starts
  // Room for every entry, used again for each letter.
  std::vector<std::uint8_t> entries(order.size() * kIndexEntryBytes);
  for (std::size_t l = 0; l < letter_files.size(); ++l) {
    const char letter = static_cast<char>('A' + l);
    if (progress.letter) {
      progress.letter(letter);
    }
    std::size_t entry_bytes = 0;
    // Names beginning with a byte that is not a capital letter are in no file; they are passed
    // over wherever the sorted order has them.
    for (; next < order.size(); ++next) {
      // The records are met in sorted order, scattered over the source: each is asked for ahead.
      if (next + kRecordsAhead < order.size()) {
        __builtin_prefetch(record_at(next + kRecordsAhead));
      }
      const std::uint8_t* record = record_at(next);
      const std::uint8_t first = record[2];
      if (first != static_cast<std::uint8_t>(letter)) {
        if (first >= 'A' && first <= 'Z') {
          break;
        }
        continue;
      }
      // The start of a sort record, number then name, already has the form of an entry and is
      // copied as it is.
      std::copy_n(record, kIndexEntryBytes, entries.data() + entry_bytes);
      entry_bytes += kIndexEntryBytes;
    }
    WorkFile& file = letter_files[l];
    if (DosError error = file.Append(entries.data(), entry_bytes); error != kOk) {
      // The failure is taken down before the clear, because `file` refers into `letter_files` and
      // is gone after it.
      OperationEnd failed = FailedOn(file, error);
      letter_files.clear();
      return failed;
    }
  }
  return {};
}

// Expects the work files from CreateUserIndexFiles; on failure `letter_files` comes back empty.
// The callbacks in `progress` may be unset.
OperationEnd BuildUserIndexFiles(const MaintenanceFiles& files, const IndexSource& source,
                                 const UserIndexProgress& progress,
                                 std::vector<WorkFile>& letter_files) {
  // Needed here although SortUserIndex has the same test, for that one is not reached when the
  // names all differ.
  if (source.count() > kMaxUserRecords) {
    letter_files.clear();
    return {.kind = OperationEnd::kTooManyUsers};
  }
  if (progress.sorting) {
    progress.sorting();
  }
  // Names nearly always are all different, and their order is then found in memory; where two
  // are alike the file sort orders them.
  std::vector<std::int32_t> order;
  if (!DistinctUserIndexOrder(source, order)) {
    if (OperationEnd sorted = SortUserIndex(files, source, order); !sorted.ok()) {
      letter_files.clear();
      return sorted;
    }
  }
  if (progress.writing) {
    progress.writing();
  }
  return WriteUserIndexFiles(source, order, progress, letter_files);
}

OperationEnd CreateAliasIndexFile(const MaintenanceFiles& files, WorkFile& index_file) {
  if (DosError error = index_file.Create(AliasIndexReplacement(files)); error != kOk) {
    return FailedOn(index_file, error);
  }
  return {};
}

// When the letter files fail, the alias file has already been created and is still the caller's to
// drop.
OperationEnd CreateIndexFiles(const MaintenanceFiles& files, WorkFile& alias_file,
                              std::vector<WorkFile>& letter_files) {
  if (OperationEnd created = CreateAliasIndexFile(files, alias_file); !created.ok()) {
    return created;
  }
  return CreateUserIndexFiles(files, letter_files);
}

// Writes the entries in record order, without a sort. `index_file` must have been created; with no
// users nothing is appended and it stays empty.
OperationEnd BuildAliasIndex(const IndexSource& source,
                             const std::function<void(std::int64_t count)>& count,
                             WorkFile& index_file) {
  const std::int64_t user_count = source.count();
  if (user_count > kMaxUserRecords) {
    index_file.Abandon();
    return {.kind = OperationEnd::kTooManyUsers};
  }
  // The entries are made some thousands at a time into one buffer, used again and again, and
  // appended in pieces of at least a work file's block, which go to the file straight.
  constexpr std::int64_t kEntriesPerPiece = kWorkFileBlockBytes / kIndexEntryBytes + 1;
  // The 1 added makes a full piece longer than a block: with blocks of 1000 bytes, 1000 / 27 + 1 =
  // 38 entries give 1026 bytes. A smaller user file gets a buffer of just its own size.
  std::vector<std::uint8_t> piece(static_cast<std::size_t>(std::min(user_count, kEntriesPerPiece)) *
                                  kIndexEntryBytes);
  // `first` and `last` are record numbers, both included: 100 users in pieces of 38 go as 1 to 38,
  // 39 to 76 and 77 to 100.
  for (std::int64_t first = 1; first <= user_count; first += kEntriesPerPiece) {
    const std::int64_t last = std::min(user_count, first + kEntriesPerPiece - 1);
    std::uint8_t* entry = piece.data();
    for (std::int64_t i = first; i <= last; ++i, entry += kIndexEntryBytes) {
      std::copy_n(source.aliases().data() + (i - 1) * IndexSource::kAliasBytes, kNameBytes, entry);
      // The number follows the name here, while in the letter files it stands before it.
      PutInt16(entry + kNameBytes, static_cast<std::int32_t>(i));
      if (i % kProgressStep == 0 && count) {
        count(i);
      }
    }
    if (DosError error = index_file.Append(piece.data(), entry - piece.data()); error != kOk) {
      return FailedOn(index_file, error);
    }
  }
  return {};
}

// Rebuilds the 26 letter files as one journalled change. The alias index is left alone.
OperationEnd RebuildUserIndexFiles(const MaintenanceFiles& files,
                                   const UserIndexProgress& progress) {
  // The journal is given the scratch files of the sort as well as the letter files, and it must
  // begin before any of them is made.
  std::vector<FileReplacement> planned = UserIndexReplacements(files);
  for (const FileReplacement& scratch : UserIndexScratchFiles(files)) {
    planned.push_back(scratch);
  }
  ReplacementJournal journal(files.Journal());
  if (OperationEnd begun = BeginRewrite(journal, planned); !begun.ok()) {
    return begun;
  }
  // The work files are made on a thread of their own while the user file is read.
  IndexSource source;
  DosError read = kOk;
  std::vector<WorkFile> letter_files;
  OperationEnd created;
  {
    // The inner block ends the task's life before `created` and `letter_files` are looked at.
    // Until then the task alone may touch those two, while this thread fills `read` and `source`.
    const SideTask create([&] { created = CreateUserIndexFiles(files, letter_files); });
    read = ReadIndexSource(files.users, source);
  }
  // The read is checked first, so its error is the one reported when both steps fail.
  if (read != kOk) {
    return FailedOn(read, files.users);
  }
  if (!created.ok()) {
    return created;
  }
  if (OperationEnd built = BuildUserIndexFiles(files, source, progress, letter_files);
      !built.ok()) {
    return built;
  }
  // Holds pointers into `letter_files`, which must not be resized or cleared from here to the
  // commit.
  std::vector<WorkFile*> commit;
  AddWorkFiles(letter_files, commit);
  // The whole set is finished before the commit starts, so a failure here returns with
  // CommitRewrite not yet called.
  if (OperationEnd finished = FinishWorkFiles(commit); !finished.ok()) {
    return finished;
  }
  return CommitRewrite(journal, commit);
}

// Replaces a single file, so the work file commits itself and no journal is used. The users are
// read first: if that fails, no work file has been made.
OperationEnd RebuildAliasIndex(const MaintenanceFiles& files,
                               const std::function<void(std::int64_t count)>& count) {
  IndexSource source;
  if (DosError error = ReadIndexSource(files.users, source); error != kOk) {
    return FailedOn(error, files.users);
  }
  WorkFile index_file;
  if (OperationEnd created = CreateAliasIndexFile(files, index_file); !created.ok()) {
    return created;
  }
  if (OperationEnd built = BuildAliasIndex(source, count, index_file); !built.ok()) {
    return built;
  }
  if (DosError error = index_file.Commit(); error != kOk) {
    return FailedOn(index_file, error);
  }
  return {};
}

}  // namespace brmk::brmksm
