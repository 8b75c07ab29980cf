#pragma once
// Building the two kinds of lookup file that hold user record numbers, as work files that the
// caller finishes and puts in place (alone, or together with the user file they were built from):
//  - the user index files X + "QXPNDX." + "A" to "Z": 27-byte entries (16-bit record number,
//    the 25-byte name) of the users whose name begins with that capital letter, in byte order of
//    the name and the first five characters of city/state;
//  - the alias name index P + ".IDX": 27-byte entries (the 25-byte alias, 16-bit record number),
//    one per user, in record order.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "brmksm/maintenance/maintenance_files.h"
#include "common/work_file.h"

namespace brmk::brmksm {

inline constexpr int kIndexLetters = 26;
inline constexpr std::size_t kIndexEntryBytes = 27;

// What the user index build tells its screen.
struct UserIndexProgress {
  std::function<void()> sorting;
  std::function<void()> writing;
  std::function<void(char letter)> letter;
};

// The rewrites of the 26 user index files, "A" first.
std::vector<FileReplacement> UserIndexReplacements(const MaintenanceFiles& files);
// The scratch files of the user index build: P + ".srt" and the record-number index P + ".ndx".
std::vector<FileReplacement> UserIndexScratchFiles(const MaintenanceFiles& files);
FileReplacement AliasIndexReplacement(const MaintenanceFiles& files);

// What the lookup files are built from: of every user, in record order, the sort record of the
// user index (the 16-bit record number, then the first 30 bytes of the user record: the name and
// the first five characters of city/state) and the 25-byte alias.
class IndexSource {
 public:
  // Makes room for `count` users in all.
  void Reserve(std::size_t count);
  // Adds `count` users, as the next ones, from records of `record_bytes` lying one after
  // another that begin as user records do: whole user records, or their first kUserPartBytes.
  void AddUsers(const std::uint8_t* records, std::size_t count, std::size_t record_bytes);

  // Makes this hold `count` users, all zero, ready to be set by TakeInOrder: memory made ready
  // on another thread beforehand, so that TakeInOrder does no more than copy.
  void Resize(std::size_t count);
  // Sets this to the users of `from` in the order `numbers` (their record numbers, from 1): what
  // AddUsers of their records, one after another in that order, would have made.
  // Pre: every number lies from 1 to from.count(); `from` is not this.
  void TakeInOrder(const IndexSource& from, std::span<const std::int32_t> numbers);

  std::int64_t count() const { return static_cast<std::int64_t>(aliases_.size() / kAliasBytes); }
  const std::vector<std::uint8_t>& sort_records() const { return sort_records_; }
  const std::vector<std::uint8_t>& aliases() const { return aliases_; }

  static constexpr std::size_t kSortRecordBytes = 32;
  static constexpr std::size_t kAliasBytes = 25;
  // The part of a user record that holds the fields it takes (up to the end of the alias).
  static constexpr std::size_t kUserPartBytes = 148;

 private:
  std::vector<std::uint8_t> sort_records_;
  std::vector<std::uint8_t> aliases_;
};

// Reads the index source of the whole records of the user file at `users_dos_path`, or of the
// user file `users` opened already.
[[nodiscard]] DosError ReadIndexSource(const std::string& users_dos_path, IndexSource& source);
[[nodiscard]] DosError ReadIndexSource(const MappedFile& users, IndexSource& source);

// Creates the work files of the 26 user index files, empty, into `letter_files` ("A" first),
// for BuildUserIndexFiles. On a failure no work file remains.
OperationEnd CreateUserIndexFiles(const MaintenanceFiles& files,
                                  std::vector<WorkFile>& letter_files);
// Writes the 26 user index files of `source` into `letter_files`, made by CreateUserIndexFiles,
// but does not finish them (FinishWorkFiles writes them out and syncs them with the rest of a
// rewrite): the order of DistinctUserIndexOrder, or where two users have equal sort records
// that of SortUserIndex, then WriteUserIndexFiles, with their progress. More than 32,767 users
// are refused before any is written. On a failure or a refusal no work file remains.
OperationEnd BuildUserIndexFiles(const MaintenanceFiles& files, const IndexSource& source,
                                 const UserIndexProgress& progress,
                                 std::vector<WorkFile>& letter_files);
// The steps of BuildUserIndexFiles, for a caller that does other work between them. The
// order of the users of `source` in the user index files, as their record numbers in `source`
// (from 1): their names sorted by FileSort through the scratch files (none for no user). More
// than 32,767 users are refused.
OperationEnd SortUserIndex(const MaintenanceFiles& files, const IndexSource& source,
                           std::vector<std::int32_t>& order);
// The order SortUserIndex finds, found in memory without the scratch files, when no two users of
// `source` have equal sort records past their record numbers: that order is then the only one.
// False, with `order` empty, when two have (the file sort leaves the order of equal ones to the
// order it reads them in) or when there are more than 32,767 users.
bool DistinctUserIndexOrder(const IndexSource& source, std::vector<std::int32_t>& order);
// Writes the users of `source` in `order` (from SortUserIndex) into `letter_files`, made by
// CreateUserIndexFiles, telling `progress.letter` of each; on a failure no work file remains.
OperationEnd WriteUserIndexFiles(const IndexSource& source, std::span<const std::int32_t> order,
                                 const UserIndexProgress& progress,
                                 std::vector<WorkFile>& letter_files);

// Creates the work file of the alias name index into `index_file`, for BuildAliasIndex.
OperationEnd CreateAliasIndexFile(const MaintenanceFiles& files, WorkFile& index_file);
// Both: the work files of the alias name index and of the user index files, made empty.
OperationEnd CreateIndexFiles(const MaintenanceFiles& files, WorkFile& alias_file,
                              std::vector<WorkFile>& letter_files);
// Writes the alias name index of `source` into `index_file`, made by CreateAliasIndexFile, but
// does not finish it; `count` is told after every 100th user. More than 32,767 users are
// refused.
OperationEnd BuildAliasIndex(const IndexSource& source,
                             const std::function<void(std::int64_t count)>& count,
                             WorkFile& index_file);

// Rebuilds the user index files of the user file: reads it, builds the 26 files and puts them in
// place together (the journal), so that a failure or a crash leaves the old set whole.
OperationEnd RebuildUserIndexFiles(const MaintenanceFiles& files,
                                   const UserIndexProgress& progress);
// Rebuilds the alias name index of the user file.
OperationEnd RebuildAliasIndex(const MaintenanceFiles& files,
                               const std::function<void(std::int64_t count)>& count);

}  // namespace brmk::brmksm
