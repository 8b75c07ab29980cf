#include "bkfiler/dirdata/backup_copy.h"

#include "bkfiler/dirdata/sibling_path.h"

namespace brmk::bkfiler {

std::string BackupPath(std::string_view dir_path) {
  return SiblingPath(dir_path, ".BAK");
}

DosError DirBackup::Begin(std::string_view dir_dos_path, FileHandle handle,
                          std::int64_t length_bytes, std::string_view backup_dos_path) {
  dir_dos_path_ = dir_dos_path;
  reading_failed_ = false;
  // The work file takes a name of its own, so that it never meets the work file of a rewrite.
  if (const DosError error =
          file_.Create({std::string(backup_dos_path), SiblingPath(backup_dos_path, ".BA$"), ""});
      error != kOk) {
    return error;
  }
  const DosError error = file_.AppendCopy(dir_dos_path, handle, 0, length_bytes);
  reading_failed_ = error != kOk && file_.failed_dos_path() == dir_dos_path_;
  return error;
}

DosError DirBackup::Complete() {
  return file_.Commit();
}

}  // namespace brmk::bkfiler
