#include "bkfiler/dirdata/backup_copy.h"

#include <algorithm>
#include <vector>

#include "bkfiler/dirdata/sibling_path.h"
#include "common/work_file.h"

namespace brmk::bkfiler {

namespace {

constexpr std::size_t kCopyBlockBytes = 256 * 1024;

}  // namespace

std::string BackupPath(std::string_view dir_path) {
  return SiblingPath(dir_path, ".BAK");
}

DosError CopyToBackup(FileHandle handle, std::int64_t length_bytes,
                      std::string_view backup_dos_path, bool& reading_failed) {
  reading_failed = false;
  WorkFile backup;
  // The work file takes a name of its own, so that it never meets the work file of a rewrite.
  const DosError created =
      backup.Create({std::string(backup_dos_path), SiblingPath(backup_dos_path, ".BA$"), ""});
  if (created != kOk) {
    return created;
  }
  std::vector<char> block(kCopyBlockBytes);
  for (std::int64_t position = 0; position < length_bytes;) {
    const auto count =
        static_cast<std::size_t>(std::min<std::int64_t>(length_bytes - position, kCopyBlockBytes));
    if (const DosError error = ReadBytesAt(handle, position, block.data(), count); error != kOk) {
      reading_failed = true;
      return error;
    }
    if (const DosError error = backup.Append(block.data(), count); error != kOk) {
      return error;
    }
    position += static_cast<std::int64_t>(count);
  }
  return backup.Commit();
}

}  // namespace brmk::bkfiler
