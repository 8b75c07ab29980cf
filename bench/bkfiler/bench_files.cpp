/*
 * Makes the input of the bkfiler benchmarks, times the programs and disk syncs, and checks the
 * results. A generated listing goes to disk with its names kept aside; after the timed runs the
 * output is read back and searched for those names. The timing functions return seconds, or -1 on
 * failure, so callers must test the sign before using a time.
 */
#include "bench/bkfiler/bench_files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

extern char** environ;

namespace brmk::bench {

std::string BenchDirFile(int entries, unsigned seed, std::vector<std::string>* names) {
  std::mt19937 random(seed);
  std::string text = "\r\n  THE FILES OF THE BENCHMARK BBS\r\n\r\n";
  if (names != nullptr) {
    // A caller may reuse one vector for several files; it then holds the names of the latest file
    // only.
    names->clear();
  }
  for (int i = 0; i < entries; ++i) {
    char name[16];
    // One letter, seven padded digits and .ZIP make 12 characters, such as A0000042.ZIP, which
    // fills the name column exactly.
    std::snprintf(name, sizeof name, "%c%07u.ZIP", 'A' + static_cast<int>(random() % 26),
                  static_cast<unsigned>(random() % 10'000'000));
    if (names != nullptr) {
      names->emplace_back(name);
    }
    char line[96];
    std::snprintf(
        line, sizeof line, "%-12s  %7u  %02u-%02u-%02u  Archive number %d of the bench\r\n", name,
        static_cast<unsigned>(random() % 9'000'000), static_cast<unsigned>(1 + random() % 12),
        static_cast<unsigned>(1 + random() % 28), static_cast<unsigned>(random() % 100), i);
    text += line;
    // The remainder is 0, 1 or 2, giving entries of one to three lines.
    for (unsigned extra = random() % 3; extra > 0; --extra) {
      text += "                               | and a line of its description, as many have\r\n";
    }
  }
  return text;
}

// The time covers opening and closing as well as the fsync.
double SyncSeconds(const std::string& path) {
  const auto started = std::chrono::steady_clock::now();
  const int fd = open(path.c_str(), O_RDONLY);
  const bool ok = fd >= 0 && fsync(fd) == 0;
  if (fd >= 0) {
    close(fd);
  }
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
  return ok ? seconds.count() : -1;
}

// argv must hold at least the program's name. The pointers in args borrow its strings, which
// outlive the spawn.
double TimeProgram(const std::vector<std::string>& argv, const std::filesystem::path& directory,
                   const std::string& output) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) {
    args.push_back(const_cast<char*>(arg.c_str()));
  }
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order added: a relative output path is opened from the caller's
  // directory, before the child moves to its own.
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  const auto started = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // posix_spawnp returns an error number instead of setting pid, so waitpid is tried only after a
  // successful spawn.
  if (spawned != 0 || waitpid(pid, &status, 0) != pid) {
    return -1;
  }
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
  // A program ended by a signal counts as failed, just like a nonzero exit status.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds.count() : -1;
}

std::string ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool HoldsLinesInOrder(const std::string& text, const std::vector<std::string>& names) {
  std::size_t at = 0;
  for (const std::string& name : names) {
    // The line break before the name ties the match to the start of a line, and searching on from
    // the previous match enforces the order.
    at = text.find("\r\n" + name, at);
    if (at == std::string::npos) {
      return false;
    }
  }
  return true;
}

}  // namespace brmk::bench
