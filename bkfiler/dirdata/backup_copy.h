#pragma once
// The backup of a DIR file that is made before the file is worked on.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/errors.h"
#include "common/files.h"
#include "common/work_file.h"

namespace brmk::bkfiler {

// DIR files of this many bytes or fewer are not backed up.
inline constexpr std::int64_t kSmallestBackedUpBytes = 37;

// The backup of a DIR file: its path up to the first "." of the file name, then ".BAK".
std::string BackupPath(std::string_view dir_path);

// A copy of a DIR file made in two steps, so that the load can scan the file while the disk
// writes the copy: Begin copies the file into a work file beside the backup and starts writing
// it to the disk, Complete syncs it and puts it in place of the old backup. The old backup is
// as it was until Complete succeeds, and stays so after a failure; a backup that is begun and
// never completed leaves nothing behind.
class DirBackup {
 public:
  // Copies the first `length_bytes` bytes of the DIR file at `dir_dos_path`, open as `handle`,
  // for the backup `backup_dos_path`. Returns the file routines' error number.
  DosError Begin(std::string_view dir_dos_path, FileHandle handle, std::int64_t length_bytes,
                 std::string_view backup_dos_path);
  // Pre: Begin succeeded. Returns the file routines' error number.
  DosError Complete();
  // After a failure: true when the DIR file could not be read (else the backup could not be
  // written).
  bool reading_failed() const { return reading_failed_; }

 private:
  WorkFile file_;
  std::string dir_dos_path_;
  bool reading_failed_ = false;
};

}  // namespace brmk::bkfiler
