#include "bkfiler/dirdata/backup_copy.h"

#include "bkfiler/dirdata/dir_scan.h"
#include "bkfiler/dirdata/sibling_path.h"
#include "common/work_file.h"

namespace brmk::bkfiler {

std::string BackupPath(std::string_view dir_path) {
  return SiblingPath(dir_path, ".BAK");
}

DosError CopyToBackup(FileHandle handle, std::int64_t length_bytes,
                      std::string_view backup_dos_path, bool& reading_failed,
                      const std::function<void(std::string_view block)>& also) {
  reading_failed = false;
  WorkFile backup;
  // The work file takes a name of its own, so that it never meets the work file of a rewrite.
  const DosError created =
      backup.Create({std::string(backup_dos_path), SiblingPath(backup_dos_path, ".BA$"), ""});
  if (created != kOk) {
    return created;
  }
  const DosError error = ReadInBlocks(
      handle, length_bytes,
      [&](std::string_view block) {
        if (also) {
          also(block);
        }
        return backup.Append(block.data(), block.size());
      },
      reading_failed);
  return error != kOk ? error : backup.Commit();
}

}  // namespace brmk::bkfiler
