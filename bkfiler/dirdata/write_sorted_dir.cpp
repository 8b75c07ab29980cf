#include "bkfiler/dirdata/write_sorted_dir.h"

#include <string_view>

#include "bkfiler/dirdata/dir_lines.h"
#include "bkfiler/dirdata/sibling_path.h"
#include "common/work_file.h"

namespace brmk::bkfiler {

namespace {

bool IsWritten(const DirEntry& entry) {
  return entry.start > 0 && entry.action != kDeleteAction && entry.action != kMoveAction;
}

}  // namespace

std::string RewritePath(std::string_view dir_path) {
  return SiblingPath(dir_path, ".$$$");
}

DosError WriteSortedDir(DirFile& dir, const std::vector<std::int32_t>& entry_order,
                        EntryReader& reader, std::string& failed_dos_path) {
  failed_dos_path = dir.path;
  if (const DosError error = CheckDirStillOurs(dir); error != kOk) {
    return error;
  }
  WorkFile file;
  const auto fail = [&](DosError error, const std::string& path) {
    failed_dos_path = path.empty() ? file.failed_dos_path() : path;
    return error;
  };
  if (const DosError error = file.Create({dir.path, RewritePath(dir.path), ""}); error != kOk) {
    return fail(error, "");
  }
  if (const DosError error = file.Append(dir.header.data(), dir.header.size()); error != kOk) {
    return fail(error, "");
  }
  for (const std::int32_t number : entry_order) {
    const DirEntry& entry = dir.entries[static_cast<std::size_t>(number - 1)];
    if (!IsWritten(entry)) {
      continue;
    }
    std::string_view bytes;
    if (const DosError error = reader.Read(entry.start, entry.end, bytes); error != kOk) {
      return fail(error, dir.path);
    }
    if (const DosError error = file.Append(bytes.data(), bytes.size()); error != kOk) {
      return fail(error, "");
    }
    if (!bytes.empty() && bytes.back() != '\n') {
      if (const DosError error = file.Append(kLineEnd.data(), kLineEnd.size()); error != kOk) {
        return fail(error, "");
      }
    }
  }
  if (const DosError error = file.Finish(); error != kOk) {
    return fail(error, "");
  }
  // Another program may have put a file in the DIR file's place while this one was written.
  if (const DosError error = CheckDirStillOurs(dir); error != kOk) {
    return fail(error, dir.path);
  }
  if (const DosError error = file.PutInPlace(); error != kOk) {
    return fail(error, "");
  }
  // The file closed is the old one, now replaced.
  static_cast<void>(CloseDirFile(dir));
  failed_dos_path.clear();
  return kOk;
}

}  // namespace brmk::bkfiler
