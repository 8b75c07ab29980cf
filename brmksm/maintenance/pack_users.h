#pragma once
// Pack, the operation: every user whose deleted flag is "Y" removed for good from USERS, and the
// files addressed by the extended record number rewritten in step: QXUSERS.INF and the SIG user
// file of every SIG carry the records of the kept users in their new order, and every kept
// user's extended record number becomes its new record number. The old USERS and QXUSERS.INF are
// kept as P + ".BAK" and D + "QXUSERS.BAK"; the alias name index and the user index files are
// rebuilt. Every new file is built before any is put in place, and all are put in place together
// (the journal).
//
// A kept user whose extended record number is 0, negative or beyond the end of a file gets an
// all-zero record there. A SIG user file that does not exist, or is empty, has nothing to carry
// and is left as it is; one whose SIG file cannot tell its record length (missing, no usable
// record length, no conferences) or whose length is not a whole number of records stops the
// pack before any file is changed.

#include <cstdint>
#include <functional>

#include "brmksm/maintenance/index_files.h"
#include "brmksm/maintenance/maintenance_files.h"

namespace brmk::brmksm {

enum class PackPass {
  kCompacting,     // pass 1: the kept users counted
  kExtendedUsers,  // pass 2: QXUSERS.INF
  kSigUsers,       // pass 3: the SIG user file of one SIG
  kPointers,       // pass 4: the new user file, with the new extended record numbers
  kAliasIndex,
  kUserIndex,
};

struct PackProgress {
  // A pass begins (for kSigUsers, with the SIG's number).
  std::function<void(PackPass pass, int sig)> pass;
  // After every 100th record of a pass.
  std::function<void(std::int64_t count)> count;
  UserIndexProgress index;
};

struct PackOutcome {
  OperationEnd end;
  std::int64_t users_before = 0;
  std::int64_t users_kept = 0;
};

PackOutcome PackUserFiles(const MaintenanceFiles& files, const PackProgress& progress);

}  // namespace brmk::brmksm
