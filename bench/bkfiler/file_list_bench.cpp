// Benchmark of "bkfiler /LIST" over DIR files totalling 100,000 entries (4 conferences of 5 DIR
// files of 5,000 entries) against `cat` of the same DIR files into one file, in the same run and
// directory. Both run as programs without a terminal, as cron runs them (standard input and
// output /dev/null for bkfiler; cat's output a file). The list is written to a work file, synced
// and renamed into place; so `cat` is also timed followed by a sync of its output, the fair
// comparison for a file that must reach the disk. Each time is the best of a few runs on warm
// files; the list is checked to hold every entry. Usage: bench_file_list [runs] (default 5).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_bbs.h"
#include "bench/bkfiler/bench_files.h"
#include "common/sig_files.h"
#include "tests/support/bbs_builders.h"
#include "tests/support/dir_builders.h"

namespace {

namespace b = brmk::builders;
namespace fs = std::filesystem;

constexpr int kConferences = 4;
constexpr int kDirsPerConference = 5;
constexpr int kEntriesPerDir = 5'000;

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  brmk::bench::BenchBbs bbs(1);
  if (!bbs.ok()) {
    std::fprintf(stderr, "bench_file_list: the BBS could not be written\n");
    return 1;
  }
  const fs::path root = bbs.root();
  const fs::path node = bbs.NodeDirectory();
  std::vector<brmk::Conference> conferences;
  std::vector<std::string> cat_argv = {"cat"};
  std::vector<std::string> names;
  std::vector<std::string> all_names;
  std::int64_t bytes = 0;
  bool ok = true;
  for (int c = 0; c < kConferences; ++c) {
    const std::string directory = "C:\\BBS\\FILES\\C" + std::to_string(c) + "\\";
    std::vector<b::DirListRow> rows;
    for (int d = 1; d <= kDirsPerConference; ++d) {
      const std::string name = "D" + std::to_string(d) + ".DIR";
      const std::string text =
          brmk::bench::BenchDirFile(kEntriesPerDir, static_cast<unsigned>(c * 100 + d), &names);
      all_names.insert(all_names.end(), names.begin(), names.end());
      const fs::path host = root / "BBS/FILES" / ("C" + std::to_string(c)) / name;
      ok = ok && b::WriteHostFile(host, b::Bytes(text.begin(), text.end()));
      bytes += static_cast<std::int64_t>(text.size());
      cat_argv.push_back(host.string());
      rows.push_back({directory + name, "C:\\BBS\\DL\\", "Category " + std::to_string(d)});
    }
    ok = ok && b::WriteHostFile(root / "BBS/FILES" / ("C" + std::to_string(c)) / "DIR.LST",
                                b::DirList(rows));
    brmk::Conference conference;
    conference.name = "Conference " + std::to_string(c);
    conference.dir_lst_path = directory + "DIR.LST";
    conferences.push_back(conference);
  }
  ok = ok && b::WriteHostFile(root / "BBS/SIGS/SIG0000.@@@", b::SigFile(conferences));
  if (!ok) {
    std::fprintf(stderr, "bench_file_list: the DIR files could not be written\n");
    return 1;
  }
  std::printf("DIR files: %d entries in %d files, %.1f MB\n",
              kConferences * kDirsPerConference * kEntriesPerDir, kConferences * kDirsPerConference,
              static_cast<double>(bytes) / 1e6);

  const std::vector<std::string> list_argv = {BKFILER_PATH, "/LIST", "ALLFILES.TXT",
                                              "0-" + std::to_string(kConferences - 1)};
  double best_cat = 1e9;
  double best_cat_sync = 1e9;
  double best_list = 1e9;
  for (int run = 0; run < runs && ok; ++run) {
    const double cat = brmk::bench::TimeProgram(cat_argv, node, (node / "CAT.TXT").string());
    const double sync = brmk::bench::SyncSeconds((node / "CAT.TXT").string());
    const double list = brmk::bench::TimeProgram(list_argv, node, "/dev/null");
    ok = cat >= 0 && sync >= 0 && list >= 0;
    best_cat = std::min(best_cat, cat);
    best_cat_sync = std::min(best_cat_sync, cat + sync);
    best_list = std::min(best_list, list);
  }
  if (ok) {
    // Every entry's file line is in the list, in DIR order.
    ok =
        brmk::bench::HoldsLinesInOrder(brmk::bench::ReadHostFile(node / "ALLFILES.TXT"), all_names);
  }
  if (!ok) {
    std::fprintf(stderr, "bench_file_list: a run failed or the list is wrong\n");
    return 1;
  }
  std::printf("cat:                %8.1f ms\n", best_cat * 1e3);
  std::printf("cat and a sync:     %8.1f ms\n", best_cat_sync * 1e3);
  std::printf("bkfiler /LIST:      %8.1f ms  (%.2f x cat, %.2f x cat and a sync)\n",
              best_list * 1e3, best_list / best_cat, best_list / best_cat_sync);
  return 0;
}
