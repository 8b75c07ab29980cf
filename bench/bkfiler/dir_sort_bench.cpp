// Benchmark of loading a DIR file of 100,000 entries and leaving it with a sorted rewrite (as
// /SORT does: backup, count, index, keys, file sort, new file synced and renamed into place)
// against copying the same file with `cp`, in the same run and directory, and against `cp`
// followed by a sync of the copy (the save syncs the new file before it renames it into place,
// and the load its backup; cp syncs nothing). Each time is the best of a few runs on warm files;
// the sorted file is checked. The load and save are timed with the load's backup (the
// settings' default) and without it. Usage: bench_dir_sort [runs] (default 5); it works in a
// temporary directory.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bkfiler/bench_files.h"
#include "bkfiler/dirdata/dir_file.h"
#include "bkfiler/dirdata/load_dir.h"
#include "bkfiler/dirdata/save_dir.h"
#include "bkfiler/program_state.h"
#include "common/dos_path.h"
#include "console/backend.h"
#include "console/headless_backend.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kEntries = 100'000;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

// cp's wall time, or a negative value when it failed.
double TimeCp() {
  return brmk::bench::TimeProgram({"cp", "MAIN.DIR", "COPY.DIR"}, fs::current_path(), "/dev/null");
}

// The load and the sorted save; a negative value when either failed.
double TimeLoadAndSortedSave() {
  using namespace brmk::bkfiler;
  const auto started = Clock::now();
  LoadRequest request;
  request.dir_file = "C:\\MAIN.DIR";
  request.batch = true;
  DirFile dir;
  if (!LoadDirFile(request, dir).loaded) {
    return -1;
  }
  if (SaveOrDiscard(dir, {kSortByName, 0}, /*sort_requested=*/true, /*batch=*/true) !=
      SaveOutcome::kRewritten) {
    return -1;
  }
  return Seconds(Clock::now() - started);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  char pattern[] = "/tmp/brmk-dir-sort-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path directory = pattern;
  fs::current_path(directory);
  setenv("BRMK_DRIVES", ("C=" + directory.string()).c_str(), 1);
  brmk::SetConsoleBackend(std::make_unique<brmk::HeadlessBackend>(std::vector<brmk::ScriptStep>{}));
  brmk::bkfiler::Program().attributes = brmk::bkfiler::AttributesFor(false);

  std::vector<std::string> names;
  const std::string original = brmk::bench::BenchDirFile(kEntries, 19961224, &names);
  std::printf("DIR file: %d entries, %.1f MB\n", kEntries, original.size() / 1e6);

  // With the settings' default (a backup at the load) and without the backup.
  double best_cp = 1e9;
  double best_cp_sync = 1e9;
  double best_filer = 1e9;
  double best_without_backup = 1e9;
  bool ok = true;
  for (int run = 0; run < runs && ok; ++run) {
    WriteFile("MAIN.DIR", original);
    const double cp = TimeCp();
    const double sync = brmk::bench::SyncSeconds("COPY.DIR");
    brmk::bkfiler::Program().settings.backup_before_editing = true;
    const double filer = TimeLoadAndSortedSave();
    WriteFile("MAIN.DIR", original);
    brmk::bkfiler::Program().settings.backup_before_editing = false;
    const double without_backup = TimeLoadAndSortedSave();
    ok = cp >= 0 && sync >= 0 && filer >= 0 && without_backup >= 0;
    best_cp = std::min(best_cp, cp);
    best_cp_sync = std::min(best_cp_sync, cp + sync);
    best_filer = std::min(best_filer, filer);
    best_without_backup = std::min(best_without_backup, without_backup);
  }
  if (ok) {
    // The entries must come out in name order, each whole.
    const std::string sorted = brmk::bench::ReadHostFile("MAIN.DIR");
    std::sort(names.begin(), names.end());
    ok = sorted.size() == original.size() && brmk::bench::HoldsLinesInOrder(sorted, names);
  }
  std::error_code ignored;
  fs::current_path("/", ignored);
  fs::remove_all(directory, ignored);
  if (!ok) {
    std::fprintf(stderr, "bench_dir_sort: a run failed or the sorted file is wrong\n");
    return 1;
  }
  std::printf("cp:                                 %8.1f ms\n", best_cp * 1e3);
  std::printf("cp and a sync of the copy:          %8.1f ms\n", best_cp_sync * 1e3);
  std::printf("load and sorted save:               %8.1f ms  (%.2f x cp, %.2f x cp and a sync)\n",
              best_filer * 1e3, best_filer / best_cp, best_filer / best_cp_sync);
  std::printf("the same without the load's backup: %8.1f ms  (%.2f x cp, %.2f x cp and a sync)\n",
              best_without_backup * 1e3, best_without_backup / best_cp,
              best_without_backup / best_cp_sync);
  return 0;
}
