/*
 * Adds a line for each listed file whose name the scan does not hold yet. The lines are gathered
 * in one text and written at once; the length, entry starts and line count change only after that
 * write succeeds. The scan must have collected names, or files already listed would be added
 * again.
 */
#include "bkfiler/dirdata/files_from_disk.h"

#include <string>

#include "bkfiler/dirdata/dir_file.h"
#include "bkfiler/dirdata/dir_lines.h"
#include "bkfiler/dirdata/locate_file.h"
#include "common/errors.h"
#include "common/text.h"

namespace brmk::bkfiler {

DosError AppendFilesFromDisk(FileHandle handle, const std::vector<FoundFile>& on_disk,
                             DirScan& scan, std::int64_t& length_bytes, int& added) {
  added = 0;
  std::string text;
  if (const DosError error = LineEndBeforeAppending(handle, length_bytes, text); error != kOk) {
    return error;
  }
  std::vector<std::int64_t> starts;
  for (const FoundFile& file : on_disk) {
    if ((file.attributes & kAttrDirectory) != 0 || file.name.size() > kFileNameColumns ||
        !IsPlainFileName(file.name)) {
      continue;
    }
    // Padded like the 12 characters the scanner keeps. The insert also stops a second file of the
    // same name in the list.
    if (!scan.names.insert(FittedText(ToUpperAscii(file.name), kFileNameColumns)).second) {
      continue;
    }
    // With 1000 bytes and a missing line end, the text already holds CR LF and the first start is
    // 1003; its line takes 59 bytes, so the next is 1062.
    starts.push_back(length_bytes + static_cast<std::int64_t>(text.size()) + 1);
    text += DiskFileLine(file.name, file.size_bytes, file.year, file.month, file.day);
    text += kLineEnd;
  }
  // A line end alone is not written.
  if (starts.empty()) {
    return kOk;
  }
  if (const DosError error = SeekFile(handle, length_bytes); error != kOk) {
    return error;
  }
  if (const DosError error = WriteBytes(handle, text.data(), text.size()); error != kOk) {
    // No part of a line stays behind; should the cut fail too, the load is refused anyway.
    static_cast<void>(SetFileLength(handle, length_bytes));
    return error;
  }
  length_bytes += static_cast<std::int64_t>(text.size());
  // The new starts lie past all scanned ones, which keeps the file order that IndexDirFile derives
  // the ends from.
  scan.entry_starts.insert(scan.entry_starts.end(), starts.begin(), starts.end());
  scan.line_count += static_cast<std::int64_t>(starts.size());
  added = static_cast<int>(starts.size());
  return kOk;
}

}  // namespace brmk::bkfiler
