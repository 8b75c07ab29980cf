// Benchmark of the file sort engine against the system's `sort` command on the same records.
//
// Each case writes a data file of fixed-length records with a name-like text key, record by
// record (one write per record, as the BBS appends to USERS), and the same records as text for
// `sort`, also line by line: the key lines (the key, "|", the record number) and the full records
// (each record as one line). Every run is a whole process: the engine runs in a child of this
// program (bench_file_sort --engine ...), `sort` as itself. The engine gets the memory budget
// BRMK_SORT_MEMORY (the default budget); `sort` runs with LC_ALL=C, -s and the key field (-t'|'
// -k1,1 over the key lines, -k1.a,1.b over the full records) in two forms: with --parallel=1 -S
// <the same budget>, and with its own defaults (its own buffer size and threads). The runs
// alternate (engine, then each form of sort) after one warm-up run of each, and the median of each
// is printed with the ratios engine / sort and the engine's time per n log2 n. The results are
// checked: the index lists every record exactly once, the records it lists are in key order, and
// their keys are the ones sort's output lists, line by line.
//
// Usage: bench_file_sort [runs [case]] (default 5 runs, every case; cases count from 1). It works
// in a new directory under $TMPDIR (or /tmp) and removes it. The largest case needs about
// 2 GB of disk there, sort's own temporary files included.
//
// The heap peak of the engine alone is measured with the same child, for example:
//   heaptrack bench_file_sort --engine DATA DATA.NDX 32 2 30   (in a directory holding DATA)

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

// Name-like keys, or DIR file names (a letter, seven digits and an extension: 12 bytes).
enum class Keys { kNames, kFileNames };

struct Case {
  const char* name;
  int records;
  int record_len_bytes;
  int key_offset;
  int key_len_bytes;
  Keys keys = Keys::kNames;
};

// Up to 32,767 records fit one chunk and are sorted in memory; more go through run files.
constexpr Case kCases[] = {
    {"30,000 x 32 B, in memory", 30000, 32, 2, 30},
    {"100,000 x 32 B, run files", 100000, 32, 2, 30},
    {"1,000,000 x 32 B, run files", 1000000, 32, 2, 30},
    {"4,000,000 x 32 B, run files", 4000000, 32, 2, 30},
    {"8,000,000 x 32 B, run files", 8000000, 32, 2, 30},
    {"200,000 x 400 B, run files", 200000, 400, 0, 25},
    {"100,000 x 12 B, run files", 100000, 12, 0, 12, Keys::kFileNames},
    {"32,000 x 32 B, in memory", 32000, 32, 2, 30},
};

// Name-like keys: a few words of capitals with blanks, padded with blanks; many share a
// beginning, as names do.
void MakeKey(std::mt19937& random, char* key, int width) {
  std::memset(key, ' ', static_cast<std::size_t>(width));
  int length = 4 + static_cast<int>(random() % static_cast<unsigned>(width - 3));
  for (int i = 0; i < length; ++i) {
    key[i] = random() % 7 == 0 && i > 0 && key[i - 1] != ' '
                 ? ' '
                 : static_cast<char>('A' + random() % (i < 2 ? 6 : 26));
  }
}

// File names such as "K1234567.ZIP", drawn at random from 1.6 x 10^8: among 100,000 of them
// some thirty pairs are equal.
void MakeFileName(std::mt19937& random, char* key) {
  key[0] = static_cast<char>('A' + random() % 16);
  for (int i = 1; i < 8; ++i) {
    key[i] = static_cast<char>('0' + random() % 10);
  }
  std::copy_n(".ZIP", 4, key + 8);
}

// Appends pieces to a file with one write each.
class PieceWriter {
 public:
  explicit PieceWriter(const char* name)
      : fd_(open(name, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644)) {}
  ~PieceWriter() { close(fd_); }
  PieceWriter(const PieceWriter&) = delete;
  PieceWriter& operator=(const PieceWriter&) = delete;
  bool Write(const char* bytes, std::size_t count) {
    return fd_ >= 0 && write(fd_, bytes, count) == static_cast<ssize_t>(count);
  }

 private:
  int fd_;
};

