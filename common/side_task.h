#pragma once
// Work run on a thread of its own while the caller goes on with other work (a file written
// while the next is made, syncs waited for side by side), and waited for before the caller
// goes past it: by Wait, or at the latest by the destructor, so that no thread outlives the
// operation that started it.
//
// A new thread is started on another processor than the caller's where the program may use
// more than one: the caller is busy, and a thread queued behind it would wait for the end of
// its time slice before it ran at all. Once running, the thread may go anywhere again. It takes
// no signal sent to the process (those that end the program among them): the threads that were
// there before handle them as they always have.

#include <functional>
#include <thread>

namespace brmk {

// Starts `work` on a new thread as above, into `thread`. False when no thread can be started
// (nothing is then done).
[[nodiscard]] bool StartThread(std::thread& thread, std::function<void()> work);

class SideTask {
 public:
  // Starts `work`; where no thread can be started, does it at once, on the caller's thread.
  explicit SideTask(const std::function<void()>& work);
  SideTask(const SideTask&) = delete;
  SideTask& operator=(const SideTask&) = delete;
  // Wait.
  ~SideTask();

  // Waits until the work is done.
  void Wait();

 private:
  std::thread thread_;
};

}  // namespace brmk
