#include "common/block_writer.h"

namespace brmk {

namespace {

// Blocks in flight: one being filled, one being written and one ready, so that neither side
// waits for the other while both go at about the same pace.
constexpr std::size_t kBlocks = 3;

}  // namespace

BlockWriter::~BlockWriter() {
  GiveUp();
}

void BlockWriter::Start(WorkFile& file, std::size_t block_bytes) {
  file_ = &file;
  // Without a thread each block is appended as it is handed over, and one block is enough.
  writing_ = SideTask::StartApart([this] { Run(); });
  apart_ = writing_ != nullptr;
  const std::lock_guard<std::mutex> hold(lock_);
  for (std::size_t i = 0; i < (apart_ ? kBlocks : 1); ++i) {
    blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(block_bytes));
    free_.push_back(i);
  }
}

void BlockWriter::MakeApart(std::function<DosError()> make) {
  auto run = [this, make = std::move(make)] {
    if (const DosError error = make(); error != kOk) {
      {
        const std::lock_guard<std::mutex> hold(lock_);
        make_error_ = error;
        give_up_ = true;  // the file is not to be finished
      }
      changed_.notify_all();
    }
  };
  making_ = std::make_unique<SideTask>(std::move(run));
}

std::uint8_t* BlockWriter::NextBlock() {
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait(hold, [this] { return stopped() || !free_.empty(); });
  if (stopped()) {
    return nullptr;
  }
  filling_ = free_.back();
  free_.pop_back();
  return blocks_[filling_].get();
}

void BlockWriter::Write(std::size_t bytes) {
  if (!apart_) {
    Append(filling_, bytes);
    const std::lock_guard<std::mutex> hold(lock_);
    free_.push_back(filling_);
    return;
  }
  {
    const std::lock_guard<std::mutex> hold(lock_);
    full_.emplace_back(filling_, bytes);
  }
  changed_.notify_all();
}

void BlockWriter::Finish() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    end_ = true;
    if (apart_ || stopped()) {
      changed_.notify_all();
      return;
    }
  }
  const DosError error = file_->Finish();
  const std::lock_guard<std::mutex> hold(lock_);
  error_ = error;
}

DosError BlockWriter::Wait() {
  if (making_) {
    making_->Wait();
  }
  if (writing_) {
    writing_->Wait();
  }
  const std::lock_guard<std::mutex> hold(lock_);
  blocks_.clear();
  return make_error_ != kOk ? make_error_ : error_;
}

void BlockWriter::WaitUntilWritten() {
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait(hold, [this] { return written_ || stopped() || !apart_; });
}

void BlockWriter::GiveUp() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    give_up_ = true;
  }
  changed_.notify_all();
  if (making_) {
    making_->Wait();
  }
  if (writing_) {
    writing_->Wait();
  }
}

void BlockWriter::Run() {
  for (;;) {
    std::pair<std::size_t, std::size_t> next;
    {
      std::unique_lock<std::mutex> hold(lock_);
      changed_.wait(hold, [this] { return stopped() || end_ || !full_.empty(); });
      if (stopped()) {
        return;  // given up, or a failed append abandoned the work file already
      }
      if (full_.empty()) {
        written_ = true;  // the end, and every block written
        break;
      }
      next = full_.front();
      full_.pop_front();
    }
    Append(next.first, next.second);
    {
      const std::lock_guard<std::mutex> hold(lock_);
      free_.push_back(next.first);
    }
    changed_.notify_all();
  }
  changed_.notify_all();  // for WaitUntilWritten
  const DosError error = file_->Finish();
  const std::lock_guard<std::mutex> hold(lock_);
  error_ = error;
}

void BlockWriter::Append(std::size_t block, std::size_t bytes) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    if (stopped()) {
      return;
    }
  }
  if (const DosError error = file_->Append(blocks_[block].get(), bytes); error != kOk) {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      error_ = error;
    }
    changed_.notify_all();
  }
}

}  // namespace brmk
