// bkcrc over message bases in the page cache against `cat` reading the same files to /dev/null,
// in the same run. Two cases: one base of the given size (default 1 GiB), and 1,024 bases of
// 1 MiB. Every base is written in 128-byte blocks, one write each, as a BBS appends its
// messages. After one warm-up run of each, the runs alternate (cat, bkcrc); the medians, their
// ratio (the target is 1.3 or less) and the peak resident memory of each are printed.
// Usage: bench_bkcrc_throughput [runs, default 5] [size of the one base in MiB, default 1024].
// It works in a new directory under $TMPDIR (or /tmp) and removes it.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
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

constexpr std::size_t kBlockBytes = 128;
constexpr int kSigRecordBytes = 300;

// Writes one message base of about `size_bytes`, messages of 2 to 157 blocks, in 128-byte
// writes. Returns false when a write failed.
bool WriteBase(const fs::path& path, std::int64_t size_bytes, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<char> pattern(157 * kBlockBytes + 128);  // the longest message at any start
  for (char& c : pattern) {
    c = static_cast<char>(random());
  }
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
  if (fd < 0) {
    return false;
  }
  std::vector<char> block(kBlockBytes, 'F');
  bool ok = write(fd, block.data(), kBlockBytes) == static_cast<ssize_t>(kBlockBytes);
  std::int64_t written = kBlockBytes;
  while (ok && written < size_bytes) {
    const int blocks = 2 + static_cast<int>(random() % 156);
    const std::size_t start = random() % 128;
    for (int b = 0; b < blocks && ok; ++b) {
      std::copy_n(pattern.begin() + static_cast<std::ptrdiff_t>(start + b * kBlockBytes),
                  kBlockBytes, block.begin());
      if (b == 0) {
        block[0] = 'M';
        block[9] = static_cast<char>(blocks);
      }
      ok = write(fd, block.data(), kBlockBytes) == static_cast<ssize_t>(kBlockBytes);
      written += kBlockBytes;
    }
  }
  return close(fd) == 0 && ok;
}

struct Measured {
  double seconds = 0;
  long max_rss_kib = 0;
};

// Runs argv in `dir` with standard output to /dev/null; exits when it fails.
Measured TimeRun(const std::vector<std::string>& args, const fs::path& dir) {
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
    argv.reserve(copies.size() + 1);
    for (std::string& a : copies) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage = {};
  wait4(pid, &status, 0, &usage);
  Measured measured;
  measured.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  measured.max_rss_kib = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", args[0].c_str());
    std::exit(1);
  }
  return measured;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Writes `count` bases of `size_bytes` each and their SIG file into `dir`, times cat and bkcrc
// over them and prints one line.
bool RunCase(const char* name, int count, std::int64_t size_bytes, int runs, const fs::path& dir) {
  fs::create_directories(dir);
  std::string sig(2, '\0');
  sig[0] = static_cast<char>(kSigRecordBytes & 0xFF);
  sig[1] = static_cast<char>(kSigRecordBytes >> 8);
  std::vector<std::string> cat_args = {"cat"};
  std::int64_t total_bytes = 0;
  for (int b = 0; b < count; ++b) {
    const std::string base = "B" + std::to_string(b) + ".MSG";
    if (!WriteBase(dir / base, size_bytes, static_cast<unsigned>(b + 1))) {
      std::fprintf(stderr, "cannot write %s\n", (dir / base).c_str());
      return false;
    }
    total_bytes += static_cast<std::int64_t>(fs::file_size(dir / base));
    std::string record(kSigRecordBytes, ' ');
    const std::string path = "C:\\" + base;
    record.replace(0, path.size(), path);
    record.replace(40, base.size(), base);
    sig += record;
    cat_args.push_back(base);
  }
  std::ofstream(dir / "SIG0000.@@@", std::ios::binary) << sig;
  setenv("BRMK_DRIVES", ("C=" + dir.string()).c_str(), 1);
  const std::vector<std::string> bkcrc_args = {BKCRC_PATH, "SIG0000.@@@"};

  // A first run of each brings the files into the page cache.
  TimeRun(cat_args, dir);
  TimeRun(bkcrc_args, dir);
  std::vector<double> cat_seconds;
  std::vector<double> bkcrc_seconds;
  long cat_rss = 0;
  long bkcrc_rss = 0;
  for (int run = 0; run < runs; ++run) {
    const Measured cat = TimeRun(cat_args, dir);
    const Measured bkcrc = TimeRun(bkcrc_args, dir);
    cat_seconds.push_back(cat.seconds);
    bkcrc_seconds.push_back(bkcrc.seconds);
    cat_rss = std::max(cat_rss, cat.max_rss_kib);
    bkcrc_rss = std::max(bkcrc_rss, bkcrc.max_rss_kib);
  }
  const double cat_median = Median(cat_seconds);
  const double bkcrc_median = Median(bkcrc_seconds);
  const auto entries = static_cast<long long>(fs::file_size(dir / "bkcrc.dat") / 4);
  std::printf(
      "%-24s %6.2f GB %9lld msgs | cat %7.3f s %6.2f GB/s %6ld KiB | bkcrc %7.3f s "
      "%6.2f GB/s %6ld KiB | ratio %.2f (target 1.3: %s)\n",
      name, total_bytes / 1e9, entries, cat_median, total_bytes / cat_median / 1e9, cat_rss,
      bkcrc_median, total_bytes / bkcrc_median / 1e9, bkcrc_rss, bkcrc_median / cat_median,
      bkcrc_median / cat_median <= 1.3 ? "met" : "NOT met");
  std::fflush(stdout);
  fs::remove_all(dir);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::int64_t size_mib = argc > 2 ? std::atoll(argv[2]) : 1024;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = (fs::path(tmp != nullptr ? tmp : "/tmp") / "bkcrc_bench_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    return 1;
  }
  const fs::path dir = pattern;
  std::printf("median of %d runs; bases written in 128-byte blocks\n", runs);
  const std::string one_name = "1 base of " + std::to_string(size_mib) + " MiB";
  const bool ok = RunCase(one_name.c_str(), 1, size_mib * 1024 * 1024, runs, dir / "one") &&
                  RunCase("1,024 bases of 1 MiB", 1024, 1024 * 1024, runs, dir / "many");
  fs::remove_all(dir);
  return ok ? 0 : 1;
}
