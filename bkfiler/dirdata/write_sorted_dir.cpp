#include "bkfiler/dirdata/write_sorted_dir.h"

#include <span>
#include <string_view>
#include <vector>

#include "bkfiler/dirdata/dir_lines.h"
#include "bkfiler/dirdata/sibling_path.h"
#include "common/work_file.h"

namespace brmk::bkfiler {

namespace {

// The entries are copied into blocks of this many bytes, each filled in one pass over the DIR
// file and written with one write.
constexpr std::size_t kGatherBlockBytes = 256 * 1024;

bool IsWritten(const DirEntry& entry) {
  return entry.start > 0 && entry.action != kDeleteAction && entry.action != kMoveAction;
}

// Appends the entries of `ranges` (none empty) to `file` in order; an entry whose bytes do not
// end in a line end gets CR LF. `reading_failed` tells a failure to read the DIR file from one
// to write `file`.
DosError CopyEntries(std::span<const ByteRange> ranges, EntryReader& reader, WorkFile& file,
                     bool& reading_failed) {
  std::vector<std::uint8_t> block(kGatherBlockBytes);
  std::vector<ByteRange> pieces;
  std::vector<std::size_t> entry_ends;  // where in the block each entry that ends in it ends
  std::size_t next = 0;                 // the next entry to copy
  std::size_t next_copied = 0;          // its bytes copied already (one longer than the room)
  while (next < ranges.size()) {
    pieces.clear();
    entry_ends.clear();
    std::size_t filled = 0;
    while (next < ranges.size() && filled < block.size()) {
      const ByteRange& entry = ranges[next];
      const std::size_t left = entry.bytes - next_copied;
      const std::size_t taken = std::min(left, block.size() - filled);
      pieces.push_back({entry.offset + static_cast<std::int64_t>(next_copied), taken});
      filled += taken;
      next_copied += taken;
      if (taken == left) {
        entry_ends.push_back(filled);
        ++next;
        next_copied = 0;
      }
    }
    if (const DosError error = reader.Copy(pieces, block.data()); error != kOk) {
      reading_failed = true;
      return error;
    }
    std::size_t appended = 0;
    for (const std::size_t end : entry_ends) {
      if (block[end - 1] == '\n') {
        continue;
      }
      if (const DosError error = file.Append(block.data() + appended, end - appended);
          error != kOk) {
        return error;
      }
      if (const DosError error = file.Append(kLineEnd.data(), kLineEnd.size()); error != kOk) {
        return error;
      }
      appended = end;
    }
    if (const DosError error = file.Append(block.data() + appended, filled - appended);
        error != kOk) {
      return error;
    }
  }
  return kOk;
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
  std::vector<ByteRange> ranges;
  ranges.reserve(entry_order.size());
  for (const std::int32_t number : entry_order) {
    const DirEntry& entry = dir.entries[static_cast<std::size_t>(number - 1)];
    const ByteRange range = reader.RangeOf(entry.start, entry.end);
    if (IsWritten(entry) && range.bytes > 0) {
      ranges.push_back(range);
    }
  }
  bool reading_failed = false;
  if (const DosError error = CopyEntries(ranges, reader, file, reading_failed); error != kOk) {
    return fail(error, reading_failed ? dir.path : "");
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
