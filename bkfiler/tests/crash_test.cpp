// The batch sort killed (SIGKILL) at random moments: every DIR file is afterwards either the
// old one or the sorted one, byte for byte.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bkfiler/tests/filer_bbs.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace brmk::bkfiler {
namespace {

using test::DirEntryText;
using test::FilerBbs;

constexpr int kRuns = 50;
constexpr int kEntriesPerDir = 4000;

// Starts bkfiler /SORT 0 on the headless console; returns its process id.
pid_t StartSort(const FilerBbs& bbs) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    // Settings of the calling environment are dropped, so that they cannot compete with the four
    // values added below.
    if (!std::string_view(*entry).starts_with("BRMK_")) {
      environment.emplace_back(*entry);
    }
  }
  environment.push_back("BRMK_CONSOLE=headless");
  environment.push_back("BRMK_KEYS=");
  environment.push_back("BRMK_DRIVES=C=" + bbs.dir().path());
  environment.push_back("XDG_CONFIG_HOME=" + bbs.Host("config"));
  std::vector<char*> envp;
  // The pointers are taken only once `environment` is complete, because a later push_back could
  // move the strings and leave them dangling. posix_spawn finds the end of the list by the null
  // pointer.
  envp.reserve(environment.size() + 1);
  for (std::string& entry : environment) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);
  std::string program = BKFILER_PATH;
  std::string sort = "/SORT";
  std::string conference = "0";
  char* argv[] = {program.data(), sort.data(), conference.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string cwd = bbs.Host("BBS/NODE1");
  // The child starts in the node directory because bkfiler reads SRCONFIG from its current
  // directory.
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns an error number rather than setting errno; -1 lets the callers test for
  // failure with one comparison.
  return spawned == 0 ? pid : -1;
}

TEST(CrashTest, AKilledSortLeavesEachDirFileOldOrSorted) {
  FilerBbs bbs;
  std::vector<DirEntryText> entries;
  for (int i = 0; i < kEntriesPerDir; ++i) {
    char name[16];
    // The leading zeros make the order of the names the same as the order of the numbers, so
    // `entries` is already in ascending order before the shuffle.
    std::snprintf(name, sizeof name, "F%05d.ZIP", i);
    entries.push_back(
        {name, std::to_string(i * 7 % 1000), "01-02-95", "file " + std::to_string(i)});
  }
  std::vector<DirEntryText> ascending = entries;
  // The fixed seed repeats the same shuffle and the same series of random draws; the moment at
  // which a kill lands still depends on the machine.
  std::mt19937 random(20261224);
  std::shuffle(entries.begin(), entries.end(), random);
  std::vector<DirEntryText> descending(ascending.rbegin(), ascending.rend());
  const std::string old_text = FilerBbs::DirText(entries);
  // The DIR files of conference 0 and their sorted forms (public uploads sort descending).
  const struct {
    const char* name;
    std::string sorted;
  } dirs[] = {{"BBS/FILES/UTILS.DIR", FilerBbs::DirText(ascending)},
              {"BBS/FILES/GAMES.DIR", FilerBbs::DirText(ascending)},
              {"BBS/FILES/UPLOAD.DIR", FilerBbs::DirText(descending)}};

  // One whole run tells how long a sort takes.
  for (const auto& dir : dirs) {
    bbs.Write(dir.name, old_text);
  }
  const auto started = std::chrono::steady_clock::now();
  const pid_t whole = StartSort(bbs);
  ASSERT_GT(whole, 0);
  int status = 0;
  waitpid(whole, &status, 0);
  const auto whole_run = std::chrono::steady_clock::now() - started;
  for (const auto& dir : dirs) {
    // This also proves the expected texts right. If they were wrong, the loop below would take a
    // properly sorted file for a damaged one.
    ASSERT_EQ(bbs.Read(dir.name), dir.sorted) << dir.name;
  }

  // The delay goes up to 6/5 of the measured time, so that some kills come after the last file is
  // done: a run of 100 ms gives delays from 0 to 120 ms.
  std::uniform_int_distribution<long long> delay_us(
      0, std::chrono::duration_cast<std::chrono::microseconds>(whole_run).count() * 6 / 5);
  int old_seen = 0;
  int sorted_seen = 0;
  for (int run = 0; run < kRuns; ++run) {
    // Every run starts from the unsorted files again, or a file sorted by an earlier run would be
    // counted as sorted by this one.
    for (const auto& dir : dirs) {
      bbs.Write(dir.name, old_text);
    }
    const pid_t pid = StartSort(bbs);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    kill(pid, SIGKILL);
    // Once the child is reaped it can no longer write, so the files are read in their final state.
    // A sort that ended before the kill stays a zombie until this call, so its process id cannot
    // have passed to another process.
    waitpid(pid, &status, 0);
    for (const auto& dir : dirs) {
      const std::string text = bbs.Read(dir.name);
      const bool old_one = text == old_text;
      const bool sorted_one = text == dir.sorted;
      EXPECT_TRUE(old_one || sorted_one) << dir.name << " after run " << run;
      // Counted per file: 50 runs with three files give 150 results.
      old_seen += old_one ? 1 : 0;
      sorted_seen += sorted_one ? 1 : 0;
    }
  }
  // The kills fell both before and after files were replaced.
  EXPECT_GT(old_seen, 0);
  EXPECT_GT(sorted_seen, 0);
}

}  // namespace
}  // namespace brmk::bkfiler
