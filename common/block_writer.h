#pragma once
// A work file written on a thread of its own: the blocks handed over are appended there, in
// order, while the next ones are made, and after the last one the file is finished there too
// (written out, synced and closed), so that the caller can go on with other work meanwhile.
// The blocks are made on the caller's thread, or on one more thread of the writer's own
// (MakeApart); either way the caller waits for the writer (Wait) before it looks at the work
// file again, and a writer given up or destroyed stops both threads before it returns.
//
// Where no thread can be started, every step is done at once on the thread that asks for it.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "common/side_task.h"
#include "common/work_file.h"

namespace brmk {

class BlockWriter {
 public:
  BlockWriter() = default;
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;
  // GiveUp.
  ~BlockWriter();

  // Starts writing into `file`, which is created and stays open, in blocks of at most
  // `block_bytes`. Pre: not started yet.
  void Start(WorkFile& file, std::size_t block_bytes);
  // Runs `make`, which makes the blocks (NextBlock, Write, Finish), on a thread of its own and
  // returns at once. A failure it returns is what Wait gives first, and stops the writing.
  // Pre: started; nothing `make` uses goes away before Wait or GiveUp.
  void MakeApart(std::function<DosError()> make);

  // A free block to fill with at most `block_bytes`, waited for while every block is being
  // written; null once the writing has stopped (an append failed, or the writer was given up),
  // and nothing more needs to be made.
  std::uint8_t* NextBlock();
  // Hands the block that NextBlock gave, holding `bytes` bytes, over to be appended.
  void Write(std::size_t bytes);
  // Hands over the end: once every block is written, the file is finished.
  void Finish();

  // Waits until every block handed over before the end has been appended, or the writing has
  // stopped; the file's finishing may still be going on. Pre: Finish has been called, or the
  // blocks are made apart (MakeApart), where it comes or the making fails.
  void WaitUntilWritten();
  // Waits until the blocks are made and written and the file is finished. The first failure,
  // of making the blocks, of an append or of finishing the file (the work file then names it
  // and is abandoned), or 0.
  [[nodiscard]] DosError Wait();
  // Stops making and writing (after the block being appended, if any) and waits for both
  // threads. The file is left to its owner, who abandons it: unless its finishing had begun, it
  // is not finished. For a rewrite that fails elsewhere.
  void GiveUp();

 private:
  // The writing thread: appends the blocks handed over until the end, then finishes the file.
  void Run();
  // Appends block `block` of `bytes` bytes, unless the writing has stopped.
  void Append(std::size_t block, std::size_t bytes);
  // Pre: lock_ held. True once no more is to be written.
  bool stopped() const { return give_up_ || error_ != kOk; }

  WorkFile* file_ = nullptr;
  std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
  std::size_t filling_ = 0;  // the block NextBlock gave
  bool apart_ = false;       // the blocks are written on the writing thread

  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::size_t> free_;                         // blocks to fill
  std::deque<std::pair<std::size_t, std::size_t>> full_;  // blocks to append, and their bytes
  bool end_ = false;                                      // Finish was called
  bool written_ = false;       // every block handed over has been appended, or the writing stopped
  bool give_up_ = false;       // GiveUp was called
  DosError error_ = kOk;       // the first failure of an append or of finishing the file
  DosError make_error_ = kOk;  // the failure MakeApart's `make` returned
  std::unique_ptr<SideTask> writing_;
  std::unique_ptr<SideTask> making_;
};

}  // namespace brmk
