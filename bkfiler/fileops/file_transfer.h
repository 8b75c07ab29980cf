#pragma once
// Copying or moving one file of a DIR into the download directory of another, as the marks are
// carried out. A move renames the file when both directories lie on one file system; otherwise
// it copies it, syncs the target directory and only then deletes the source. A copy is written
// under a work name beside the target (the target's name and ".$$$") and renamed into place only
// when it is complete and synced, so that a copy that fails part-way (disk full, a read error)
// leaves no partial file; it keeps the date of the source file.

#include <string>
#include <string_view>

#include "bkfiler/dirdata/conference_dirs.h"

namespace brmk::bkfiler {

enum class TransferOutcome {
  kDone,            // the file is in the target directory (a move: and no longer in the source)
  kSourceNotFound,  // in neither the DIR's download path nor DLPATH.LST (shown)
  kDeclined,        // the target exists and the SysOp did not overwrite it: nothing was done
  kFailed,          // the copy failed (shown); the source and an old target are as they were
};

// Copies (`move` false) or moves the file `name` of the DIR at `from` into
// `target_download_path`; asks before an existing target file is overwritten. Every failure
// is shown on the status line.
TransferOutcome TransferFile(std::string_view name, const DirPlace& from,
                             std::string_view target_download_path, bool move);

// Copies the file at `from_dos_path` to `to_dos_path` in 16,384-byte pieces through a work file
// (see above). Returns the file routines' error number; on a failure nothing is left at
// `to_dos_path` that was not there before.
DosError CopyFileWhole(std::string_view from_dos_path, std::string_view to_dos_path);

}  // namespace brmk::bkfiler
