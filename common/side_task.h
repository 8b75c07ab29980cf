#pragma once
// Work run on a thread of its own while the caller goes on with other work (a file written
// while the next is made, syncs waited for side by side), and waited for before the caller
// goes past it: by Wait, or at the latest by the destructor, so that no work outlives the
// operation that started it.
//
// The threads are kept: one whose work is done waits for the next side task instead of
// ending, since handing work to a waiting thread costs the caller a wake-up, where a new thread
// costs it tens of microseconds and the thread a fresh stack and heap. A new thread is made only
// while every kept one is busy. It is started on another processor than the caller's where the
// program may use more than one: the caller is busy, and a thread queued behind it would wait
// for the end of its time slice before it ran at all. Once running, the thread may go anywhere
// again. It takes no signal sent to the process (those that end the program among them): the
// threads that were there before handle them as they always have.

#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

namespace brmk {

// Starts `work` on a new thread as above, into `thread`. False when no thread can be started
// (nothing is then done).
[[nodiscard]] bool StartThread(std::thread& thread, std::function<void()> work);

// Runs `work(share)` for every share from 0 to `shares` - 1 side by side, share 0 on the
// caller's thread and each other one as a side task, and returns once all are done.
void RunShares(std::size_t shares, const std::function<void(std::size_t share)>& work);

class SideTask {
 public:
  // Starts `work`; where no thread can be had, does it at once, on the caller's thread.
  explicit SideTask(const std::function<void()>& work);
  // Starts `work` on a thread apart; null, with nothing done, where no thread can be had. For
  // work that must run beside the caller (it waits for what the caller hands it).
  [[nodiscard]] static std::unique_ptr<SideTask> StartApart(std::function<void()> work);
  SideTask(const SideTask&) = delete;
  SideTask& operator=(const SideTask&) = delete;
  // Wait.
  ~SideTask();

  // Waits until the work is done.
  void Wait();

  struct Run;  // the work and its end, shared with the thread that does it

 private:
  SideTask() = default;
  // Hands `work` to a thread; false where none can be had.
  bool Start(std::function<void()> work);

  std::shared_ptr<Run> run_;  // null once waited for, or where the work was done at once
};

}  // namespace brmk
