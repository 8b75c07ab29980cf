#pragma once
// The user files of a BBS for the maintenance operations, in a temporary directory that stands
// for drive C: (BRMK_DRIVES and the current directory are set for the life of the object):
//   C:\BBS\USERS, C:\BBS\QXUSERS.INF, C:\BBS\IDX\ (the user index files),
//   C:\BBS\SIGS\SIG0000.@@@ and SIG0001.@@@, C:\BBS\SIGUSR\sig0000.usr and sig0001.usr.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "brmksm/maintenance/maintenance_files.h"
#include "tests/support/bbs_builders.h"
#include "tests/support/temp_dir.h"

namespace brmk::brmksm::test {

namespace b = brmk::builders;

// User i: "USER i" of "CITY i", level 10 + i, last called 950101, extended record i, an alias
// "ALIAS i".
b::UserFields NumberedUser(int i);

class MaintenanceBbs {
 public:
  // Writes `users`, a QXUSERS.INF record for every user (record r holds "QX r" as its street),
  // SIG 0 of 3 conferences and SIG 1 of 9 (records of 16 and 44 bytes), whose SIG user files
  // hold one record per user, each filled with the byte 0x10 * SIG + r.
  // `in_memory` puts it on the memory file system where there is one (/dev/shm), for tests that
  // run an operation hundreds of times: its syncs then cost nothing.
  explicit MaintenanceBbs(const std::vector<b::UserFields>& users, bool in_memory = false);
  ~MaintenanceBbs();

  const MaintenanceFiles& files() const { return files_; }
  // Makes it a whole BBS that brmksm runs on: C:\BBS\NODE1\SRCONFIG naming the files above,
  // the SIG list C:\BBS\BKSYS\SIGS.DAT (2 SIGs) and NODEINFO.DAT (3 idle nodes).
  void WriteNodeDirectory() const;
  // The host path of a path under C:\.
  std::string Host(const std::string& relative) const { return dir_.Path(relative); }
  const brmk::test::TempDir& dir() const { return dir_; }

  static b::Bytes QxRecord(int r);
  // The SIG user record that the constructor writes for SIG `sig`, record r.
  static b::Bytes SigUserRecord(int sig, int r);
  static int SigRecordBytes(int sig);

  // A file under C:\ ("BBS/USERS").
  b::Bytes Read(const std::string& relative) const;
  void Write(const std::string& relative, const b::Bytes& bytes) const;
  // Record r (1-based) of a file of records.
  b::Bytes Record(const std::string& relative, int record_bytes, int r) const;
  // Every file under C:\ with its bytes.
  std::map<std::string, b::Bytes> Snapshot() const;
  // Puts every file back as in `snapshot`, removing the others.
  void Restore(const std::map<std::string, b::Bytes>& snapshot) const;

 private:
  brmk::test::TempDir dir_;
  MaintenanceFiles files_;
  std::string saved_directory_;
};

// Runs `operation` once without faults, then again with each file routine failing in turn at
// each of its calls (the BBS put back before each run). A run that fails must leave every file
// byte for byte as it was and no work file behind; one that fails half-way through its renames
// (kPending) must reach the files of the run without faults through FinishJournal. Returns the
// number of runs that failed.
int ExpectAllOrNothing(const MaintenanceBbs& bbs, const std::function<OperationEnd()>& operation);

}  // namespace brmk::brmksm::test
