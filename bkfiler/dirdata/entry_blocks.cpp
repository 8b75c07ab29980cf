#include "bkfiler/dirdata/entry_blocks.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "common/side_task.h"

namespace brmk::bkfiler {

namespace {

// The two blocks that the filling thread and the taker pass between them: block k is filled
// into buffer k % 2 once block k - 2 has been taken.
class BlockPipe {
 public:
  BlockPipe(std::span<const EntryBlock> blocks, EntryReader& reader)
      : blocks_(blocks), reader_(reader) {
    for (auto& buffer : buffers_) {
      buffer.reset(new std::uint8_t[kEntryBlockBytes]);
    }
  }

  std::uint8_t* Buffer(std::size_t block) { return buffers_[block % 2].get(); }

  // Fills block `block` on the calling thread.
  DosError Fill(std::size_t block) { return reader_.Copy(blocks_[block].pieces, Buffer(block)); }

  // The filling thread: blocks `first` on, each as soon as its buffer is free.
  void FillFrom(std::size_t first) {
    for (std::size_t block = first; block < blocks_.size(); ++block) {
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || taken_ + 2 > block; });
        if (stopped_) {
          return;
        }
      }
      const DosError error = Fill(block);
      std::lock_guard lock(mutex_);
      filled_ = block + 1;
      fill_error_ = error;
      changed_.notify_all();
      if (error != kOk) {
        return;
      }
    }
  }

  // Waits until block `block` is filled; returns the error of filling it.
  DosError AwaitFilled(std::size_t block) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return filled_ > block; });
    return filled_ == block + 1 ? fill_error_ : kOk;
  }

  void Taken(std::size_t block) {
    std::lock_guard lock(mutex_);
    taken_ = block + 1;
    changed_.notify_all();
  }

  void Stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }

 private:
  std::span<const EntryBlock> blocks_;
  EntryReader& reader_;
  std::array<std::unique_ptr<std::uint8_t[]>, 2> buffers_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t filled_ = 1;  // blocks filled: the first is filled before the thread starts
  std::size_t taken_ = 0;   // blocks taken
  DosError fill_error_ = kOk;
  bool stopped_ = false;
};

}  // namespace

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

DosError CopyEntryBlocks(std::span<const EntryBlock> blocks, EntryReader& reader,
                         const BlockTaker& take, bool& reading_failed) {
  reading_failed = false;
  if (blocks.empty()) {
    return kOk;
  }
  BlockPipe pipe(blocks, reader);
  // The first block is filled here, which opens the reader's mapping.
  if (const DosError error = pipe.Fill(0); error != kOk) {
    reading_failed = true;
    return error;
  }
  // Where no thread is to be had, every block is filled here, in turn.
  std::thread filler;
  if (blocks.size() > 1) {
    static_cast<void>(StartThread(filler, [&] { pipe.FillFrom(1); }));
  }
  DosError error = kOk;
  for (std::size_t block = 0; block < blocks.size() && error == kOk; ++block) {
    error = block == 0 || filler.joinable() ? pipe.AwaitFilled(block) : pipe.Fill(block);
    if (error != kOk) {
      reading_failed = true;
      break;
    }
    error = take(blocks[block], pipe.Buffer(block));
    pipe.Taken(block);
  }
  pipe.Stop();
  if (filler.joinable()) {
    filler.join();
  }
  return error;
}

}  // namespace brmk::bkfiler
