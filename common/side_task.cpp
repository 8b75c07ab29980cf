#include "common/side_task.h"

#include <pthread.h>
#include <sched.h>

#include <system_error>
#include <utility>

namespace brmk {

bool StartThread(std::thread& thread, std::function<void()> work) {
  cpu_set_t allowed;
  const bool placed = sched_getaffinity(0, sizeof allowed, &allowed) == 0;
  try {
    thread = std::thread([work = std::move(work), allowed, placed] {
      if (placed) {
        // Started elsewhere: from now on any processor the program may use will do.
        static_cast<void>(pthread_setaffinity_np(pthread_self(), sizeof allowed, &allowed));
      }
      work();
    });
  } catch (const std::system_error&) {
    return false;
  }
  const int here = sched_getcpu();
  if (placed && here >= 0 && CPU_ISSET(here, &allowed) && CPU_COUNT(&allowed) > 1) {
    cpu_set_t elsewhere = allowed;
    CPU_CLR(here, &elsewhere);
    // Only a hint: where it is refused, the thread runs wherever the system puts it.
    static_cast<void>(pthread_setaffinity_np(thread.native_handle(), sizeof elsewhere, &elsewhere));
  }
  return true;
}

SideTask::SideTask(std::function<void()> work) {
  std::function<void()> copy = work;
  if (!StartThread(thread_, std::move(copy))) {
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
