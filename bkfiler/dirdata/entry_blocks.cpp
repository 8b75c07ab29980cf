#include "bkfiler/dirdata/entry_blocks.h"

#include <algorithm>
#include <cstring>

#include "bkfiler/dirdata/dir_lines.h"

namespace brmk::bkfiler {

std::vector<EntryBlock> PlanEntryBlocks(std::span<const ByteRange> ranges) {
  std::vector<EntryBlock> blocks;
  std::size_t next = 0;         // the next entry to place
  std::size_t next_placed = 0;  // its bytes placed already (one longer than the room)
  while (next < ranges.size()) {
    EntryBlock& block = blocks.emplace_back();
    while (next < ranges.size() && block.bytes < kEntryBlockBytes) {
      const ByteRange& entry = ranges[next];
      const std::size_t left = entry.bytes - next_placed;
      const std::size_t taken = std::min(left, kEntryBlockBytes - block.bytes);
      block.pieces.push_back({entry.offset + static_cast<std::int64_t>(next_placed), taken});
      block.bytes += taken;
      next_placed += taken;
      if (taken == left) {
        block.entry_ends.push_back(block.bytes);
        ++next;
        next_placed = 0;
      }
    }
  }
  return blocks;
}

std::size_t AddLineEnds(const EntryBlock& block, std::uint8_t* bytes) {
  std::size_t missing = 0;
  for (const std::size_t end : block.entry_ends) {
    missing += bytes[end - 1] == '\n' ? 0 : 1;
  }
  const std::size_t total = block.bytes + missing * kLineEnd.size();
  // From the back, so that each byte moves once: what follows the last entry without a line end
  // moves past all of them, what lies between it and the one before past all but one, and so on.
  std::size_t moved_from = block.bytes;
  for (std::size_t i = block.entry_ends.size(); i-- > 0 && missing > 0;) {
    const std::size_t end = block.entry_ends[i];
    if (bytes[end - 1] == '\n') {
      continue;
    }
    std::memmove(bytes + end + missing * kLineEnd.size(), bytes + end, moved_from - end);
    --missing;
    std::memcpy(bytes + end + missing * kLineEnd.size(), kLineEnd.data(), kLineEnd.size());
    moved_from = end;
  }
  return total;
}

}  // namespace brmk::bkfiler
