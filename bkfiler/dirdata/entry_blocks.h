#pragma once
// The entries of a rewritten DIR file copied into blocks in their new order. The blocks are
// planned from the entries' byte ranges; a helper thread fills each from the DIR file while the
// block before it is written, so that the scattered reads of the entries and the writes of the
// new file take place side by side.

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "bkfiler/dirdata/entry_reader.h"
#include "common/errors.h"

namespace brmk::bkfiler {

// The entries are copied into blocks of at most this many bytes.
inline constexpr std::size_t kEntryBlockBytes = 256 * 1024;

struct EntryBlock {
  std::vector<ByteRange> pieces;        // copied one after another
  std::vector<std::size_t> entry_ends;  // where in the block each entry that ends in it ends
  std::size_t bytes = 0;
};

// The blocks that hold the bytes of `ranges` one after another, each full but the last; an
// entry that does not fit in the room left is split at the block's end.
std::vector<EntryBlock> PlanEntryBlocks(std::span<const ByteRange> ranges);

// Takes a block filled with its bytes; returns kOk, or an error number that ends the copy.
using BlockTaker = std::function<DosError(const EntryBlock& block, const std::uint8_t* bytes)>;

// Fills `blocks` through `reader`, in order, and hands each to `take`; the next block is filled
// on a thread of its own meanwhile, which has ended when this returns. Returns the first error,
// in the order a copy of one block after another would meet them: of reading the DIR file
// (with `reading_failed` set) or of `take`. The reader reads nothing but its mapping on that
// thread: it is opened before the thread starts.
DosError CopyEntryBlocks(std::span<const EntryBlock> blocks, EntryReader& reader,
                         const BlockTaker& take, bool& reading_failed);

}  // namespace brmk::bkfiler
