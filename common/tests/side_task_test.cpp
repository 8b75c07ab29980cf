#include "common/side_task.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <array>
#include <atomic>
#include <latch>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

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

TEST(SideTask, ThreadsAreKeptForTheNextTasks) {
  // One task after another: each finds a thread that the one before left waiting, and only
  // the odd task that comes before that thread is back waiting makes one more.
  std::set<std::thread::id> workers;
  for (int i = 0; i < 50; ++i) {
    std::thread::id worker;
    SideTask task([&] { worker = std::this_thread::get_id(); });
    task.Wait();
    workers.insert(worker);
  }
  EXPECT_LT(workers.size(), 10U);
}

TEST(SideTask, TasksAtOnceRunAtOnceOnThreadsOfTheirOwn) {
  // Each task waits until all have begun: one queued behind a busy thread would never begin.
  constexpr int kTasks = 12;
  std::latch all_begun(kTasks);
  std::mutex lock;
  std::set<std::thread::id> workers;
  {
    std::vector<std::unique_ptr<SideTask>> tasks;
    for (int i = 0; i < kTasks; ++i) {
      tasks.push_back(SideTask::StartApart([&] {
        all_begun.arrive_and_wait();
        const std::lock_guard<std::mutex> hold(lock);
        workers.insert(std::this_thread::get_id());
      }));
      ASSERT_NE(tasks.back(), nullptr);
    }
  }
  EXPECT_EQ(workers.size(), static_cast<std::size_t>(kTasks));
  EXPECT_EQ(workers.count(std::this_thread::get_id()), 0U);
}

TEST(SideTask, EveryShareRunsOnceAndTheFirstOnTheCaller) {
  const std::thread::id caller = std::this_thread::get_id();
  std::array<std::atomic<int>, 5> runs{};
  std::atomic<bool> first_here = false;
  RunShares(runs.size(), [&](std::size_t share) {
    ++runs[share];
    if (share == 0) {
      first_here = std::this_thread::get_id() == caller;
    }
  });
  for (const std::atomic<int>& count : runs) {
    EXPECT_EQ(count.load(), 1);
  }
  EXPECT_TRUE(first_here.load());
  RunShares(0, [](std::size_t) { FAIL() << "no share to run"; });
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
