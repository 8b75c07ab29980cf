// Benchmark of the file sort engine against the system's `sort` command on the same data.
//
// For each case it writes a data file of fixed-length records with a text key, and the same
// keys as fixed-width text lines (the key, "|", the record number); then it times FileSort on
// the data file and `LC_ALL=C sort -s -t'|' -k1,1 --parallel=1 -S <budget>b` on the lines,
// with the same memory budget, and prints the wall times and their ratio (engine / sort). Each
// time is the best of a few runs on warm files. Both results are checked for the same key
// order. Usage: file_sort_bench [runs [case]] (default 3 runs, every case; cases count from
// 1); it works in a temporary directory.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/file_sort.h"
#include "common/text.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Case {
  const char* name;
  int records;
  int record_len_bytes;
  int key_offset;
  int key_len_bytes;
  bool in_memory;  // budget holds every slot; otherwise an eighth of them
};

constexpr Case kCases[] = {
    {"1,000,000 x 32 B, key 30 B, in memory", 1000000, 32, 2, 30, true},
    {"1,000,000 x 32 B, key 30 B, run files", 1000000, 32, 2, 30, false},
    {"200,000 x 400 B, key 25 B, in memory", 200000, 400, 0, 25, true},
    {"200,000 x 400 B, key 25 B, run files", 200000, 400, 0, 25, false},
};

// Name-like keys: a few words of capitals with blanks, padded with blanks; many share a
// beginning, as names do.
void MakeKey(std::mt19937& random, char* key, int width) {
  std::memset(key, ' ', width);
  int length = 4 + static_cast<int>(random() % static_cast<unsigned>(width - 3));
  for (int i = 0; i < length; ++i) {
    key[i] = random() % 7 == 0 && i > 0 && key[i - 1] != ' '
                 ? ' '
                 : static_cast<char>('A' + random() % (i < 2 ? 6 : 26));
  }
}

void WriteFile(const std::string& name, const std::vector<char>& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Runs the sort command; returns its wall time in seconds, or a negative value on failure.
double TimeSortCommand(std::int64_t budget_bytes) {
  std::string memory = "-S" + std::to_string(budget_bytes) + "b";
  std::vector<std::string> args = {"env", "LC_ALL=C",   "sort",         "-s",
                                   "-t|", "-k1,1",      "--parallel=1", memory,
                                   "-o",  "sorted.txt", "keys.txt"};
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  Clock::time_point start = Clock::now();
  pid_t child = 0;
  if (posix_spawnp(&child, "env", nullptr, nullptr, argv.data(), environ) != 0) {
    return -1;
  }
  int status = 0;
  waitpid(child, &status, 0);
  double seconds = Seconds(Clock::now() - start);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// Runs FileSort on DATA with `budget_bytes`; returns its wall time, or a negative value.
double TimeFileSort(const Case& c, std::int64_t budget_bytes) {
  setenv("BRMK_SORT_MEMORY", std::to_string(budget_bytes).c_str(), 1);
  const brmk::SortKey keys[] = {
      {static_cast<std::int16_t>(c.key_offset), static_cast<std::int16_t>(c.key_len_bytes), 0}};
  std::int32_t first = 0;
  std::int32_t last = 0;
  Clock::time_point start = Clock::now();
  int code = brmk::FileSort("DATA", "DATA.NDX", first, last, keys,
                            static_cast<std::int16_t>(c.record_len_bytes));
  double seconds = Seconds(Clock::now() - start);
  if (code != 0) {
    std::fprintf(stderr, "FileSort failed with %d\n", code);
  }
  return code == 0 ? seconds : -1;
}

// True when the index and the sorted lines list the same keys in the same order.
bool SameKeyOrder(const Case& c, const std::vector<char>& data) {
  std::ifstream index_file("DATA.NDX", std::ios::binary);
  std::vector<char> index((std::istreambuf_iterator<char>(index_file)),
                          std::istreambuf_iterator<char>());
  std::ifstream lines("sorted.txt");
  std::string line;
  std::size_t position = 0;
  while (std::getline(lines, line)) {
    if (position + 4 > index.size()) {
      return false;
    }
    std::int32_t number =
        brmk::GetInt32(reinterpret_cast<const std::uint8_t*>(index.data() + position));
    position += 4;
    const char* key =
        data.data() + static_cast<std::size_t>(number - 1) * c.record_len_bytes + c.key_offset;
    if (line.compare(0, static_cast<std::size_t>(c.key_len_bytes), key,
                     static_cast<std::size_t>(c.key_len_bytes)) != 0) {
      return false;
    }
  }
  return position == index.size() && position == static_cast<std::size_t>(c.records) * 4;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  int only_case = argc > 2 ? std::atoi(argv[2]) : 0;
  std::string pattern = (fs::temp_directory_path() / "file_sort_bench_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    return 1;
  }
  fs::path dir = pattern;
  fs::path old_dir = fs::current_path();
  fs::current_path(dir);

  std::printf("%-42s %10s %9s %9s %7s\n", "case", "budget", "engine s", "sort s", "ratio");
  bool all_ok = true;
  int case_number = 0;
  for (const Case& c : kCases) {
    if (++case_number != only_case && only_case != 0) {
      continue;
    }
    std::mt19937 random(1234);
    std::vector<char> data(static_cast<std::size_t>(c.records) * c.record_len_bytes);
    std::string lines;
    lines.reserve(static_cast<std::size_t>(c.records) * (c.key_len_bytes + 9));
    for (int i = 0; i < c.records; ++i) {
      char* record = data.data() + static_cast<std::size_t>(i) * c.record_len_bytes;
      for (int b = 0; b < c.record_len_bytes; ++b) {
        record[b] = static_cast<char>('a' + b % 26);
      }
      MakeKey(random, record + c.key_offset, c.key_len_bytes);
      lines.append(record + c.key_offset, static_cast<std::size_t>(c.key_len_bytes));
      char number[16];
      std::snprintf(number, sizeof number, "|%07d\n", i + 1);
      lines += number;
    }
    WriteFile("DATA", data);
    WriteFile("keys.txt", std::vector<char>(lines.begin(), lines.end()));

    int slot_bytes = 8;
    while (slot_bytes < c.key_len_bytes + 6) {
      slot_bytes *= 2;
    }
    std::int64_t slots_bytes = static_cast<std::int64_t>(c.records) * slot_bytes;
    std::int64_t budget = c.in_memory ? slots_bytes + slots_bytes / 8 + brmk::kSortReserveBytes
                                      : slots_bytes / 8 + brmk::kSortReserveBytes;

    double engine = 1e9;
    double command = 1e9;
    for (int run = 0; run < runs; ++run) {
      double e = TimeFileSort(c, budget);
      double s = TimeSortCommand(budget);
      if (e < 0 || s < 0) {
        all_ok = false;
        break;
      }
      engine = std::min(engine, e);
      command = std::min(command, s);
    }
    bool same = all_ok && SameKeyOrder(c, data);
    all_ok = all_ok && same;
    std::printf("%-42s %10lld %9.3f %9.3f %7.2f%s\n", c.name, static_cast<long long>(budget),
                engine, command, engine / command, same ? "" : "  (results differ)");
    std::fflush(stdout);
  }
  fs::current_path(old_dir);
  fs::remove_all(dir);
  return all_ok ? 0 : 1;
}
