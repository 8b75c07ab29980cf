#include "bench/bkfiler/bench_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>

namespace brmk::bench {

std::string BenchDirFile(int entries, unsigned seed, std::vector<std::string>* names) {
  std::mt19937 random(seed);
  std::string text = "\r\n  THE FILES OF THE BENCHMARK BBS\r\n\r\n";
  if (names != nullptr) {
    names->clear();
  }
  for (int i = 0; i < entries; ++i) {
    char name[16];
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
    for (unsigned extra = random() % 3; extra > 0; --extra) {
      text += "                               | and a line of its description, as many have\r\n";
    }
  }
  return text;
}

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

}  // namespace brmk::bench
