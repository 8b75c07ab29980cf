#pragma once
// The entries of a rewritten DIR file laid out in blocks in their new order. The blocks are
// planned from the entries' byte ranges; each is filled from the DIR file with one copy of its
// pieces, and then every entry in it that does not end in a line end gets CR LF, in place.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/mapped_file.h"

namespace brmk::bkfiler {

// The entries are copied into blocks of at most this many of their bytes.
inline constexpr std::size_t kEntryBlockBytes = 256 * 1024;

struct EntryBlock {
  std::vector<ByteRange> pieces;        // copied one after another
  std::vector<std::size_t> entry_ends;  // where in the block each entry that ends in it ends
  std::size_t bytes = 0;
};

// The blocks that hold the bytes of `ranges` one after another, each full but the last; an
// entry that does not fit in the room left is split at the block's end.
std::vector<EntryBlock> PlanEntryBlocks(std::span<const ByteRange> ranges);

// The room that `block` needs with the line ends that AddLineEnds may add.
inline std::size_t BlockRoom(const EntryBlock& block) {
  return block.bytes + 2 * block.entry_ends.size();
}

// `bytes` holds the bytes of `block`, in room for BlockRoom(block): puts CR LF after every entry
// that ends in it without a line end, moving what follows. Returns the bytes it holds then.
std::size_t AddLineEnds(const EntryBlock& block, std::uint8_t* bytes);

}  // namespace brmk::bkfiler
