#include "common/side_task.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <atomic>
#include <thread>

namespace brmk {
namespace {

TEST(SideTask, RunsApartAndIsDoneOnceWaitedFor) {
  std::atomic<bool> go = false;
  bool done = false;
  std::thread::id worker;
  {
    SideTask task([&] {
      while (!go.load()) {
      }
      worker = std::this_thread::get_id();
      done = true;
    });
    // The work waits for the caller: it cannot be running on the caller's thread.
    go.store(true);
    task.Wait();
    EXPECT_TRUE(done);
    EXPECT_NE(worker, std::this_thread::get_id());
  }
  // The destructor waits as well.
  int count = 0;
  {
    const SideTask task([&] { count = 7; });
  }
  EXPECT_EQ(count, 7);
}

TEST(SideTask, AThreadMayRunAnywhereTheProgramMayAndTakesOnlyItsOwnSignals) {
  cpu_set_t program{};
  ASSERT_EQ(sched_getaffinity(0, sizeof program, &program), 0);
  cpu_set_t seen{};
  sigset_t blocked{};
  std::thread thread;
  ASSERT_TRUE(StartThread(thread, [&] {
    // Once running it is no longer kept off its starter's processor.
    ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof seen, &seen), 0);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &blocked), 0);
  }));
  thread.join();
  EXPECT_TRUE(CPU_EQUAL(&seen, &program));
  for (const int sent : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGWINCH}) {
    EXPECT_EQ(sigismember(&blocked, sent), 1) << sent;
  }
  EXPECT_EQ(sigismember(&blocked, SIGBUS), 0);
}

}  // namespace
}  // namespace brmk
