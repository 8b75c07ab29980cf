// bkcrc over message bases in the page cache against `cat` reading the same files to /dev/null.
// Usage: bench_bkcrc_throughput [size in MiB, default 1024] [work directory, default a new one
// under /tmp]. Prints the best of three runs of each and their ratio (the target is 2.0 or less).

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kBases = 8;
constexpr int kRuns = 3;

// Writes one message base of about `size_bytes`: messages of 2 to 157 blocks.
void WriteBase(const fs::path& path, std::int64_t size_bytes, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<char> bytes;
  bytes.reserve(static_cast<std::size_t>(size_bytes) + 20096);
  bytes.resize(128, 'F');
  std::vector<char> pattern(20096);
  for (char& c : pattern) {
    c = static_cast<char>(random());
  }
  while (static_cast<std::int64_t>(bytes.size()) < size_bytes) {
    const int blocks = 2 + static_cast<int>(random() % 156);
    const std::size_t start = random() % 128;
    const std::size_t at = bytes.size();
    bytes.insert(bytes.end(), pattern.begin() + static_cast<std::ptrdiff_t>(start),
                 pattern.begin() + static_cast<std::ptrdiff_t>(start) + blocks * 128);
    bytes[at] = 'M';
    bytes[at + 9] = static_cast<char>(blocks);
  }
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs argv in `dir` with standard output to /dev/null; returns the wall time in seconds.
double TimeRun(const std::vector<std::string>& args, const fs::path& dir) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, STDOUT_FILENO);
    if (chdir(dir.c_str()) != 0) {
      _exit(126);
    }
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    argv.reserve(copies.size());
    for (std::string& a : copies) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", args[0].c_str());
    std::exit(1);
  }
  return seconds;
}

double Best(const std::vector<std::string>& args, const fs::path& dir) {
  double best = TimeRun(args, dir);
  for (int i = 1; i < kRuns; ++i) {
    best = std::min(best, TimeRun(args, dir));
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t size_mib = argc > 1 ? std::atoll(argv[1]) : 1024;
  fs::path dir;
  bool remove_dir = false;
  if (argc > 2) {
    dir = argv[2];
    fs::create_directories(dir);
  } else {
    char pattern[] = "/tmp/bkcrc_bench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      return 1;
    }
    dir = pattern;
    remove_dir = true;
  }

  // The SIG file: one 300-byte record per base, with drive C: mapped to the work directory.
  std::string sig(2, '\0');
  sig[0] = static_cast<char>(300 & 0xFF);
  sig[1] = static_cast<char>(300 >> 8);
  std::vector<std::string> cat_args = {"cat"};
  for (int b = 0; b < kBases; ++b) {
    const std::string name = "BASE" + std::to_string(b) + ".MSG";
    WriteBase(dir / name, size_mib * 1024 * 1024 / kBases, static_cast<unsigned>(b + 1));
    std::string record(300, ' ');
    const std::string path = "C:\\" + name;
    record.replace(0, path.size(), path);
    record.replace(40, name.size(), name);
    sig += record;
    cat_args.push_back(name);
  }
  std::ofstream(dir / "SIG0000.@@@", std::ios::binary) << sig;
  setenv("BRMK_DRIVES", ("C=" + dir.string()).c_str(), 1);

  // A first pass of each brings the files into the page cache.
  TimeRun(cat_args, dir);
  TimeRun({BKCRC_PATH, "SIG0000.@@@"}, dir);
  const double cat_seconds = Best(cat_args, dir);
  const double bkcrc_seconds = Best({BKCRC_PATH, "SIG0000.@@@"}, dir);

  std::int64_t total_bytes = 0;
  for (int b = 0; b < kBases; ++b) {
    total_bytes +=
        static_cast<std::int64_t>(fs::file_size(dir / ("BASE" + std::to_string(b) + ".MSG")));
  }
  const std::int64_t entries = static_cast<std::int64_t>(fs::file_size(dir / "bkcrc.dat")) / 4;
  std::printf("message bases: %lld bytes in %d files, %lld messages\n",
              static_cast<long long>(total_bytes), kBases, static_cast<long long>(entries));
  std::printf("cat   : %.3f s (%.2f GB/s)\n", cat_seconds, total_bytes / cat_seconds / 1e9);
  std::printf("bkcrc : %.3f s (%.2f GB/s)\n", bkcrc_seconds, total_bytes / bkcrc_seconds / 1e9);
  std::printf("ratio bkcrc / cat: %.2f (target 2.0 or less: %s)\n", bkcrc_seconds / cat_seconds,
              bkcrc_seconds / cat_seconds <= 2.0 ? "met" : "NOT met");
  if (remove_dir) {
    fs::remove_all(dir);
  }
  return 0;
}
