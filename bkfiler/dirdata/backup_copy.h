#pragma once
// The backup of a DIR file that is made before the file is worked on.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/errors.h"
#include "common/files.h"

namespace brmk::bkfiler {

// DIR files of this many bytes or fewer are not backed up.
inline constexpr std::int64_t kSmallestBackedUpBytes = 37;

// The backup of a DIR file: its path up to the first "." of the file name, then ".BAK".
std::string BackupPath(std::string_view dir_path);

// Copies the first `length_bytes` bytes of the DIR file open as `handle` to `backup_dos_path`,
// through a work file that replaces the old backup only when the copy is complete and synced.
// Each block read also goes to `also` when one is given, so that the load scans the file in the
// same pass. Returns the file routines' error number; on a failure `reading_failed` tells
// whether the DIR file could not be read (else the backup could not be written), and the old
// backup is as it was.
DosError CopyToBackup(FileHandle handle, std::int64_t length_bytes,
                      std::string_view backup_dos_path, bool& reading_failed,
                      const std::function<void(std::string_view block)>& also = {});

}  // namespace brmk::bkfiler