// Writes DATA, keys.txt and records.txt for a case; returns the data, or nothing on failure.
std::vector<char> WriteInputs(const Case& c) {
  std::mt19937 random(1234);
  const auto record_len = static_cast<std::size_t>(c.record_len_bytes);
  std::vector<char> data(static_cast<std::size_t>(c.records) * record_len);
  PieceWriter data_file("DATA");
  PieceWriter key_lines("keys.txt");
  PieceWriter record_lines("records.txt");
  std::string line;
  bool ok = true;
  for (int i = 0; i < c.records && ok; ++i) {
    char* record = data.data() + static_cast<std::size_t>(i) * record_len;
    for (std::size_t b = 0; b < record_len; ++b) {
      record[b] = static_cast<char>('a' + b % 26);
    }
    if (c.keys == Keys::kFileNames) {
      MakeFileName(random, record + c.key_offset);
    } else {
      MakeKey(random, record + c.key_offset, c.key_len_bytes);
    }
    ok = data_file.Write(record, record_len);
    char number[16];
    std::snprintf(number, sizeof number, "|%08d\n", i + 1);
    line.assign(record + c.key_offset, static_cast<std::size_t>(c.key_len_bytes));
    line += number;
    ok = ok && key_lines.Write(line.data(), line.size());
    line.assign(record, record_len);
    line += '\n';
    ok = ok && record_lines.Write(line.data(), line.size());
  }
  if (!ok) {
    data.clear();
  }
  return data;
}

// Runs a program with `args` (found on PATH) and `env` added; returns its wall time in
// seconds, or a negative value when it could not run or failed.
double TimeProcess(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  argv.reserve(copies.size() + 1);
  for (std::string& arg : copies) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  std::vector<std::string> env_copies = env;
  std::vector<char*> envp;
  envp.reserve(env_copies.size() + 1);
  for (std::string& entry : env_copies) {
    envp.push_back(entry.data());
  }
  for (char** entry = environ; *entry != nullptr; ++entry) {
    envp.push_back(*entry);
  }
  envp.push_back(nullptr);
  Clock::time_point start = Clock::now();
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
    return -1;
  }
  int status = 0;
  waitpid(child, &status, 0);
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// The engine's child: sorts DATA into the index by one text key.
int RunEngine(char** argv) {
  const brmk::SortKey keys[] = {{static_cast<std::int16_t>(std::atoi(argv[5])),
                                 static_cast<std::int16_t>(std::atoi(argv[6])), 0}};
  std::int32_t first = 0;
  std::int32_t last = 0;
  int code = brmk::FileSort(argv[2], argv[3], first, last, keys,
                            static_cast<std::int16_t>(std::atoi(argv[4])));
  if (code != 0) {
    std::fprintf(stderr, "FileSort failed with %d\n", code);
  }
  return code == 0 ? 0 : 1;
}

