#pragma once
// Sort User Records, the operation: USERS rewritten in the order of one of ten keys, record 1
// (the SysOp's) kept first, the old file kept as P + ".BAK", and the alias name index and the
// user index files rebuilt from the new order. The new user file, its backup and the index
// files are all built before any is put in place, and put in place together (the journal).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "brmksm/maintenance/index_files.h"
#include "brmksm/maintenance/maintenance_files.h"

namespace brmk::brmksm {

inline constexpr int kSortKeyCount = 10;

// The sort keys, 1 to 10 (the menu's letters A to J).
struct SortChoice {
  int key = 1;
  bool descending = false;
};

// How a key orders the users.
enum class SortKeyForm {
  kField,  // the field as stored: text byte by byte, or a number
  kName,   // the name with its last word first (JOHN A SMITH as SMITH JOHN A)
  kDate,   // a yymmdd date, by KeyOfCallDate
};

struct UserSortKey {
  const char* menu_text;
  int offset;          // in the user record
  int length_or_type;  // a text length, or kKeyInt16 / kKeyInt32
  SortKeyForm form;
};

// Pre: 1 <= key <= 10.
const UserSortKey& SortKeyOf(int key);

// The name key of a 25-byte user name: trailing blanks stripped; without a blank the name as it
// is; otherwise the text after the last blank, a blank and the text before it, padded with
// blanks to 25 bytes.
using NameKey = std::array<char, 25>;
NameKey NameSortKey(std::string_view name);

struct SortProgress {
  std::function<void()> writing;  // the sorted user file is being written
  std::function<void(std::int64_t count)> alias_count;
  std::function<void()> between_indexes;  // after the alias name index
  UserIndexProgress index;
};

// The scratch files of a sort: the key file "ALIASNM.DAT" in the directory of QXUSERS.INF and
// the record-number index P + ".ndx".
FileReplacement SortKeyFile(const MaintenanceFiles& files);

OperationEnd SortUsers(const MaintenanceFiles& files, SortChoice choice,
                       const SortProgress& progress);

}  // namespace brmk::brmksm
