#include "common/side_task.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <latch>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

namespace brmk {

struct SideTask::Run {
  std::function<void()> work;
  std::latch done{1};
};

namespace {

// Signals sent to the process (an ending signal, a resized terminal) are left to the threads
// that were there before, which handle them as they always have; a new thread takes only those
// that its own faults raise (a read of a mapping cut shorter among them).
sigset_t ProcessSignals() {
  sigset_t process_signals;
  sigfillset(&process_signals);
  for (const int own : {SIGBUS, SIGSEGV, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) {
    sigdelset(&process_signals, own);
  }
  return process_signals;
}

// Does the work of `run`, lets go of what it holds, and tells that it is done.
void DoRun(SideTask::Run& run) {
  run.work();
  run.work = nullptr;
  run.done.count_down();
}

// The threads of the side tasks, and the work handed to them that none has taken yet.
class SideThreads {
 public:
  // Made at the first side task and never destroyed: its threads wait in it until the program
  // ends.
  static SideThreads& Get() {
    static SideThreads* const threads = new SideThreads;
    return *threads;
  }

  // Hands `run` to a waiting thread, or to a new one where none waits; false where no thread
  // can be started.
  bool Take(std::shared_ptr<SideTask::Run> run) {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      if (waiting_ > handed_.size()) {
        handed_.push_back(std::move(run));
        handed_one_.notify_one();
        return true;
      }
    }
    std::thread thread;
    if (!StartThread(thread, [this, run = std::move(run)]() mutable { Serve(std::move(run)); })) {
      return false;
    }
    thread.detach();
    return true;
  }

 private:
  SideThreads() = default;

  // A thread's life: its first work, then whatever is handed over next.
  [[noreturn]] void Serve(std::shared_ptr<SideTask::Run> run) {
    for (;;) {
      DoRun(*run);
      run.reset();
      std::unique_lock<std::mutex> hold(lock_);
      ++waiting_;
      handed_one_.wait(hold, [this] { return !handed_.empty(); });
      --waiting_;
      run = std::move(handed_.front());
      handed_.pop_front();
    }
  }

  std::mutex lock_;
  std::condition_variable handed_one_;
  std::size_t waiting_ = 0;  // threads waiting for work
  std::deque<std::shared_ptr<SideTask::Run>> handed_;
};

}  // namespace

bool StartThread(std::thread& thread, std::function<void()> work) {
  cpu_set_t allowed;
  const bool known = sched_getaffinity(0, sizeof allowed, &allowed) == 0;
  // The thread waits until its starter has placed it, so that it cannot take the placement back
  // before it has been made.
  auto placed = std::make_shared<std::atomic<bool>>(false);
  // A thread starts with its starter's signal mask: the process signals are blocked while it is
  // made, so that none can reach it before it runs, and left pending for the starter.
  const sigset_t process_signals = ProcessSignals();
  sigset_t starter_mask;
  pthread_sigmask(SIG_BLOCK, &process_signals, &starter_mask);
  try {
    thread = std::thread([work = std::move(work), allowed, known, placed] {
      while (!placed->load(std::memory_order_acquire)) {
        sched_yield();
      }
      if (known) {
        // Started elsewhere: from now on any processor the program may use will do.
        static_cast<void>(pthread_setaffinity_np(pthread_self(), sizeof allowed, &allowed));
      }
      work();
    });
  } catch (const std::system_error&) {
    pthread_sigmask(SIG_SETMASK, &starter_mask, nullptr);
    return false;
  }
  pthread_sigmask(SIG_SETMASK, &starter_mask, nullptr);
  const int here = sched_getcpu();
  if (known && here >= 0 && CPU_ISSET(here, &allowed) && CPU_COUNT(&allowed) > 1) {
    cpu_set_t elsewhere = allowed;
    CPU_CLR(here, &elsewhere);
    // Only a hint: where it is refused, the thread runs wherever the system puts it.
    static_cast<void>(pthread_setaffinity_np(thread.native_handle(), sizeof elsewhere, &elsewhere));
  }
  placed->store(true, std::memory_order_release);
  return true;
}

SideTask::SideTask(const std::function<void()>& work) {
  if (!Start(work)) {
    work();
  }
}

std::unique_ptr<SideTask> SideTask::StartApart(std::function<void()> work) {
  std::unique_ptr<SideTask> task(new SideTask);
  if (!task->Start(std::move(work))) {
    return nullptr;
  }
  return task;
}

SideTask::~SideTask() {
  Wait();
}

bool SideTask::Start(std::function<void()> work) {
  auto run = std::make_shared<Run>();
  run->work = std::move(work);
  run_ = run;
  if (!SideThreads::Get().Take(std::move(run))) {
    run_.reset();
    return false;
  }
  return true;
}

void RunShares(std::size_t shares, const std::function<void(std::size_t share)>& work) {
  std::vector<std::unique_ptr<SideTask>> others;
  for (std::size_t share = 1; share < shares; ++share) {
    others.push_back(std::make_unique<SideTask>([&work, share] { work(share); }));
  }
  if (shares > 0) {
    work(0);
  }
}

void SideTask::Wait() {
  if (run_) {
    run_->done.wait();
    run_.reset();
  }
}

}  // namespace brmk
