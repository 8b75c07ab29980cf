#include "common/side_task.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <atomic>
#include <memory>
#include <system_error>
#include <utility>

namespace brmk {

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
  if (!StartThread(thread_, work)) {
    work();
  }
}

SideTask::~SideTask() {
  Wait();
}

void SideTask::Wait() {
  if (thread_.joinable()) {
    thread_.join();
  }
}

}  // namespace brmk