std::vector<char> ReadWhole(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Checks the index against the data and sort's output `sorted_name` (lines that begin with the
// key at `key_column`): a permutation of all records, in key order, with the same keys line by
// line. Prints what is wrong.
bool CheckIndex(const Case& c, const std::vector<char>& data, const char* sorted_name,
                int key_column) {
  const std::vector<char> index = ReadWhole("DATA.NDX");
  const auto count = static_cast<std::size_t>(c.records);
  const auto key_len = static_cast<std::size_t>(c.key_len_bytes);
  if (index.size() != count * 4) {
    std::printf("  index holds %zu bytes, not %zu\n", index.size(), count * 4);
    return false;
  }
  std::vector<bool> listed(count, false);
  const char* previous_key = nullptr;
  std::ifstream sorted(sorted_name);
  std::string line;
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t number =
        brmk::GetInt32(reinterpret_cast<const std::uint8_t*>(index.data() + i * 4));
    if (number < 1 || static_cast<std::size_t>(number) > count || listed[number - 1]) {
      std::printf("  position %zu: record %d is out of range or listed twice\n", i, number);
      return false;
    }
    listed[number - 1] = true;
    const char* key =
        data.data() + static_cast<std::size_t>(number - 1) * c.record_len_bytes + c.key_offset;
    if (previous_key != nullptr && std::memcmp(previous_key, key, key_len) > 0) {
      std::printf("  position %zu: record %d is out of key order\n", i, number);
      return false;
    }
    previous_key = key;
    if (!std::getline(sorted, line) ||
        line.compare(static_cast<std::size_t>(key_column), key_len, key, key_len) != 0) {
      std::printf("  position %zu: the key differs from line %zu of %s\n", i, i + 1, sorted_name);
      return false;
    }
  }
  return true;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::strcmp(argv[1], "--engine") == 0) {
    return RunEngine(argv);
  }
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  int only_case = argc > 2 ? std::atoi(argv[2]) : 0;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      (fs::path(tmp != nullptr ? tmp : "/tmp") / "file_sort_bench_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    return 1;
  }
  const fs::path dir = pattern;
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const fs::path old_dir = fs::current_path();
  fs::current_path(dir);

  const std::int64_t budget = brmk::kDefaultSortMemoryBytes;
  std::printf(
      "memory: %lld bytes for the engine (BRMK_SORT_MEMORY) and for sort -S; "
      "median of %d runs\n",
      static_cast<long long>(budget), runs);
  std::printf("%-28s %8s %8s %8s %8s %8s | %6s %6s %6s %6s | %8s\n", "case", "engine", "S keys",
              "S recs", "def keys", "def recs", "/Skeys", "/Srecs", "/dkeys", "/drecs", "ns/nlogn");
  bool all_ok = true;
  int case_number = 0;
  for (const Case& c : kCases) {
    if (++case_number != only_case && only_case != 0) {
      continue;
    }
    const std::vector<char> data = WriteInputs(c);
    if (data.empty()) {
      std::printf("%-28s could not write the inputs\n", c.name);
      all_ok = false;
      break;
    }
    const std::string same_memory = "-S" + std::to_string(budget) + "b";
    const std::string record_key = "-k1." + std::to_string(c.key_offset + 1) + ",1." +
                                   std::to_string(c.key_offset + c.key_len_bytes);
    const std::vector<std::vector<std::string>> commands = {
        {self, "--engine", "DATA", "DATA.NDX", std::to_string(c.record_len_bytes),
         std::to_string(c.key_offset), std::to_string(c.key_len_bytes)},
        {"sort", "--parallel=1", same_memory, "-s", "-t|", "-k1,1", "-o", "keys.out", "keys.txt"},
        {"sort", "--parallel=1", same_memory, "-s", "-t|", record_key, "-o", "records.out",
         "records.txt"},
        {"sort", "-s", "-t|", "-k1,1", "-o", "keys.out", "keys.txt"},
        {"sort", "-s", "-t|", record_key, "-o", "records.out", "records.txt"},
    };
    const std::vector<std::string> env = {"LC_ALL=C", "BRMK_SORT_MEMORY=" + std::to_string(budget)};
    std::vector<std::vector<double>> times(commands.size());
    for (int run = -1; run < runs && all_ok; ++run) {
      for (std::size_t k = 0; k < commands.size(); ++k) {
        double seconds = TimeProcess(commands[k], env);
        if (seconds < 0) {
          std::printf("%-28s %s failed\n", c.name, commands[k][0].c_str());
          all_ok = false;
          break;
        }
        if (run >= 0) {
          times[k].push_back(seconds);
        }
      }
    }
    if (!all_ok) {
      break;
    }
    std::vector<double> medians;
    medians.reserve(times.size());
    for (const auto& t : times) {
      medians.push_back(Median(t));
    }
    const double n = c.records;
    std::printf("%-28s %8.4f %8.4f %8.4f %8.4f %8.4f | %6.2f %6.2f %6.2f %6.2f | %8.2f\n", c.name,
                medians[0], medians[1], medians[2], medians[3], medians[4], medians[0] / medians[1],
                medians[0] / medians[2], medians[0] / medians[3], medians[0] / medians[4],
                medians[0] * 1e9 / (n * std::log2(n)));
    std::fflush(stdout);
    const bool same =
        CheckIndex(c, data, "keys.out", 0) && CheckIndex(c, data, "records.out", c.key_offset);
    if (!same) {
      std::printf("%-28s results differ\n", c.name);
      all_ok = false;
    }
    for (const char* name :
         {"DATA", "DATA.NDX", "keys.txt", "records.txt", "keys.out", "records.out"}) {
      fs::remove(name);
    }
  }
  fs::current_path(old_dir);
  fs::remove_all(dir);
  return all_ok ? 0 : 1;
}
