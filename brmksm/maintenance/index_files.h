#pragma once
// Building the two kinds of lookup file that hold user record numbers, as finished work files
// that the caller puts in place (alone, or together with the user file they were built from):
//  - the user index files X + "QXPNDX." + "A" to "Z": 27-byte entries (16-bit record number,
//    the 25-byte name) of the users whose name begins with that capital letter, in byte order of
//    the name and the first five characters of city/state;
//  - the alias name index P + ".IDX": 27-byte entries (the 25-byte alias, 16-bit record number),
//    one per user, in record order.

#include <array>
#include <cstdint>
#include <functional>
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

// Builds the 26 user index files of `users` (the 400-byte records of the user file, or of a
// new one not yet in place) into `letter_files`, finished; the names are sorted by FileSort
// through the scratch files. More than 32,767 users are refused before any file is made. On a
// failure no work file remains.
OperationEnd BuildUserIndexFiles(const MaintenanceFiles& files,
                                 const std::vector<std::uint8_t>& users,
                                 const UserIndexProgress& progress,
                                 std::vector<WorkFile>& letter_files);

// Builds the alias name index of `users` into `index_file`, finished; `count` is told after
// every 100th user. More than 32,767 users are refused.
OperationEnd BuildAliasIndex(const MaintenanceFiles& files, const std::vector<std::uint8_t>& users,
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
