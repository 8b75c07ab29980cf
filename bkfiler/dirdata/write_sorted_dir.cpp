#include "bkfiler/dirdata/write_sorted_dir.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "bkfiler/dirdata/entry_blocks.h"
#include "bkfiler/dirdata/sibling_path.h"
#include "common/block_writer.h"
#include "common/work_file.h"

namespace brmk::bkfiler {

namespace {

// How many rows of the entry index ahead of the one read the order asks for.
constexpr std::size_t kRowsAhead = 16;

bool IsWritten(const DirEntry& entry) {
  return entry.start > 0 && entry.action != kDeleteAction && entry.action != kMoveAction;
}

// Appends the entries of `ranges` (none empty) to `file` in order and finishes it; an entry whose
// bytes do not end in a line end gets CR LF. The blocks are filled here from the DIR file while
// the ones before are appended on the writer's thread, which has ended when this returns.
// `reading_failed` tells a failure to read the DIR file from one to write `file`.
DosError CopyEntries(std::span<const ByteRange> ranges, EntryReader& reader, WorkFile& file,
                     bool& reading_failed) {
  reading_failed = false;
  const std::vector<EntryBlock> blocks = PlanEntryBlocks(ranges);
  std::size_t block_bytes = 1;
  for (const EntryBlock& block : blocks) {
    block_bytes = std::max(block_bytes, BlockRoom(block));
  }
  BlockWriter writer;
  writer.Start(file, block_bytes);
  for (const EntryBlock& block : blocks) {
    std::uint8_t* bytes = writer.NextBlock();
    if (bytes == nullptr) {
      break;  // an append failed: Wait gives its error
    }
    if (const DosError error = reader.Copy(block.pieces, bytes); error != kOk) {
      writer.GiveUp();
      // An append of a block before this one that failed is the failure met first.
      if (const DosError write_error = writer.Wait(); write_error != kOk) {
        return write_error;
      }
      reading_failed = true;
      return error;
    }
    writer.Write(AddLineEnds(block, bytes));
  }
  writer.Finish();
  return writer.Wait();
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
  for (std::size_t i = 0; i < entry_order.size(); ++i) {
    // The rows are met in sorted order, scattered over the index: each is asked for ahead.
    if (i + kRowsAhead < entry_order.size()) {
      __builtin_prefetch(&dir.entries[static_cast<std::size_t>(entry_order[i + kRowsAhead] - 1)]);
    }
    const DirEntry& entry = dir.entries[static_cast<std::size_t>(entry_order[i] - 1)];
    const ByteRange range = reader.RangeOf(entry.start, entry.end);
    if (IsWritten(entry) && range.bytes > 0) {
      ranges.push_back(range);
    }
  }
  bool reading_failed = false;
  if (const DosError error = CopyEntries(ranges, reader, file, reading_failed); error != kOk) {
    return fail(error, reading_failed ? dir.path : "");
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
